#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace pelorin::meetings {

/// One entry of the user's meeting history.
struct MeetingHistoryModel
{
    QString id;
    QString title;
    /// "room_details" then "name"; the empty text without room details.
    QString roomName;
    /// In the zone the text gave.
    QDateTime startTime;
    bool hasRecording = false;
    qint64 participantsCount = 0;

    /// Throws platform::JsonError on a missing or mistyped required key, a room id that is no
    /// text (in "room_details" or, without them, in "room") or a bad date-time.
    static MeetingHistoryModel fromJson(const QJsonObject &json);
};

} // namespace pelorin::meetings
