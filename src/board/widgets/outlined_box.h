#pragma once

class QPainter;
class QWidget;

namespace pelorin::board {

/// Paints the outlined, rounded box of the filter bar's fields over the whole widget: the
/// outline colour, or the primary colour two pixels wide while the widget has the focus.
void paintOutlinedBox(QPainter &painter, const QWidget &widget);

} // namespace pelorin::board
