/*
 * Decides what a user may do to a Corvale's members by comparing role strings and searching the
 * list of membership roles. isLocked() joins the last-admin rule and the protected-admin rule,
 * both of which look the member up through roleOf(). The comparisons are case-sensitive, so
 * "Admin" is not an admin here.
 */
#include "corvale_roles.h"

namespace pelorin::core::CorvaleRoles {

namespace {

const QString owner = QStringLiteral("owner");
const QString admin = QStringLiteral("admin");
const QString moderator = QStringLiteral("moderator");

} // namespace

bool isManager(const QString &role)
{
    return role == owner || role == admin || role == moderator;
}

bool canDeleteCorvale(const QString &role)
{
    return role == owner || role == admin;
}

QList<std::pair<QString, QString>> roleOptions(const QString &currentRole)
{
    QList<std::pair<QString, QString>> options;
    // The check only excludes moderators; any other currentRole, even "member", gets all three
    // items, so callers decide who sees them.
    if (currentRole != moderator)
        options.append({QStringLiteral("Admin"), admin});
    options.append({QStringLiteral("Moderator"), moderator});
    options.append({QStringLiteral("Member"), QStringLiteral("member")});
    return options;
}

QString roleOf(const MemberRoles &roles, const QString &membershipId)
{
    for (const auto &[id, role] : roles) {
        if (id == membershipId)
            return role;
    }
    // The empty text equals no role, so an unknown id is neither a last nor a protected admin.
    return QString();
}

int adminCount(const MemberRoles &roles)
{
    int count = 0;
    for (const auto &entry : roles) {
        if (entry.second == admin)
            ++count;
    }
    return count;
}

bool isLastAdmin(const MemberRoles &roles, const QString &membershipId)
{
    // With one owner and one admin the count is 1, so that admin is locked even though an owner
    // remains.
    return roleOf(roles, membershipId) == admin && adminCount(roles) < 2;
}

bool isProtectedAdmin(const MemberRoles &roles,
                      const QString &membershipId,
                      const QString &currentRole)
{
    return roleOf(roles, membershipId) == admin && currentRole == moderator;
}

bool isLocked(const MemberRoles &roles, const QString &membershipId, const QString &currentRole)
{
    return isLastAdmin(roles, membershipId) || isProtectedAdmin(roles, membershipId, currentRole);
}

QString formatStatus(const QString &status)
{
    if (status.isEmpty())
        return status;
    // "AWAY" becomes "Away"; unlike a plain capitalising, the rest is lower-cased too.
    return status.left(1).toUpper() + status.mid(1).toLower();
}

} // namespace pelorin::core::CorvaleRoles
