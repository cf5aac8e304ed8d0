#include "meeting.h"

#include "meetings/models/meeting_json.h"
#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"

namespace pelorin::meetings {

Meeting Meeting::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    Meeting meeting;
    meeting.id = Reader::requiredText(json, QStringLiteral("id"));
    meeting.meetingId = Reader::text(json, QStringLiteral("meeting_id"));
    meeting.title = Reader::requiredText(json, QStringLiteral("title"));
    meeting.description = Reader::optionalText(json, QStringLiteral("description"));
    meeting.meetingType = Reader::requiredText(json, QStringLiteral("meeting_type"));
    meeting.startTime = sentDateTime(json, QStringLiteral("start_time"));
    const QString roomKey = QStringLiteral("room");
    if (json.value(roomKey).isObject())
        meeting.room = Reader::requiredText(json.value(roomKey).toObject(), QStringLiteral("id"));
    else
        meeting.room = Reader::requiredText(json, roomKey);
    meeting.recurrenceRule = Reader::optionalText(json, QStringLiteral("recurrence_rule"));
    // Read only to check its type.
    optionalSentDateTime(json, QStringLiteral("end_time"));
    return meeting;
}

} // namespace pelorin::meetings
