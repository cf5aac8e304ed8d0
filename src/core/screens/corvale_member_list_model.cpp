/*
 * Holds the member records and answers the delegate's and view's questions about them, including
 * what the current user may edit. setMembers() works out the locks from the whole list, passes the
 * records to the base model and then requests the pictures. recordData() combines the stored role,
 * the locks and the picture cache at the time of the call. Pictures arrive later and refresh the
 * rows that use them.
 */
#include "corvale_member_list_model.h"

#include "global/widgets/image_loader.h"

#include <QUrl>

namespace pelorin::core {

CorvaleMemberListModel::CorvaleMemberListModel(QObject *parent)
    : RecordListModel([](const CorvaleMember &member) { return member.membershipId; }, parent)
{}

void CorvaleMemberListModel::setMembers(const QList<CorvaleMember> &members,
                                        const QString &currentRole)
{
    m_currentRole = currentRole;
    // isLocked() judges a member against all the others, so the full list of roles must exist
    // before the first check.
    CorvaleRoles::MemberRoles roles;
    for (const CorvaleMember &member : members)
        roles.append({member.membershipId, member.role});
    // The locks and current role are renewed before the records, so a row read during setRecords()
    // already follows the new rules.
    m_locked.clear();
    for (const auto &entry : roles) {
        if (CorvaleRoles::isLocked(roles, entry.first, currentRole))
            m_locked.insert(entry.first);
    }
    setRecords(members);
    // The lock of one row follows the roles of all, so every row may have changed.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
    for (const CorvaleMember &member : members)
        loadPicture(member.picture);
}

CorvaleRoles::MemberRoles CorvaleMemberListModel::memberRoles() const
{
    CorvaleRoles::MemberRoles roles;
    for (const CorvaleMember &member : records())
        roles.append({member.membershipId, member.role});
    return roles;
}

void CorvaleMemberListModel::loadPicture(const QString &address)
{
    const QUrl url(address);
    if (address.isEmpty() || m_pictures.contains(address) || !global::ImageLoader::isAllowed(url))
        return;
    // The null image marks the address as requested, so members sharing it, or a later
    // setMembers(), start no second load. If loading fails it stays, and the row keeps its name
    // circle.
    m_pictures.insert(address, QImage());
    global::ImageLoader::shared()->load(url, this, [this, address](const QImage &image) {
        if (image.isNull())
            return;
        m_pictures.insert(address, image);
        // Rows are searched when the image arrives, because the list may have changed since the
        // request and several members may share the address.
        for (int row = 0; row < rowCount(); ++row) {
            if (recordAt(row).picture == address)
                emit dataChanged(index(row), index(row), {Qt::DecorationRole});
        }
    });
}

QVariant CorvaleMemberListModel::recordData(const CorvaleMember &member, int role) const
{
    const bool manager = CorvaleRoles::isManager(m_currentRole);
    // For a non-manager no row is editable, whatever m_locked holds.
    const bool editable = manager && !m_locked.contains(member.membershipId);
    const QString subtitle =
        member.email + QStringLiteral(" \u2022 ") + CorvaleRoles::formatStatus(member.status);
    // Non-managers see the stored text, as in "admin"; a manager sees a locked row's role with its
    // first letter raised, "Admin".
    QString roleText = member.role;
    if (editable)
        roleText = CorvaleRoles::formatStatus(member.role);
    else if (manager)
        roleText = member.role.left(1).toUpper() + member.role.mid(1);
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return member.name;
    case EmailRole:
        return member.email;
    case SubtitleRole:
        return subtitle;
    case MemberRoleRole:
        return member.role;
    case RoleTextRole:
        return roleText;
    case EditableRole:
        return editable;
    case ManagerViewRole:
        return manager;
    case InitialRole:
        return member.name.left(1).toUpper();
    case MembershipIdRole:
        return member.membershipId;
    case Qt::DecorationRole: {
        const QImage picture = m_pictures.value(member.picture);
        // A pending or failed picture gives an invalid variant, which the delegate reads as a null
        // image.
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    case Qt::AccessibleTextRole:
        return member.name + QStringLiteral(", ") + subtitle + QStringLiteral(", ") + roleText;
    case Qt::AccessibleDescriptionRole:
        return editable ? QStringLiteral("Tab reaches the role and Remove; Enter changes the role, "
                                         "Delete removes the member")
                        : QString();
    case Qt::ToolTipRole:
        return member.name;
    default:
        return {};
    }
}

} // namespace pelorin::core
