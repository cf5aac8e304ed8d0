/*
 * Reads one participant of a meeting, converting both times to local time; without "left_at" the
 * participant has no leaving time.
 */
#include "participant_model.h"

#include "meetings/models/meeting_json.h"
#include "platform/json/json_fields.h"

namespace pelorin::meetings {

ParticipantModel ParticipantModel::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    ParticipantModel participant;
    participant.name = Reader::requiredText(json, QStringLiteral("name"));
    participant.role = Reader::requiredText(json, QStringLiteral("role"));
    participant.joinedAt = localDateTime(json, QStringLiteral("joined_at"));
    participant.leftAt = optionalLocalDateTime(json, QStringLiteral("left_at"));
    // Read only for its check: the text is dropped, but an entry without an "id" is refused.
    Reader::requiredText(json, QStringLiteral("id"));
    return participant;
}

} // namespace pelorin::meetings
