/*
 * Turns "#" with six or eight hex digits into a colour, and other text into the fallback.
 */
#include "board_color.h"

namespace pelorin::board {

QColor boardColor(const QString &text, const QColor &fallback)
{
    if (!text.startsWith(QLatin1Char('#')) || (text.size() != 7 && text.size() != 9))
        return fallback;
    const QStringView digits = QStringView(text).mid(1);
    // Checked one by one because toUInt() would also accept a sign or a "0x" prefix.
    for (const QChar c : digits) {
        const char16_t lower = c.toLower().unicode();
        if (!(lower >= u'0' && lower <= u'9') && !(lower >= u'a' && lower <= u'f'))
            return fallback;
    }
    bool isNumber = false;
    const uint value = digits.toUInt(&isNumber, 16);
    if (!isNumber)
        return fallback;
    // "#FF0000" becomes opaque red, "#80FF0000" red with alpha 128.
    return digits.size() == 6 ? QColor::fromRgb(0xFF000000u | value) : QColor::fromRgba(value);
}

} // namespace pelorin::board
