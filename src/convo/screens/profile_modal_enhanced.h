#pragma once

#include "convo/models/chat.h"
#include "convo/models/member.h"
#include "convo/models/user_profile.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace pelorin::global {
class Avatar;
class FilePicker;
} // namespace pelorin::global

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::convo {

class ChatListModel;
class TeamMemberDelegate;
class TeamMemberListModel;

/// The profile of a conversation: for a direct one the other member (picture, availability,
/// contact rows, shared teams); for a team or meeting one the group (picture, name,
/// description, members), which its admins and moderators edit.
class ProfileModalEnhanced : public QWidget
{
    Q_OBJECT

public:
    ProfileModalEnhanced(Chat chat,
                         platform::ProviderContainer &container,
                         QWidget *parent = nullptr);

    /// Opens the profile of chat in a dialog over origin's window.
    static ProfileModalEnhanced *
    open(QWidget *origin, platform::ProviderContainer &container, Chat chat);

    /// "available" green, "busy" red, "away" orange, anything else grey (in lower case).
    static QColor getStatusColor(const QString &status);
    /// The other member of a direct conversation: the first whose id differs from userId, the
    /// first member when all share it, none without members.
    static std::optional<QString> otherUserId(const Chat &chat,
                                              const std::optional<QString> &userId);

    bool isGroup() const { return m_chat.isGroup() || m_chat.isMeeting(); }
    bool isLoading() const { return m_loading; }
    bool canEdit() const { return m_canEdit; }
    bool isEditing() const { return m_editing; }
    QString editableGroupName() const { return m_groupName; }
    QString editableGroupBio() const { return m_groupBio; }
    const std::optional<UserProfile> &profile() const { return m_profile; }
    const QList<Chat> &sharedGroups() const { return m_shared; }
    QTabBar *tabs() const { return m_tabs; }
    QLabel *nameLabel() const { return m_name; }
    QLineEdit *nameField() const { return m_nameField; }
    QPlainTextEdit *bioField() const { return m_bioField; }
    QLabel *statusLabel() const { return m_status; }
    QToolButton *editButton() const { return m_edit; }
    QToolButton *addMemberButton() const { return m_addMember; }
    TeamMemberListModel *members() const { return m_members; }
    global::Avatar *avatar() const { return m_avatar; }
    /// The texts of the first tab's rows and headings, in order.
    QStringList infoTexts() const;
    /// The labels of the action row, in order.
    QStringList actionLabels() const;
    void setFilePicker(std::shared_ptr<global::FilePicker> picker) { m_picker = std::move(picker); }

    QCoro::Task<> loadProfileData();
    void startEditing();
    void cancelEditing();
    QCoro::Task<> pickGroupImage();
    QCoro::Task<> saveGroupChanges();

Q_SIGNALS:
    /// The first load ended (tests).
    void loaded();

private:
    QCoro::Task<> loadSharedGroups(std::optional<QString> userId);
    QWidget *buildHeader();
    void refresh();
    void refreshAvatar();
    void refreshInfo();
    void refreshActions();

    platform::ProviderContainer &m_container;
    Chat m_chat;
    std::optional<UserProfile> m_profile;
    QList<Chat> m_shared;
    bool m_loading = true;
    bool m_canEdit = false;
    bool m_editing = false;
    bool m_pictureChanged = false;
    QString m_groupName;
    QString m_groupBio;
    std::optional<QByteArray> m_picked;
    std::shared_ptr<global::FilePicker> m_picker;

    global::Avatar *m_avatar = nullptr;
    QLabel *m_dot = nullptr;
    QToolButton *m_edit = nullptr;
    QLabel *m_name = nullptr;
    QLineEdit *m_nameField = nullptr;
    QLabel *m_status = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_infoPage = nullptr;
    QWidget *m_infoRows = nullptr;
    QPlainTextEdit *m_bioField = nullptr;
    QLabel *m_membersHeading = nullptr;
    QToolButton *m_addMember = nullptr;
    QListView *m_memberList = nullptr;
    TeamMemberListModel *m_members = nullptr;
    TeamMemberDelegate *m_memberDelegate = nullptr;
    QLabel *m_noShared = nullptr;
    QListView *m_sharedList = nullptr;
    ChatListModel *m_sharedModel = nullptr;
    QWidget *m_actions = nullptr;
};

} // namespace pelorin::convo
