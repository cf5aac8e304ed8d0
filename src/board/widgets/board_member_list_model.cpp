/*
 * Serves member records, held as JSON objects by the base class, to views and delegates. Fields
 * are read through textOf, which evens out strings and numbers, and the shown role, the initial
 * and the spoken text are derived from them on each request, so nothing derived can go stale.
 */
#include "board_member_list_model.h"

#include <QJsonValue>

namespace pelorin::board {

namespace {

// An id may come as a number or as a string: 7 and "7" both give "7". A missing field, null, a
// boolean or a nested value gives an empty text.
QString textOf(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger());
    return {};
}

} // namespace

const QStringList &BoardMemberListModel::roles()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList list{
        QStringLiteral("admin"), QStringLiteral("moderator"), QStringLiteral("member")};
    return list;
}

QString BoardMemberListModel::roleText(const QString &role)
{
    // The match is exact and case-sensitive: "admin" becomes "Admin", while "Admin" itself gives
    // an empty text.
    if (!roles().contains(role))
        return {};
    return role.left(1).toUpper() + role.mid(1);
}

BoardMemberListModel::BoardMemberListModel(QObject *parent)
    : RecordListModel([](const QJsonObject &json) { return textOf(json, "id"); }, parent)
{
    // Compares every field, so a changed role under the same id counts as a difference.
    setSame([](const QJsonObject &a, const QJsonObject &b) { return a == b; });
}

QVariant BoardMemberListModel::recordData(const QJsonObject &member, int role) const
{
    const QString name = textOf(member, "name");
    switch (role) {
    case IdRole:
        return textOf(member, "id");
    case NameRole:
        return name;
    case EmailRole:
        return textOf(member, "email");
    case MemberRoleRole:
        return textOf(member, "role");
    case RoleTextRole:
        return roleText(textOf(member, "role"));
    case InitialRole:
        return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        // One line for the whole member, such as name, e-mail and "Admin" joined by commas. A role
        // outside the known three is left out rather than shown raw.
        QStringList parts{name.isEmpty() ? QStringLiteral("?") : name, textOf(member, "email")};
        const QString shown = roleText(textOf(member, "role"));
        if (!shown.isEmpty())
            parts.append(shown);
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

} // namespace pelorin::board
