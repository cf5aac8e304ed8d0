/*
 * Serves the members of a room, kept as JSON objects, to a list view that asks for them role by
 * role. setMembers replaces the records held by the base class, and recordData works out each
 * answer from the object at the moment of asking, so no derived text is stored. The edit right is
 * the other input: setEditable changes what the flag roles and the spoken hints answer without
 * touching the records.
 */
#include "room_member_list_model.h"

#include "meetings/models/room_rights.h"
#include "platform/json/json_text.h"

namespace pelorin::meetings {

namespace {

// A missing key, a null or a number gives the empty text, so callers need only test for emptiness.
QString textAt(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

RoomMemberListModel::RoomMemberListModel(QObject *parent)
    : RecordListModel<QJsonObject>(&RoomMemberListModel::idOf, parent)
{
    // The whole object is compared, so a new role or email under an unchanged id still counts as a
    // difference.
    setSame([](const QJsonObject &a, const QJsonObject &b) { return a == b; });
}

QString RoomMemberListModel::idOf(const QJsonObject &member)
{
    return platform::textOfValue(member.value(QStringLiteral("id")));
}

void RoomMemberListModel::setMembers(const QList<QJsonObject> &members)
{
    setRecords(members);
}

void RoomMemberListModel::setEditable(bool editable)
{
    if (editable == m_editable)
        return;
    m_editable = editable;
    // With no rows the last index would be row -1. The signal names no roles because the right
    // affects several: the selector, the remove button and the accessible description.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

QVariant RoomMemberListModel::recordData(const QJsonObject &member, int role) const
{
    const QString memberRole = textAt(member, QStringLiteral("role"));
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        // Asking through NameRole brings in its fallback: a member with neither name nor email
        // reads "Unknown, " and the role label.
        QString text = recordData(member, NameRole).toString();
        const QString email = textAt(member, QStringLiteral("email"));
        if (!email.isEmpty())
            text += QStringLiteral(", ") + email;
        return text + QStringLiteral(", ") + RoomRights::labelOf(memberRole);
    }
    case Qt::AccessibleDescriptionRole:
        if (!m_editable)
            return QString();
        // The same test as SelectorRole, so the hint mentions changing the role only where a
        // selector exists.
        return RoomRights::isKnown(memberRole)
                   ? QStringLiteral("Tab reaches the role and Remove; Enter changes the role, "
                                    "Delete removes the member")
                   : QStringLiteral("Tab reaches Remove; Delete removes the member");
    case NameRole: {
        const QString name = textAt(member, QStringLiteral("name"));
        return name.isEmpty() ? QStringLiteral("Unknown") : name;
    }
    case EmailRole:
        return textAt(member, QStringLiteral("email"));
    case MemberRoleRole:
        return memberRole;
    case RoleTextRole:
        return RoomRights::labelOf(memberRole);
    case SelectorRole:
        return m_editable && RoomRights::isKnown(memberRole);
    case RemovableRole:
        return m_editable;
    case MemberIdRole:
        return idOf(member);
    default:
        return {};
    }
}

} // namespace pelorin::meetings
