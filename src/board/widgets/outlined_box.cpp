/*
 * Passes the widget's whole rectangle and its enabled, hover and focus states to the shared
 * drop-down box painter.
 */
#include "outlined_box.h"

#include "global/widgets/drop_down_look.h"

#include <QPainter>
#include <QWidget>

namespace pelorin::board {

void paintOutlinedBox(QPainter &painter, const QWidget &widget)
{
    global::DropDownLook::paintBox(
        &painter, widget.rect(), {widget.isEnabled(), widget.underMouse(), widget.hasFocus()});
}

} // namespace pelorin::board
