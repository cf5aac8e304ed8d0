#pragma once

#include "tests/backend/connected_feed.h"
#include "tests/backend/recorded_request.h"
#include "tests/backend/reply.h"
#include "tests/backend/route_pattern.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <functional>

namespace pelorin::testing {

/// A loopback stand-in of the REST and WebSocket backend for tests. One port serves both:
/// plain requests get the scripted replies, WebSocket handshakes on any path become feeds.
/// Every request is recorded; nothing is logged.
class FakeBackend : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<Reply(const RecordedRequest &)>;

    explicit FakeBackend(QObject *parent = nullptr);
    ~FakeBackend() override;

    /// Listens on 127.0.0.1; port 0 takes a free one. False when it cannot (see errorString).
    bool listen(quint16 port = 0);
    bool isListening() const { return m_server.isListening(); }
    QString errorString() const { return m_server.errorString(); }
    quint16 port() const { return m_server.serverPort(); }
    /// "http://127.0.0.1:PORT", without a trailing slash.
    QString baseUrl() const;
    /// "ws://127.0.0.1:PORT", without a trailing slash; WebSocket clients may add any path.
    QString wsBaseUrl() const;

    /// Answers requests whose method and path match with a fixed reply. The pattern is a path
    /// with optional "*" and ":name" segments; a method of "*" matches every method. Among
    /// matching routes the one with more literal segments wins, then the one added last.
    void on(const QString &method, const QString &pathPattern, Reply reply);
    /// A route with the method "WS" answers WebSocket handshakes to its paths with its reply
    /// (a redirect, a refusal) instead of opening a feed; such a handshake is recorded as "WS".
    /// The same with a handler that computes the reply from the request (with its path params).
    void on(const QString &method, const QString &pathPattern, Handler handler);
    void clearRoutes();

    QList<RecordedRequest> requests() const { return m_requests; }
    /// The recorded requests with this method and exactly this path, in order.
    QList<RecordedRequest> requestsTo(const QString &method, const QString &path) const;
    /// The last recorded request, or an empty one when none came.
    RecordedRequest lastRequest() const;
    void clearRequests() { m_requests.clear(); }
    /// The bytes of chunked streams (Reply::chunkedStream) handed to the system so far.
    qint64 streamedBytes() const { return m_streamedBytes; }

    /// Decides whether a WebSocket client may stay connected; a refused one is closed at once
    /// (policy violation) and never counts as a feed. Every gate added must accept.
    using FeedGate = std::function<bool(const ConnectedFeed &)>;
    void addFeedGate(FeedGate gate) { m_feedGates.append(std::move(gate)); }

    QList<ConnectedFeed> connectedFeeds() const;
    /// Sends the value as a JSON text frame to every feed whose path starts with pathPrefix.
    /// Returns how many feeds got it.
    int pushFrame(const QString &pathPrefix, const QJsonValue &message);
    /// Sends any text frame, also one that is no JSON.
    int pushText(const QString &pathPrefix, const QString &text);
    /// Cuts the connection of every feed whose path starts with pathPrefix, without a close
    /// handshake. Returns how many were cut.
    int dropFeed(const QString &pathPrefix);
    /// Resets the connection of every reply left stalled part-way (Reply::stalledAfter), as a
    /// server that dies mid-body. Returns how many were reset.
    int resetStalledReplies();
    /// Closes every feed whose path starts with pathPrefix right after its handshake (a
    /// normal close), as a server that takes a feed and ends it at once, first sending
    /// lastFrame when it is not empty (an error, a shutdown notice); false ends that.
    void setClosingFeedsAtOnce(const QString &pathPrefix,
                               bool closing,
                               const QString &lastFrame = QString());

signals:
    void requestReceived(const pelorin::testing::RecordedRequest &request);
    /// After the reply went out; status 0 for a dropped connection.
    void requestAnswered(const pelorin::testing::RecordedRequest &request, int status);
    void feedConnected(const QString &path);
    void feedDisconnected(const QString &path);
    void feedMessageReceived(const QString &path, const QString &text);

private:
    struct Route
    {
        QString method;
        RoutePattern pattern;
        Handler handler;
    };

    struct Feed
    {
        QPointer<QWebSocket> socket;
        ConnectedFeed info;
    };

    void acceptConnections();
    void acceptFeeds();
    void readRequest(QTcpSocket *socket);
    void handleRequest(QTcpSocket *socket, RecordedRequest request);
    void sendReply(QTcpSocket *socket, const RecordedRequest &request, const Reply &reply);
    void drip(QTcpSocket *socket, const RecordedRequest &request, const Reply &reply);
    void stream(QTcpSocket *socket, const RecordedRequest &request, const Reply &reply);
    void removeFeed(QWebSocket *socket);
    QList<QPointer<QTcpSocket>> m_stalledReplies;
    /// The path prefixes of the feeds closed at once, each with the frame sent before.
    QList<QPair<QString, QString>> m_closingFeeds;
    const Route *matchRoute(RecordedRequest &request) const;

    QTcpServer m_server;
    QWebSocketServer m_webSocketServer;
    QList<Route> m_routes;
    QList<RecordedRequest> m_requests;
    QList<Feed> m_feeds;
    QList<FeedGate> m_feedGates;
    qint64 m_streamedBytes = 0;
};

} // namespace pelorin::testing
