#pragma once

#include <QString>

class QFont;
class QPainter;
class QRect;

namespace pelorin::global {

/// Paints a person's round mark in a painted row: the colour Avatar::colorFor gives name, with
/// text (the initials) in font, black or white by contrast, or the person glyph when text is
/// empty. Rows that show a picture paint it themselves and this in its absence.
void paintNameCircle(QPainter *painter,
                     const QRect &circle,
                     const QString &name,
                     const QString &text,
                     const QFont &font);

} // namespace pelorin::global
