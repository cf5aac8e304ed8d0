#pragma once

#include "core/models/corvale_member.h"
#include "core/models/corvale_roles.h"
#include "global/models/record_list_model.h"

#include <QHash>
#include <QImage>
#include <QSet>

namespace pelorin::core {

/// The members of a Corvale as the manage dialog lists them, with what the current user may do
/// to each: the role rules of CorvaleRoles decide which rows are locked.
class CorvaleMemberListModel : public global::RecordListModel<CorvaleMember>
{
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        EmailRole,
        /// The email, " • " and the formatted status.
        SubtitleRole,
        /// The role as stored.
        MemberRoleRole,
        /// The role as the row shows it: the selector's value, the bold role or the plain role.
        RoleTextRole,
        /// True when the current user may change and remove this member.
        EditableRole,
        /// True for managers: the role shows as a selector or in bold.
        ManagerViewRole,
        /// The first letter of the name, upper-cased.
        InitialRole,
        MembershipIdRole,
    };

    explicit CorvaleMemberListModel(QObject *parent = nullptr);

    /// Replaces the members by id and sets the current user's role; every row is redrawn.
    void setMembers(const QList<CorvaleMember> &members, const QString &currentRole);
    /// The membership ids with their roles, in order.
    CorvaleRoles::MemberRoles memberRoles() const;
    QString currentRole() const { return m_currentRole; }

protected:
    QVariant recordData(const CorvaleMember &member, int role) const override;

private:
    void loadPicture(const QString &address);

    QString m_currentRole;
    QHash<QString, QImage> m_pictures;
    /// Membership ids whose rows are locked for the current user.
    QSet<QString> m_locked;
};

} // namespace pelorin::core
