/*
 * Fills a page with one centred caption, which also serves as the widget's object name and
 * accessible name.
 */
#include "view_stand_in.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>

namespace pelorin::board {

ViewStandIn::ViewStandIn(const QString &viewName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(viewName);
    setAccessibleName(viewName);
    auto *layout = new QVBoxLayout(this);
    auto *label = global::makeLabel(viewName, this);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(global::Theme::font(14, QFont::DemiBold));
    // palette() gives a read-only reference, so a copy is changed in one role and set back.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, global::Theme::colors().onSurfaceVariant);
    label->setPalette(pal);
    layout->addWidget(label);
}

} // namespace pelorin::board
