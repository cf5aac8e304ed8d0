/*
 * Formats a message's time and confidence for display, without keeping state.
 */
#include "lumexa_message.h"

#include <cmath>

namespace pelorin::shell {

QString LumexaMessage::formatTime(const QDateTime &time)
{
    const QTime clock = time.time();
    return QString::number(clock.hour()) + QLatin1Char(':')
           + QStringLiteral("%1").arg(clock.minute(), 2, 10, QLatin1Char('0'));
}

QString LumexaMessage::formatConfidence(double confidence)
{
    // 0.876 becomes 87.6 and rounds to "88%".
    return QString::number(std::llround(confidence * 100)) + QLatin1Char('%');
}

} // namespace pelorin::shell
