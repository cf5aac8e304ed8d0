/*
 * Turns a meeting's insights from JSON into one record, reading each list through its element
 * type's own fromJson(). Given raw text, it decodes and checks the whole object first and then
 * reads the polls a second time, because a QJsonObject sorts its keys and so loses the order of
 * the poll options. An error at any step throws, and no partly filled record gets out.
 */
#include "meeting_analytics_model.h"

#include "meetings/models/engagement_point.h"
#include "meetings/models/meeting_json.h"
#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_read.h"

namespace pelorin::meetings {

namespace {

using Reader = platform::JsonFields;

// A missing key yields an undefined value, which is no array, so it throws just as a mistyped one
// does; an empty list passes.
QJsonArray requiredList(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (!value.isArray())
        throw platform::JsonError(QStringLiteral("\"%1\" is not a list").arg(key));
    return value.toArray();
}

// Record needs a static fromJson() that takes an object; one bad element throws and the whole list
// is lost.
template <typename Record>
QList<Record> records(const QJsonObject &json, const QString &key)
{
    QList<Record> result;
    for (const QJsonValue &element : requiredList(json, key))
        result.append(Record::fromJson(Reader::objectElement(element, key)));
    return result;
}

} // namespace

MeetingAnalyticsModel MeetingAnalyticsModel::fromJson(const QJsonObject &json)
{
    MeetingAnalyticsModel insights;
    insights.meetingStart = localDateTime(json, QStringLiteral("meeting_start"));
    insights.meetingEnd = localDateTime(json, QStringLiteral("meeting_end"));
    insights.participantCount = Reader::requiredInteger(json, QStringLiteral("participant_count"));
    insights.engagementPercent = requiredNumber(json, QStringLiteral("engagement_percent"));
    insights.pollCount = Reader::requiredInteger(json, QStringLiteral("poll_count"));
    insights.pollResults = records<PollResult>(json, QStringLiteral("poll_results"));
    insights.questions = records<QuestionEntry>(json, QStringLiteral("questions"));
    insights.screenSharesCount =
        Reader::requiredInteger(json, QStringLiteral("screen_shares_count"));
    insights.sharedFiles = records<SharedFile>(json, QStringLiteral("shared_files"));
    insights.topSpeakers = records<SpeakerStat>(json, QStringLiteral("top_speakers"));
    records<EngagementPoint>(json, QStringLiteral("engagement_timeline"));
    return insights;
}

MeetingAnalyticsModel MeetingAnalyticsModel::fromJsonText(const QByteArray &objectText)
{
    MeetingAnalyticsModel insights = fromJson(platform::readObject(objectText));
    // Read the polls again from the text, where their options keep the order they came in.
    for (const auto &entry : platform::readRawEntries(objectText)) {
        if (entry.first != QLatin1String("poll_results"))
            continue;
        // Drops the polls that fromJson() read, which would otherwise appear twice; should the key
        // turn up again, the last list stands.
        insights.pollResults.clear();
        for (const QByteArray &poll : platform::readRawElements(entry.second))
            insights.pollResults.append(PollResult::fromJsonText(poll));
    }
    return insights;
}

} // namespace pelorin::meetings
