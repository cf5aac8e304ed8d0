/*
 * Reads how long a person spoke and forms the short texts for it: the speaking time and the
 * initials.
 */
#include "speaker_stat.h"

#include "platform/json/json_fields.h"

#include <QStringList>

namespace pelorin::meetings {

SpeakerStat SpeakerStat::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    return SpeakerStat{Reader::requiredText(json, QStringLiteral("name")),
                       Reader::requiredInteger(json, QStringLiteral("seconds_spoken"))};
}

QString SpeakerStat::speakingTimeStr() const
{
    const qint64 minutes = secondsSpoken / 60;
    // In C++ the remainder takes the sign of the dividend: -5 % 60 is -5, and adding 60 gives 55.
    // For 125 it is 5, then 65, then 5 again.
    const qint64 seconds = ((secondsSpoken % 60) + 60) % 60;
    return QStringLiteral("%1m %2s").arg(minutes).arg(seconds);
}

QString SpeakerStat::initials() const
{
    QString result;
    int taken = 0;
    for (const QString &word : name.split(QLatin1Char(' '))) {
        // Two spaces in a row, or one at either end, give empty words.
        if (word.isEmpty())
            continue;
        // A character outside the basic plane is two code units.
        const int length = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
        result += word.left(length);
        if (++taken == 2)
            break;
    }
    return result;
}

} // namespace pelorin::meetings
