#pragma once

#include "convo/models/chat.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::convo {

class ChatDetail;
class ChatListCategories;
class ChatSocketService;
class ResizableSidebar;

/// The chat page: the current Corvale's channels in sections beside the open conversation
/// (from 800 px of window width), or the list and the conversation one at a time in a narrower
/// window, where a floating button starts a new chat. Nothing opens by itself. It holds one
/// feed, for the first listed channel, opened when the list's first load ends while it is
/// shown.
class ChatsHome : public QWidget
{
    Q_OBJECT

public:
    explicit ChatsHome(platform::ProviderContainer &container, QWidget *parent = nullptr);
    ~ChatsHome() override;

    /// Makes chat the open conversation; in a narrow window it opens on a page of its own.
    void onChatSelected(const Chat &chat);
    /// After a row deleted or (un)archived chat: the list reloads, and the pane empties when
    /// chat was the open conversation.
    void deleteChat(const Chat &chat);
    void archiveChat(const Chat &chat);
    /// The three dialogs; a result reloads the list and selects the new conversation.
    QCoro::Task<> openNewChat();
    QCoro::Task<> createNewTeam();
    QCoro::Task<> openHuddleModal();

    // What the page holds, for tests.
    const std::optional<Chat> &currentChat() const { return m_current; }
    ChatDetail *detail() const;
    ChatListCategories *categories() const { return m_categories; }
    ResizableSidebar *sidebar() const { return m_sidebar; }
    ChatSocketService *feed() const { return m_feed.get(); }
    bool isWideLayout() const { return m_wide; }
    bool isShowingDetailPage() const { return m_narrowDetail; }
    QLabel *placeholder() const { return m_placeholder; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *newChatFab() const { return m_fab; }
    /// 0 loading, 1 error, 2 the list.
    int stateIndex() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Opens the conversation that dialog started, the team list reloaded; what names the
    /// dialog in a failure's log line.
    QCoro::Task<> openStartedChat(QCoro::Task<std::optional<Chat>> dialog, const char *what);
    void applyTeams();
    void watchFirstLoad();
    QCoro::Task<> openFeed(QString channelId);
    void updateLayout();
    void showDetail();
    void dropDetail();
    void afterRemoval(const Chat &chat);

    platform::ProviderContainer &m_container;
    QStackedWidget *m_states = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_content = nullptr;
    ChatListCategories *m_categories = nullptr;
    ResizableSidebar *m_sidebar = nullptr;
    QWidget *m_pane = nullptr;
    QStackedWidget *m_paneStack = nullptr;
    QLabel *m_placeholder = nullptr;
    QPushButton *m_fab = nullptr;
    QPointer<ChatDetail> m_detail;
    std::optional<Chat> m_current;
    std::unique_ptr<ChatSocketService> m_feed;
    QImage m_background;
    bool m_wide = true;
    bool m_narrowDetail = false;
    bool m_firstLoadSeen = false;
    bool m_feedOpening = false;
};

} // namespace pelorin::convo
