#pragma once

#include "global/models/record_list_model.h"

#include <QJsonObject>

namespace pelorin::meetings {

/// The members of a room as the access dialog lists them, and whether the user may change them.
class RoomMemberListModel : public global::RecordListModel<QJsonObject>
{
    Q_OBJECT

public:
    enum Role {
        /// "name", or "Unknown" without one.
        NameRole = Qt::UserRole + 1,
        /// "email", or the empty text.
        EmailRole,
        /// The role value as received.
        MemberRoleRole,
        /// The role's label, or the value itself outside the three roles.
        RoleTextRole,
        /// True when the user may change this member's role (a known role and the edit right).
        SelectorRole,
        /// True when the user may remove members.
        RemovableRole,
        MemberIdRole,
    };

    explicit RoomMemberListModel(QObject *parent = nullptr);

    /// The id of a member object as text.
    static QString idOf(const QJsonObject &member);

    void setMembers(const QList<QJsonObject> &members);
    /// Sets the edit right; every row is redrawn.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

protected:
    QVariant recordData(const QJsonObject &member, int role) const override;

private:
    bool m_editable = false;
};

} // namespace pelorin::meetings
