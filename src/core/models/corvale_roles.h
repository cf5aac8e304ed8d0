#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace pelorin::core {

/// The role rules of a Corvale's members, as pure functions of the roles.
namespace CorvaleRoles {

/// Membership ids with their roles, in the loaded order.
using MemberRoles = QList<std::pair<QString, QString>>;

/// True for "owner", "admin" and "moderator": they may change the Corvale and its members.
bool isManager(const QString &role);
/// True for "owner" and "admin".
bool canDeleteCorvale(const QString &role);
/// The role items (label, value) a user with currentRole may give: a moderator no "Admin".
QList<std::pair<QString, QString>> roleOptions(const QString &currentRole);
/// The role of membershipId, or the empty text when it is not among roles.
QString roleOf(const MemberRoles &roles, const QString &membershipId);
/// How many members are admins; owners do not count.
int adminCount(const MemberRoles &roles);
/// True when membershipId is an admin and fewer than two admins remain.
bool isLastAdmin(const MemberRoles &roles, const QString &membershipId);
/// True when membershipId is an admin and the current user only a moderator.
bool isProtectedAdmin(const MemberRoles &roles,
                      const QString &membershipId,
                      const QString &currentRole);
/// True when the member's role can be neither changed nor removed by the current user.
bool isLocked(const MemberRoles &roles, const QString &membershipId, const QString &currentRole);
/// "Available" from "available": the first character upper-cased, the rest lower-cased.
QString formatStatus(const QString &status);

} // namespace CorvaleRoles

} // namespace pelorin::core
