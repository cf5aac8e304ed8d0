#pragma once

#include <QJsonObject>
#include <QString>

namespace pelorin::meetings {

/// How long one person spoke in a meeting.
struct SpeakerStat
{
    QString name;
    qint64 secondsSpoken = 0;

    /// Throws platform::JsonError on a missing or mistyped key.
    static SpeakerStat fromJson(const QJsonObject &json);

    /// The whole minutes, "m ", the remaining seconds (never negative), "s": 125 gives "2m 5s".
    QString speakingTimeStr() const;
    /// The first character of each of the first two non-empty words between single spaces:
    /// "Sun Moon Star" gives "SM", the empty name the empty text.
    QString initials() const;
};

} // namespace pelorin::meetings
