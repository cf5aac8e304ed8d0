/*
 * Builds a history entry from a JSON object, throwing at the first field that fails its check, so
 * no half-read entry is returned.
 */
#include "meeting_history_model.h"

#include "meetings/models/meeting_json.h"
#include "platform/json/json_fields.h"

namespace pelorin::meetings {

MeetingHistoryModel MeetingHistoryModel::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    MeetingHistoryModel entry;
    entry.id = Reader::requiredText(json, QStringLiteral("id"));
    entry.title = Reader::requiredText(json, QStringLiteral("title"));
    const QJsonValue details = json.value(QStringLiteral("room_details"));
    // Without an object here roomName stays empty even when "room" is a text, since that is only
    // checked as an id.
    if (details.isObject()) {
        entry.roomName = Reader::requiredText(details.toObject(), QStringLiteral("name"));
        // The room id is read only to check its type.
        Reader::requiredText(details.toObject(), QStringLiteral("id"));
    } else {
        Reader::requiredText(json, QStringLiteral("room"));
    }
    entry.startTime = sentDateTime(json, QStringLiteral("start_time"));
    entry.hasRecording = Reader::optionalBool(json, QStringLiteral("has_recording"), false);
    entry.participantsCount =
        Reader::optionalInteger(json, QStringLiteral("participants_count"), 0);
    // The result is unused: an end time may be missing, but one that does not parse still rejects
    // the entry.
    optionalSentDateTime(json, QStringLiteral("end_time"));
    return entry;
}

} // namespace pelorin::meetings
