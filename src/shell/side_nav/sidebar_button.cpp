/*
 * Combines the side bars' fixed icon size, icon colour and click focus with the caller's side
 * length, and leaves building the button to the shared icon-button helper.
 */
#include "sidebar_button.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "rail_look.h"

#include <QToolButton>

namespace pelorin::shell {

QToolButton *makeSidebarButton(const QString &icon, const QString &tip, int side, QWidget *parent)
{
    global::IconButtonLook look;
    look.iconSize = 20;
    look.color = RailLook::iconColor();
    look.side = side;
    look.clickFocus = true;
    auto *button = global::makeIconButton(icon, tip, parent, look);
    return button;
}

} // namespace pelorin::shell
