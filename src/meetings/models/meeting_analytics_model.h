#pragma once

#include "meetings/models/poll_result.h"
#include "meetings/models/question_entry.h"
#include "meetings/models/shared_file.h"
#include "meetings/models/speaker_stat.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>

namespace pelorin::meetings {

/// The insights of one meeting; times in local time.
struct MeetingAnalyticsModel
{
    QDateTime meetingStart;
    QDateTime meetingEnd;
    qint64 participantCount = 0;
    double engagementPercent = 0;
    qint64 pollCount = 0;
    QList<PollResult> pollResults;
    QList<QuestionEntry> questions;
    qint64 screenSharesCount = 0;
    QList<SharedFile> sharedFiles;
    QList<SpeakerStat> topSpeakers;

    /// Reads the insights from one JSON object text, poll options in arrival order. Throws
    /// platform::JsonError when any key is missing or mistyped, a list holds a non-object or a
    /// date-time does not parse (the engagement timeline is checked and dropped).
    static MeetingAnalyticsModel fromJsonText(const QByteArray &objectText);
    /// The same from a decoded object; poll options then come in key order.
    static MeetingAnalyticsModel fromJson(const QJsonObject &json);
};

} // namespace pelorin::meetings
