#pragma once

#include "convo/models/chat.h"
#include "convo/models/message.h"
#include "convo/widgets/conversation_row.h"
#include "convo/widgets/mention_candidate_model.h"
#include "convo/widgets/message_grouping.h"
#include "convo/widgets/pending_files_row.h"
#include "platform/state/subscription.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace pelorin::global {
class Avatar;
}

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {
class DesktopActions;
}

namespace pelorin::convo {

class ChatComposer;
class ChatSocketService;
class HuddleActions;
class MentionField;
class MessageActions;
class MessageSelection;
class MessageListView;
class MessagesNotifier;

/// The screen of one open channel: a header (wide from 800 px of window width, narrow below),
/// the tabs "Messages", "Media" and "Pins", the message list grouped by day with paging, the
/// composer with mentions and files, and the actions on messages and on the channel. It opens
/// the channel's feed, marks the channel read and keeps currentChatProvider on its channel
/// while it lives.
class ChatDetail : public QWidget
{
    Q_OBJECT

public:
    /// The scroll distance from the end within which the list counts as near it.
    static constexpr int nearBottomDistance = 200;

    ChatDetail(Chat chat, platform::ProviderContainer &container, QWidget *parent = nullptr);
    ~ChatDetail() override;

    const Chat &chat() const { return m_chat; }
    /// Gives the screen a channel: another id starts over with that channel; the same id
    /// changes nothing.
    void setChat(Chat chat);
    /// Puts the page of the "Media" (1) or "Pins" (2) tab in place.
    void setTabPage(int index, QWidget *page);
    /// Replaces the clipboard and launcher (tests).
    void setDesktopActions(std::shared_ptr<global::DesktopActions> actions);

    // The screen's parts.
    ChatComposer *composer() const { return m_composer; }
    MessageActions *messageActions() const { return m_actions; }
    MessageSelection *selection() const { return m_selection; }
    HuddleActions *huddles() const { return m_huddles; }

    // What the screen holds, for the shell and tests.
    bool isWideLayout() const { return m_wide; }
    bool isNearBottom() const { return m_nearBottom; }
    /// Whether the message list has been built and placed, with no placement still queued.
    bool isListSettled() const { return m_firstListBuild && !m_afterBuildQueued; }
    bool isSelectionMode() const;
    QStringList selectedIds() const;
    const QList<PendingFile> &pendingFiles() const;
    const QList<MentionCandidate> &mentionCandidates() const;
    QString mirroredText() const;
    QString userId() const { return m_userId; }
    std::optional<QString> otherUserPicture() const { return m_otherPicture; }
    MessageListView *messageList() const { return m_list; }
    MentionField *mentionField() const;
    QTabBar *tabBar() const { return m_tabs; }
    ChatSocketService *socket() const { return m_socket.get(); }

    /// Marks the channel read without waiting and reloads the channel list.
    void markRead();

Q_SIGNALS:
    /// The narrow header's back button.
    void closeRequested();
    /// The wide header's picture: the owner opens the member profile.
    void profileRequested(const pelorin::convo::Chat &chat);
    /// "Manage Members": the owner opens the team members dialog.
    void manageMembersRequested(const pelorin::convo::Chat &chat);
    /// The message list was laid out after a change of its data (tests).
    void listSettled();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct HeaderButtons
    {
        QToolButton *manage = nullptr;
        QToolButton *convert = nullptr;
        QToolButton *huddle = nullptr;
        QToolButton *copyLink = nullptr;
        QToolButton *select = nullptr;
        QToolButton *deleteSelected = nullptr;
    };

    void buildUi();
    QWidget *buildWideHeader();
    QWidget *buildNarrowHeader();
    HeaderButtons addHeaderButtons(QWidget *parent, int iconSize, QLayout *layout);
    void refreshHeader();
    void updateLayoutMode();
    void watchChannel();
    void applyMessages();
    void afterListBuild();
    void handleTabChange(int index);
    void buildChatAvatar();
    void refreshReader();
    QCoro::Task<> loadCurrentUser();
    QCoro::Task<> loadOtherUserProfile();
    QCoro::Task<> connectSocket();
    MessagesNotifier &notifier();

    platform::ProviderContainer &m_container;
    Chat m_chat;
    MessageGrouping m_grouping;
    QString m_userId;
    bool m_wide = true;
    bool m_nearBottom = true;
    bool m_firstListBuild = false;
    bool m_jumpPending = false;
    bool m_afterBuildQueued = false;
    std::optional<QString> m_otherPicture;
    platform::Subscription m_messagesWatch;
    std::unique_ptr<ChatSocketService> m_socket;
    quint64 m_channelGeneration = 0;

    QWidget *m_wideHeader = nullptr;
    QWidget *m_narrowHeader = nullptr;
    HeaderButtons m_wideButtons;
    HeaderButtons m_narrowButtons;
    global::Avatar *m_avatar = nullptr;
    QLabel *m_wideName = nullptr;
    QLabel *m_narrowName = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QStackedWidget *m_listStates = nullptr;
    QLabel *m_errorLabel = nullptr;
    MessageListView *m_list = nullptr;
    ChatComposer *m_composer = nullptr;
    MessageActions *m_actions = nullptr;
    MessageSelection *m_selection = nullptr;
    HuddleActions *m_huddles = nullptr;
};

} // namespace pelorin::convo
