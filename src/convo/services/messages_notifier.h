#pragma once

#include "convo/models/messages_page.h"
#include "convo/services/paged_notifier.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace pelorin::convo {

/// The message state of one channel: loading, the newest pages of 50 messages, or the error of
/// the first page. Made by messagesProvider, which starts the first load at once. The changes
/// other than the loads act only while the state holds data. A further (older) page adds only
/// the messages not held yet.
class MessagesNotifier : public PagedNotifier<MessagesPage>
{
    Q_OBJECT

public:
    /// Starts loadInitial; the state is loading until it ends.
    MessagesNotifier(platform::Ref ref, QString channelId);

    QString channelId() const { return m_channelId; }

    /// The first page's address: "/chat/messages/?channel=<id>&page_size=50".
    static QString firstPageUrl(const QString &channelId);
    /// "temp-" and the current time of the current clock in milliseconds since the epoch.
    static QString temporaryId();

    /// Fetches the newest page and merges it as pushed messages are merged, so what the feed
    /// missed shows; paging stays as it is. Loads the first page instead while there is no
    /// data. Never throws.
    QCoro::Task<void> mergeNewest();

    /// Appends a local copy being sent.
    void addOptimisticMessage(Message message);
    /// Merges a pushed message (or a send's reply): in place of the local copy whose id is the
    /// temporary id when the signed-in user sent it, else in place of the message of the same
    /// id, else appended.
    /// A message of the signed-in user carrying a temporary id, pushed or on a page fetched,
    /// confirms the send of that local copy (pendingSendsProvider).
    void handleWebSocketMessage(Message message, std::optional<QString> tempId);
    /// A pushed message with the temporary id of the local copy it answers, if any.
    struct PushedMessage
    {
        Message message;
        std::optional<QString> tempId;
    };
    /// Merges messages that arrived together, in order, each as handleWebSocketMessage does, as
    /// one change of the state. Each is found by id, not by a scan of the held list.
    void handleWebSocketMessages(QList<PushedMessage> pushed);
    /// Replaces every message of the same id; appends nothing.
    void updatePinStatus(Message message);
    /// Removes every message with that id.
    void removeMessage(QString messageId);
    /// Replaces every message with that id by transform(message).
    void updateMessage(QString messageId, const std::function<Message(const Message &)> &transform);
    /// Toggles the signed-in user's reaction with that emoji on the message: removes the first
    /// such reaction, or adds one with a temporary id. Does nothing without a signed-in user.
    void updateMessageReaction(QString messageId, QString emoji);

protected:
    QCoro::Task<platform::PaginatedResponse<Message>>
    fetchPage(std::optional<QString> url) override;
    QList<Message> joined(QList<Message> held, QList<Message> more) const override;

private:
    /// The held messages' places by id, for the state of one revision: merges find a message
    /// without a scan.
    struct IdIndex
    {
        QHash<QString, qsizetype> rows;
        std::optional<quint64> revision;
    };

    void mergeInto(QList<Message> &messages,
                   Message message,
                   const std::optional<QString> &tempId,
                   const std::optional<QString> &userId) const;
    std::optional<QString> signedInUserId() const;
    template <typename Fn>
    void changeMessages(Fn change);
    /// Changes the messages as change does, keeping the index up to date with them.
    template <typename Fn>
    void mergeMessages(Fn change);
    /// Makes the index for the held messages unless it is for this state already.
    void indexOf(const QList<Message> &messages) const;
    /// The place of the message with id, or -1.
    qsizetype find(const QList<Message> &messages, const QString &id) const;

    QString m_channelId;
    mutable IdIndex m_index;
};

} // namespace pelorin::convo
