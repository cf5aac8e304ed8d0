#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {
class FeedSocket;
}

namespace pelorin::board {

/// The receiving feed of one board. A {"model": "task"} message refreshes the selected board's
/// tasks at once and the filtered tasks 100 ms later; a reconnection after a drop reloads the
/// tasks, since what was pushed in the gap is lost. The feed closes when the token changes or
/// goes (sign-out, refused token, another user); log lines name the message's "model" only,
/// never the address or the token.
class BoardSocketService : public QObject
{
    Q_OBJECT

public:
    /// Reads the token with key and opens the board's feed without waiting for the connection.
    /// Throws "Token not found" without a stored token, the environment's error when it is not
    /// loaded, and refuses a ws:// feed while "BASE_URL" is https.
    static QCoro::Task<std::shared_ptr<BoardSocketService>>
    create(QString boardId, QByteArray key, platform::ProviderContainer *scope);

    /// The feed address: the WebSocket base, "/board/", the board id as one encoded path
    /// segment, "/", and the token as the form-encoded "token" query value.
    static QUrl
    feedAddress(const QString &webSocketBase, const QString &boardId, const QString &token);

    /// Closes the feed at once when the auth box's token changes in scope, and drops every
    /// entry of boardSocketProvider (failed ones included); installed once per container.
    static void closeFeedsOnTokenChange(platform::ProviderContainer &scope);

    ~BoardSocketService() override;

    QString boardId() const { return m_boardId; }
    /// The open feed.
    global::FeedSocket *channel() const { return m_channel; }

Q_SIGNALS:
    /// A task message was handled: the tasks were refreshed and the delayed refresh is under way.
    void taskMessageHandled();

private:
    BoardSocketService(QString boardId, platform::ProviderContainer &scope);
    QCoro::Task<> handleMessage(QString text);

    QString m_boardId;
    platform::ProviderContainer &m_scope;
    global::FeedSocket *m_channel = nullptr;
};

} // namespace pelorin::board
