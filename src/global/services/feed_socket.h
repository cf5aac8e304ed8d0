#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QWebSocket;

namespace pelorin::global {

/// One receiving WebSocket feed that reconnects on its own. The address of every connection is
/// asked anew from the owner's factory (so a token is read anew each time); a factory that
/// gives none, or fails, stops the feed. A drop the program did not ask for is retried after a
/// growing delay (1 s, 2 s, 4 s … at most 30 s, with jitter); the delays start again from the
/// first only once a connection has stayed open a steady time (defaultSteadyAfter), however
/// long the delay before it was. Frames prove nothing: a server that accepts a feed, sends one
/// frame (an error, a shutdown notice) and closes it is asked ever less often, as one that
/// closes it at once. close() or destruction stops
/// everything. The address is never logged: log lines name the feed's label only. A handshake
/// that is not answered in time counts as a failed attempt; a handshake is never redirected,
/// and a message over the size cap ends the connection (and is never delivered).
class FeedSocket : public QObject
{
    Q_OBJECT

public:
    /// The address of the next connection, or none to stop (no token stored).
    using AddressFactory = std::function<QCoro::Task<std::optional<QUrl>>()>;
    /// The wait before the given retry (1 for the first retry after a drop).
    using RetryDelay = std::function<std::chrono::milliseconds(int retry)>;

    /// A feed that is not yet open; label names it in log lines (a channel id, never an
    /// address).
    FeedSocket(QString label, AddressFactory factory, QObject *parent = nullptr);
    ~FeedSocket() override;

    /// 1 s, 2 s, 4 s … doubling per retry, at most 30 s, each shortened by up to a fifth at
    /// random so that many feeds dropped together do not return together.
    static std::chrono::milliseconds defaultRetryDelay(int retry);
    /// Builds on a worker what the first socket of the process would otherwise build on the
    /// calling thread, for a start that will open feeds soon. Any thread; once per process.
    static void prepareAhead();
    /// The largest message taken; a larger one closes the connection.
    static constexpr qint64 defaultMaxMessageBytes = 16 * 1024 * 1024;
    /// The longest wait for a handshake's answer.
    static constexpr std::chrono::milliseconds defaultHandshakeTimeout{30000};
    /// How long a connection stays open before the retry delays start again from the first.
    static constexpr std::chrono::milliseconds defaultSteadyAfter{5000};

    /// Replaces the retry delays (tests use short ones).
    void setRetryDelay(RetryDelay delay);
    /// Replaces the handshake limit (tests use short ones).
    void setHandshakeTimeout(std::chrono::milliseconds timeout) { m_handshakeTimeout = timeout; }
    /// Replaces the time a connection stays open before the delays start again (tests).
    void setSteadyAfter(std::chrono::milliseconds time) { m_steadyAfter = time; }
    /// Replaces the message size cap for connections made from now on.
    void setMaxMessageBytes(qint64 bytes) { m_maxMessageBytes = bytes; }

    /// Starts the first connection; does nothing once started or closed.
    void open();
    /// Stops for good: closes the connection and cancels any pending retry. Emits nothing.
    void close();

    QString label() const { return m_label; }
    /// True while a connection is established.
    bool isConnected() const;
    /// True after close() or after the factory gave no address.
    bool isStopped() const { return m_stopped; }
    /// How many retries there were since a connection last stayed open the steady time.
    int pendingRetry() const { return m_retry; }

signals:
    /// One text frame as received.
    void textReceived(const QString &text);
    /// Each time a connection is established.
    void connected();
    /// A connection was established after a drop or a failed attempt: what was pushed in
    /// the gap is missing and the owner should reload it.
    void reconnected();
    /// An established connection ended without close(); a retry is scheduled.
    void dropped();
    /// The factory gave no address (or failed): the feed has stopped for good.
    void stopped();

private:
    QCoro::Task<void> connectNext(quint64 generation);
    void attach(QWebSocket *socket);
    void discardSocket();
    void handleEnd(QWebSocket *socket);
    void stop(const char *reason);

    QString m_label;
    AddressFactory m_factory;
    RetryDelay m_retryDelay;
    QWebSocket *m_socket = nullptr;
    QTimer m_retryTimer;
    QTimer m_handshakeTimer;
    QTimer m_steadyTimer;
    std::chrono::milliseconds m_steadyAfter = defaultSteadyAfter;
    std::chrono::milliseconds m_handshakeTimeout = defaultHandshakeTimeout;
    qint64 m_maxMessageBytes = defaultMaxMessageBytes;
    /// Bumped by close() and by each attempt, so a late factory reply or socket signal of an
    /// earlier attempt is dropped.
    quint64 m_generation = 0;
    int m_retry = 0;
    bool m_started = false;
    bool m_stopped = false;
    bool m_connectedNow = false;
};

} // namespace pelorin::global
