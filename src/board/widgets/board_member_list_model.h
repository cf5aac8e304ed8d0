#pragma once

#include "global/models/record_list_model.h"

#include <QJsonObject>

namespace pelorin::board {

/// The members of a board as the settings view lists them, in the order received.
class BoardMemberListModel : public global::RecordListModel<QJsonObject>
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        EmailRole,
        /// The role as stored.
        MemberRoleRole,
        /// The role as shown ("Admin", "Moderator", "Member"), empty for any other value.
        RoleTextRole,
        /// The upper-cased first character of the name, "?" without one.
        InitialRole,
    };

    /// The three roles, in menu order, and their shown names.
    static const QStringList &roles();
    static QString roleText(const QString &role);

    explicit BoardMemberListModel(QObject *parent = nullptr);

protected:
    QVariant recordData(const QJsonObject &member, int role) const override;
};

} // namespace pelorin::board
