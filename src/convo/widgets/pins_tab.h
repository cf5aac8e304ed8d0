#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QListView;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::convo {

class ListStates;
class MessageImageStore;
class PinnedMessageListModel;

/// The "Pins" tab: the conversation's pinned messages as cards, each with a button that
/// unpins it; a pinned picture opens in the conversation's image preview.
class PinsTab : public QWidget
{
    Q_OBJECT

public:
    PinsTab(QString channelId, platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// Unpins the message, reloads the pins and the conversation's first page; a failure shows
    /// "Unpin failed: " and the error.
    QCoro::Task<> unpin(QString messageId);

    QListView *list() const { return m_list; }
    PinnedMessageListModel *pins() const { return m_model; }
    QLabel *messageLabel() const { return m_message; }
    /// 0 loading, 1 a text, 2 the cards.
    int stateIndex() const;

Q_SIGNALS:
    /// A pinned picture was tapped; the conversation opens its preview.
    void imageRequested(const QString &address);

private:
    void render();

    QString m_channelId;
    platform::ProviderContainer &m_container;
    MessageImageStore *m_images = nullptr;
    ListStates *m_states = nullptr;
    QLabel *m_message = nullptr;
    QListView *m_list = nullptr;
    PinnedMessageListModel *m_model = nullptr;
    class PinCardDelegate *m_delegate = nullptr;
};

} // namespace pelorin::convo
