#pragma once

#include "core/models/corvale_member.h"
#include "core/screens/workspace_card.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>

class QComboBox;
class QLabel;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {
class TypeAheadField;
struct Suggestion;
} // namespace pelorin::global

namespace pelorin::core {

class CorvaleMemberListView;

/// The members card of the manage dialog: for managers a search to add users with a chosen
/// role; the members with their roles, role changes and removals. Each change is one request
/// followed by a reload of the dialog through the reload function.
class CorvaleMembersCard : public WorkspaceCard
{
    Q_OBJECT

public:
    /// Reloads the dialog's members; the card waits for it after an addition or a role change.
    using Reload = std::function<QCoro::Task<>()>;

    CorvaleMembersCard(platform::ProviderContainer &container,
                       QString corvaleId,
                       Reload reload,
                       QWidget *parent = nullptr);

    /// Shows members as the user with currentRole sees them.
    void setMembers(const QList<CorvaleMember> &members, const QString &currentRole);

    CorvaleMemberListView *memberList() const { return m_list; }
    global::TypeAheadField *searchField() const { return m_search; }

private:
    QCoro::Task<QList<global::Suggestion>> searchUsers(QString text);
    QCoro::Task<> addMember(QString userId, QString email);
    QCoro::Task<> changeRole(QString membershipId, QString role, QString name);
    /// Reloads the dialog and then shows message; the reload reports its own failure.
    QCoro::Task<> reloadThenShow(QString message);
    QCoro::Task<> confirmRemoveMember(QString membershipId, QString name);
    QCoro::Task<> removeMember(QString membershipId);
    QWidget *buildAddLine();

    platform::ProviderContainer &m_container;
    QString m_corvaleId;
    Reload m_reload;
    QString m_addRole = QStringLiteral("member");

    QLabel *m_heading = nullptr;
    QWidget *m_addLine = nullptr;
    global::TypeAheadField *m_search = nullptr;
    QComboBox *m_addRoleBox = nullptr;
    CorvaleMemberListView *m_list = nullptr;
};

} // namespace pelorin::core
