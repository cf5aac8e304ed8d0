#pragma once

class QPainter;
class QWidget;

namespace pelorin::board {

/// Paints the box of the filter bar's fields over the whole widget: the kit's drop-down box, so
/// they match the board picker beside them (darker under the pointer, the primary colour two
/// pixels wide while the widget has the focus).
void paintOutlinedBox(QPainter &painter, const QWidget &widget);

} // namespace pelorin::board
