#include "color_hex.h"

#include "app_exception.h"
#include "platform/text/hex_digit.h"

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
        const int digit = platform::hexDigitValue(c.unicode());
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
