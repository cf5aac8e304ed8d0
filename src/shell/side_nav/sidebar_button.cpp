#include "sidebar_button.h"

#include "global/widgets/focus_rules.h"
#include "global/widgets/icon_font.h"

#include <QToolButton>

namespace pelorin::shell {

QToolButton *makeSidebarButton(const QString &icon, const QString &tip, int side, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(global::IconFont::icon(icon, QColor(255, 255, 255, 200), 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(side, side);
    button->setFocusPolicy(Qt::StrongFocus);
    global::FocusRules::activateOnEnter(button);
    return button;
}

} // namespace pelorin::shell
