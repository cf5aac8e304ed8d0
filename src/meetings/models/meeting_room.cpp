/*
 * Turns one room of a reply into a MeetingRoom and a MeetingRoom back into JSON text. The two
 * directions are not mirror images: fromJson also reads "room_identifier" and "default_room",
 * which toJson leaves out, so a room sent through both loses them.
 */
#include "meeting_room.h"

#include "meetings/models/meeting_json.h"
#include "platform/date_format/iso8601.h"
#include "platform/json/json_fields.h"
#include "platform/json/ordered_json_object.h"

namespace pelorin::meetings {

MeetingRoom MeetingRoom::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    // Filled field by field, so a throw from one of the readers leaves the caller with no
    // half-read room.
    MeetingRoom room;
    room.id = Reader::requiredText(json, QStringLiteral("id"));
    room.name = Reader::requiredText(json, QStringLiteral("name"));
    room.description = Reader::text(json, QStringLiteral("description"));
    room.requirePassword = Reader::optionalBool(json, QStringLiteral("require_password"), false);
    room.autoRecord = Reader::optionalBool(json, QStringLiteral("auto_record"), false);
    room.defaultPassword = Reader::optionalText(json, QStringLiteral("default_password"));
    room.createdAt = sentDateTime(json, QStringLiteral("created_at"));
    room.roomIdentifier = Reader::optionalText(json, QStringLiteral("room_identifier"));
    room.defaultRoom = Reader::optionalBool(json, QStringLiteral("default_room"), false);
    return room;
}

QByteArray MeetingRoom::toJson() const
{
    // An ordered object, because QJsonObject would sort the keys by name.
    platform::OrderedJsonObject object{{QStringLiteral("id"), id},
                                       {QStringLiteral("name"), name},
                                       {QStringLiteral("description"), description},
                                       {QStringLiteral("require_password"), requirePassword},
                                       {QStringLiteral("auto_record"), autoRecord}};
    // Tests that a password is set, not that it has characters: an empty one that is set is still
    // written.
    if (requirePassword && defaultPassword)
        object.append(QStringLiteral("default_password"), *defaultPassword);
    object.append(QStringLiteral("created_at"), platform::Iso8601::write(createdAt));
    return object.toJson();
}

} // namespace pelorin::meetings
