#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace pelorin::meetings {

/// What a user may do in a meeting room, from their own member entry there.
class RoomRights
{
public:
    /// The roles a member can be given, as (label, value), in the order offered everywhere.
    static const QList<std::pair<QString, QString>> &roles();
    /// The label of a role value, or the value itself for a role outside the three.
    static QString labelOf(const QString &role);
    /// Whether value is one of the three roles.
    static bool isKnown(const QString &role);

    /// The role of the own entry: its "role", else "member" (no entry, no role).
    static QString roleOf(const std::optional<QJsonObject> &own);
    /// Admins and moderators change the room and its members.
    static bool mayEdit(const QString &role);
    /// Only an admin deletes, and never the personal room.
    static bool mayDelete(const QString &role, bool personalRoom);
};

} // namespace pelorin::meetings
