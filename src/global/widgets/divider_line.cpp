/*
 * Makes a plain QFrame line, coloured through a style sheet and owned by the given parent.
 */
#include "divider_line.h"

#include "global/widgets/theme.h"

#include <QFrame>

namespace pelorin::global {

QFrame *makeDivider(Qt::Orientation orientation, QWidget *parent, const QColor &color)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    const QColor shown = color.isValid() ? color : Theme::colors().outlineVariant;
    // A plain frame line is drawn in the text colour, so color sets it; name() leaves out any
    // alpha.
    line->setStyleSheet(QStringLiteral("color: %1;").arg(shown.name()));
    return line;
}

} // namespace pelorin::global
