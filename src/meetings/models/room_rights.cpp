/*
 * Maps role values to labels and to what they allow in a room. A member entry goes through roleOf
 * first, and the role text it gives is what mayEdit and mayDelete compare, exactly and by case.
 */
#include "room_rights.h"

#include "platform/json/json_text.h"

namespace pelorin::meetings {

const QList<std::pair<QString, QString>> &RoomRights::roles()
{
    // Built at the first call and kept for the run, so the returned reference stays valid.
    static const QList<std::pair<QString, QString>> all{
        {QStringLiteral("Admin"), QStringLiteral("admin")},
        {QStringLiteral("Moderator"), QStringLiteral("moderator")},
        {QStringLiteral("Member"), QStringLiteral("member")}};
    return all;
}

QString RoomRights::labelOf(const QString &role)
{
    for (const auto &[label, value] : roles()) {
        if (value == role)
            return label;
    }
    // "moderator" gives "Moderator", while "owner" comes back as "owner".
    return role;
}

bool RoomRights::isKnown(const QString &role)
{
    for (const auto &entry : roles()) {
        if (entry.second == role)
            return true;
    }
    return false;
}

QString RoomRights::roleOf(const std::optional<QJsonObject> &own)
{
    if (!own)
        return QStringLiteral("member");
    const QJsonValue role = own->value(QStringLiteral("role"));
    if (role.isUndefined() || role.isNull())
        return QStringLiteral("member");
    // Not limited to the three roles: another text passes through and is granted nothing below.
    return platform::textOfValue(role);
}

bool RoomRights::mayEdit(const QString &role)
{
    return role == QLatin1String("admin") || role == QLatin1String("moderator");
}

bool RoomRights::mayDelete(const QString &role, bool personalRoom)
{
    return role == QLatin1String("admin") && !personalRoom;
}

} // namespace pelorin::meetings
