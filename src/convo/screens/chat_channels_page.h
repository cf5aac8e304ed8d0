#pragma once

#include "convo/models/chat.h"
#include "convo/screens/chat_detail.h"

#include <QPointer>
#include <QWidget>

class QListView;
class QStackedWidget;
class QLabel;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::convo {

/// The chat page until the chat home arrives: the current Corvale's channels as a plain list
/// beside the chosen conversation (from 800 px of window width), or the list and the
/// conversation one at a time in a narrower window.
class ChatChannelsPage : public QWidget
{
    Q_OBJECT

public:
    explicit ChatChannelsPage(platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// The open conversation, or null.
    ChatDetail *detail() const { return m_detail; }
    QListView *channelList() const { return m_list; }
    /// Opens the channel's conversation in place of the current one.
    void openChannel(const Chat &chat);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTeams();
    void updateLayoutMode();

    platform::ProviderContainer &m_container;
    QListView *m_list = nullptr;
    QWidget *m_listPane = nullptr;
    QLabel *m_status = nullptr;
    QStackedWidget *m_detailPane = nullptr;
    QPointer<ChatDetail> m_detail;
    bool m_showingDetailNarrow = false;
};

} // namespace pelorin::convo
