#pragma once

#include <QColor>
#include <QString>

namespace pelorin::global {

/// Reads "#aarrggbb", "#rrggbb" or "rrggbb"; only texts of 6 or 7 characters get an opaque alpha.
/// Throws AppException on a text that is not hexadecimal.
QColor colorFromHex(const QString &text);

/// "#" and eight lower-case hexadecimal digits, alpha first.
QString colorToHex(const QColor &color);

} // namespace pelorin::global
