/*
 * Reads one recording, taking its address from the first of two keys that is present and keeping
 * the times in the zone their texts give.
 */
#include "recording_model.h"

#include "meetings/models/meeting_json.h"
#include "platform/json/json_fields.h"

namespace pelorin::meetings {

RecordingModel RecordingModel::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    RecordingModel recording;
    recording.id = Reader::requiredText(json, QStringLiteral("id"));
    const std::optional<QString> full =
        Reader::optionalText(json, QStringLiteral("full_recording_url"));
    // Read even when the full address is there, so a mistyped "file" fails the recording either
    // way.
    const std::optional<QString> file = Reader::optionalText(json, QStringLiteral("file"));
    // Presence decides: with no full address and "file" holding "a.webm", the url is "a.webm".
    recording.url = full.value_or(file.value_or(QString()));
    recording.startTime = sentDateTime(json, QStringLiteral("start_time"));
    recording.endTime = optionalSentDateTime(json, QStringLiteral("end_time"));
    recording.createdAt = sentDateTime(json, QStringLiteral("created_at"));
    recording.processedAt = optionalSentDateTime(json, QStringLiteral("processed_at"));
    recording.thumbnailUrl = Reader::optionalText(json, QStringLiteral("thumbnail_url"));
    recording.consentProvided = Reader::requiredBool(json, QStringLiteral("consent_provided"));
    return recording;
}

} // namespace pelorin::meetings
