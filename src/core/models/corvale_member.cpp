/*
 * Turns a membership object and its nested user object into a flat CorvaleMember, replacing
 * missing values with defaults instead of failing.
 */
#include "corvale_member.h"

#include "platform/json/json_text.h"

namespace pelorin::core {

CorvaleMember CorvaleMember::fromJson(const QJsonObject &membership)
{
    CorvaleMember member;
    member.membershipId = platform::textOfValue(membership.value(QStringLiteral("id")));
    // toObject() gives an empty object for anything else, so the reads below then fall to their
    // defaults.
    const QJsonObject user = membership.value(QStringLiteral("user")).toObject();
    member.userKey = platform::textOfValue(user.value(QStringLiteral("id"))).trimmed().toLower();
    member.email = user.value(QStringLiteral("email")).toString();
    member.name = user.value(QStringLiteral("full_name")).toString();
    // toString() is empty for an absent or non-string value, so these cases fall through just as
    // an empty text does.
    if (member.name.isEmpty())
        member.name = member.email;
    if (member.name.isEmpty())
        member.name = QStringLiteral("Unknown");
    const QJsonValue role = membership.value(QStringLiteral("role"));
    member.role = role.isUndefined() || role.isNull() ? QStringLiteral("member")
                                                      : platform::textOfValue(role);
    // The default also replaces null and other non-string values, but an empty string is kept.
    member.status =
        user.value(QStringLiteral("availability_status")).toString(QStringLiteral("available"));
    member.picture = user.value(QStringLiteral("profile_picture")).toString();
    return member;
}

} // namespace pelorin::core
