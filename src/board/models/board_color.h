#pragma once

#include <QColor>
#include <QString>

namespace pelorin::board {

/// The colour of a board status, label or project: "#" and eight hexadecimal digits (alpha,
/// red, green, blue) or six (opaque). Any other text, a non-hexadecimal one included, gives
/// fallback, so a bad colour from the backend never stops a view from drawing.
QColor boardColor(const QString &text, const QColor &fallback);

} // namespace pelorin::board
