/*
 * Builds a meeting record from JSON, parsing each field before the constructor moves it in, so a
 * failed read throws and leaves no half-filled object behind.
 */
#include "meeting_details.h"

#include "platform/json/json_fields.h"

namespace pelorin::convo {

MeetingDetails::MeetingDetails(QString id,
                               QString title,
                               qint64 participants,
                               QDateTime startTime,
                               std::optional<QDateTime> endTime,
                               bool isActive)
    : m_id(std::move(id))
    , m_title(std::move(title))
    , m_participants(participants)
    , m_startTime(std::move(startTime))
    , m_endTime(std::move(endTime))
    , m_isActive(isActive)
{}

MeetingDetails MeetingDetails::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    // Only the end time may be missing: an absent "end_time" leaves it none. One that is present
    // must parse, since localDateTime throws on bad text and the whole read then fails, just as it
    // does for "start_time".
    std::optional<QDateTime> endTime;
    if (const auto end = Reader::optionalText(json, QStringLiteral("end_time")))
        endTime = Reader::localDateTime(*end);
    return MeetingDetails(
        Reader::requiredText(json, QStringLiteral("id")),
        Reader::requiredText(json, QStringLiteral("title")),
        Reader::requiredInteger(json, QStringLiteral("participants")),
        Reader::localDateTime(Reader::requiredText(json, QStringLiteral("start_time"))),
        endTime,
        Reader::requiredBool(json, QStringLiteral("is_active")));
}

} // namespace pelorin::convo
