#pragma once

#include "convo/models/chat.h"
#include "convo/models/member.h"
#include "global/widgets/type_ahead_field.h"
#include "platform/state/async_value.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QListView;
class QMenu;
class QProgressBar;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::convo {

class ListStates;
class TeamMemberListModel;

/// The members of a team conversation with their roles: add Corvale members with a role,
/// change a member's role, remove a member. The server decides who may; a refusal shows its
/// message in the message bar.
class ManageTeamMembersDialog : public QWidget
{
    Q_OBJECT

public:
    ManageTeamMembersDialog(Chat chat,
                            platform::ProviderContainer &container,
                            QWidget *parent = nullptr);

    /// Opens the dialog for chat over origin's window.
    static ManageTeamMembersDialog *
    open(QWidget *origin, platform::ProviderContainer &container, Chat chat);
    /// The roles offered, in order.
    static const QStringList &roles();

    global::TypeAheadField *searchField() const { return m_search; }
    QComboBox *newRoleBox() const { return m_newRole; }
    QListView *memberList() const { return m_list; }
    TeamMemberListModel *members() const { return m_model; }
    QLabel *messageLabel() const { return m_message; }
    bool isBusy() const { return m_busy; }
    /// 0 progress, 1 message, 2 the list.
    int stateIndex() const;
    /// The users of the Corvale matching text, less the conversation's members.
    QCoro::Task<QList<global::Suggestion>> suggestionsFor(QString text);

    QCoro::Task<> addMember(QString userId, QString email);
    QCoro::Task<> changeRole(Member member, QString role);
    QCoro::Task<> removeMember(QString memberId);
    /// The role menu of the member in row, opened at a point of the list's viewport.
    QMenu *openRoleMenu(int row, QPoint at);

private:
    /// One request on the member list: the list gives way to a progress bar, then reloads; a
    /// refusal shows the service's message. True on success.
    struct Change
    {
        enum Kind { Add, Role, Remove };
    };
    QCoro::Task<bool> apply(Change::Kind kind, QString userId, QString role);
    void render();

    platform::ProviderContainer &m_container;
    Chat m_chat;
    global::TypeAheadField *m_search = nullptr;
    QComboBox *m_newRole = nullptr;
    ListStates *m_states = nullptr;
    QLabel *m_message = nullptr;
    QListView *m_list = nullptr;
    TeamMemberListModel *m_model = nullptr;
    bool m_busy = false;
};

} // namespace pelorin::convo
