#include "color_hex.h"

#include "app_exception.h"

namespace pelorin::global {

QColor colorFromHex(const QString &text)
{
    QString digits;
    if (text.size() == 6 || text.size() == 7)
        digits = QStringLiteral("ff");
    // Only the first "#" goes, wherever it stands.
    QString rest = text;
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        rest.remove(hash, 1);
    digits += rest;

    bool ok = !digits.isEmpty();
    quint64 value = 0;
    for (const QChar c : std::as_const(digits)) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0) {
            ok = false;
            break;
        }
        // Wrapping keeps the lowest 32 bits right, which is all that is read.
        value = (value << 4) | quint64(digit);
    }
    if (!ok)
        throw AppException(QStringLiteral("Invalid radix-16 number: ") + digits);
    return QColor::fromRgba(QRgb(value & 0xffffffffu));
}

QString colorToHex(const QColor &color)
{
    return QLatin1Char('#') + QString::number(color.rgba(), 16).rightJustified(8, QLatin1Char('0'));
}

} // namespace pelorin::global
