#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace pelorin::meetings {

/// A meeting room, listed as a "Space" on screen.
struct MeetingRoom
{
    QString id;
    QString name;
    QString description;
    bool requirePassword = false;
    bool autoRecord = false;
    std::optional<QString> defaultPassword;
    /// In the zone the text gave.
    QDateTime createdAt;
    /// What the room's share link carries.
    std::optional<QString> roomIdentifier;
    /// The user's own room.
    bool defaultRoom = false;

    /// Throws platform::JsonError on a missing or mistyped required key or a bad date-time.
    static MeetingRoom fromJson(const QJsonObject &json);
    /// "id", "name", "description", "require_password", "auto_record", then "default_password"
    /// only when a password is required and one is set, then "created_at" (ISO 8601, "Z" for
    /// UTC), as compact JSON text in that order.
    QByteArray toJson() const;
};

} // namespace pelorin::meetings
