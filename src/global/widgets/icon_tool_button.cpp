#include "global/widgets/icon_tool_button.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QToolButton>

namespace pelorin::global {

QToolButton *makeIconToolButton(const QString &name, const QString &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    button->setFixedSize(40, 40);
    button->setIconSize(QSize(22, 22));
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(IconFont::icon(icon, Theme::colors().onSurfaceVariant, 22));
    return button;
}

} // namespace pelorin::global
