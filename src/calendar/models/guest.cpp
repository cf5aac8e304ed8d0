/*
 * Turns typed text into a guest, and a guest into text.
 */
#include "guest.h"

namespace pelorin::calendar {

Guest Guest::fromText(const QString &text)
{
    // An at sign at index 0 gives an empty name.
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    return {at < 0 ? text : text.left(at), text};
}

QString Guest::toString() const
{
    return name + QStringLiteral(" <") + email + QLatin1Char('>');
}

} // namespace pelorin::calendar
