#pragma once

#include "platform/state/subscription.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace pelorin::core {
class User;
}

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class BoardMemberListModel;
class BoardService;
class ListStatePages;
class MemberPicker;

/// The "Settings" tab of the board settings: the board's name with its save button, the
/// add-member row (a search over the Corvale's other members and a role) and the member list,
/// whose rows change a role from a menu or remove the member after a confirmation. Follows the
/// selected board; a failed change reloads what is stored and says so in the message bar.
class BoardSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit BoardSettingsTab(platform::ProviderContainer &container, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QPushButton *saveButton() const { return m_save; }
    MemberPicker *memberSearch() const { return m_search; }
    QComboBox *roleChoice() const { return m_role; }
    QListView *memberList() const { return m_list; }
    BoardMemberListModel *members() const { return m_members; }
    /// The text shown instead of the tab or the list (loading, error, empty), else empty.
    QString statusText() const;

    /// As the "Save" button.
    QCoro::Task<> rename();
    /// As picking a user in the add-member search.
    QCoro::Task<> addMember(core::User user);
    /// As choosing role in the member's menu.
    QCoro::Task<> changeRole(QString memberId, QString role);
    /// As the member's delete button.
    QCoro::Task<> removeMember(QString memberId, QString name);
    /// Opens the role menu of a row; choosing another role calls changeRole.
    void openRoleMenu(int row);

    /// The settings' confirmation: "Confirm", the message, "Cancel" and a red "Yes".
    static QCoro::Task<bool>
    confirmDelete(QWidget *parent,
                  QString message = QStringLiteral("Are you sure you want to delete this item?"));

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(const std::optional<QString> &boardId);
    void showBoard();
    void showMembers();
    void failed(const QString &message);
    /// Sends a change of the board's members once the key is ready, then marks the members
    /// stale and shows done; true when it went through and the tab is still there.
    QCoro::Task<bool>
    applyMemberChange(std::function<QCoro::Task<>(BoardService &, QString boardId)> send,
                      QString done);

    platform::ProviderContainer &m_container;
    QString m_boardId;
    QString m_boardName;
    platform::Subscription m_boardWatch;
    platform::Subscription m_membersWatch;
    ListStatePages *m_pages = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_save = nullptr;
    MemberPicker *m_search = nullptr;
    QComboBox *m_role = nullptr;
    ListStatePages *m_listPages = nullptr;
    QListView *m_list = nullptr;
    BoardMemberListModel *m_members = nullptr;
};

} // namespace pelorin::board
