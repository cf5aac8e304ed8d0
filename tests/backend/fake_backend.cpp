/*
 * A scripted HTTP and WebSocket server that shares one loopback port between both. A new
 * connection is peeked at until its request is complete; a handshake then goes to the WebSocket
 * server and becomes a feed, unless a "WS" route answers it. Other requests are matched to a
 * route, recorded and answered through sendReply(), which can also delay, cut, stall, drip or
 * stream a reply to imitate a bad network. The work is done in event loop callbacks without
 * blocking, so the client under test may run in the same thread.
 */
#include "tests/backend/fake_backend.h"

#include "tests/backend/http_request_parser.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace pelorin::testing {

namespace {

// Marks a socket whose request has been taken, so late bytes are ignored.
constexpr char handledProperty[] = "pelorinRequestTaken";

// The phrase is for human readers, as clients go by the number. A status that is not listed, such
// as 418, still gets a well-formed status line.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 416:
        return "Range Not Satisfiable";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 409:
        return "Conflict";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Gives the compact JSON text of any value, including a bare number or string.
QString frameText(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // QJsonDocument holds only an object or an array, so another value is wrapped in an array and
    // the brackets are cut off again: 5 becomes "[5]", and the middle of it is "5".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

RecordedRequest toRecordedRequest(const HttpRequestParser::Result &parsed)
{
    RecordedRequest request;
    request.method = QString::fromLatin1(parsed.method);
    // Split before decoding, so an encoded question mark (%3F) stays part of the path. For
    // "/a%20b?x=1%2B2" the path is "/a b", rawQuery stays "x=1%2B2" and the item x reads "1+2".
    const qsizetype queryStart = parsed.target.indexOf('?');
    const QByteArray rawPath = queryStart < 0 ? parsed.target : parsed.target.left(queryStart);
    request.path = QUrl::fromPercentEncoding(rawPath);
    if (queryStart >= 0) {
        request.rawQuery = QString::fromLatin1(parsed.target.mid(queryStart + 1));
        request.queryItems = QUrlQuery(request.rawQuery).queryItems(QUrl::FullyDecoded);
    }
    request.headers = parsed.headers;
    request.body = parsed.body;
    return request;
}

} // namespace

FakeBackend::FakeBackend(QObject *parent)
    : QObject(parent)
    , m_webSocketServer(QStringLiteral("pelorin-fake-backend"), QWebSocketServer::NonSecureMode)
{
    // Only m_server listens on a port. The WebSocket server receives its sockets from
    // readRequest() through handleConnection().
    connect(&m_server, &QTcpServer::newConnection, this, &FakeBackend::acceptConnections);
    connect(&m_webSocketServer, &QWebSocketServer::newConnection, this, &FakeBackend::acceptFeeds);
}

FakeBackend::~FakeBackend()
{
    // Feeds are children of this object; stop them reporting into a half-destroyed backend.
    for (const Feed &feed : std::as_const(m_feeds)) {
        if (feed.socket) {
            // Without this, abort() would lead to removeFeed(), which takes entries out of m_feeds
            // while this loop walks over it.
            feed.socket->disconnect(this);
            feed.socket->abort();
        }
    }
}

bool FakeBackend::listen(quint16 port)
{
    // Binds to the IPv4 loopback address, the same one that baseUrl() and wsBaseUrl() name, so
    // other machines cannot connect.
    return m_server.listen(QHostAddress::LocalHost, port);
}

QString FakeBackend::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QString FakeBackend::wsBaseUrl() const
{
    return QStringLiteral("ws://127.0.0.1:%1").arg(port());
}

void FakeBackend::on(const QString &method, const QString &pathPattern, Reply reply)
{
    // The reply is copied into the handler, so it can be given any number of times.
    on(method, pathPattern, [reply](const RecordedRequest &) { return reply; });
}

// Two method names are special to matchRoute(): "*" stands for any method of a plain request, and
// "WS" for a WebSocket handshake.
void FakeBackend::on(const QString &method, const QString &pathPattern, Handler handler)
{
    m_routes.append(Route{method.toUpper(), RoutePattern(pathPattern), std::move(handler)});
}

void FakeBackend::clearRoutes()
{
    // Only the routes go; requests recorded so far stay available to requestsTo() and
    // lastRequest().
    m_routes.clear();
}

QList<RecordedRequest> FakeBackend::requestsTo(const QString &method, const QString &path) const
{
    QList<RecordedRequest> result;
    for (const RecordedRequest &request : m_requests) {
        // The path is compared exactly, in its decoded form and without the query. A handshake
        // answered by a route is found under the method "WS".
        if (request.method.compare(method, Qt::CaseInsensitive) == 0 && request.path == path)
            result.append(request);
    }
    return result;
}

RecordedRequest FakeBackend::lastRequest() const
{
    return m_requests.isEmpty() ? RecordedRequest{} : m_requests.last();
}

QList<ConnectedFeed> FakeBackend::connectedFeeds() const
{
    QList<ConnectedFeed> result;
    for (const Feed &feed : m_feeds) {
        if (feed.socket)
            result.append(feed.info);
    }
    return result;
}

int FakeBackend::pushFrame(const QString &pathPrefix, const QJsonValue &message)
{
    return pushText(pathPrefix, frameText(message));
}

// Sends to the open feeds whose path starts with the prefix and returns how many there were, so a
// test can tell that nobody was listening. A prefix "/ws/chat" also reaches "/ws/chat-2".
int FakeBackend::pushText(const QString &pathPrefix, const QString &text)
{
    int count = 0;
    for (const Feed &feed : std::as_const(m_feeds)) {
        if (feed.socket && feed.info.path.startsWith(pathPrefix)) {
            feed.socket->sendTextMessage(text);
            ++count;
        }
    }
    return count;
}

int FakeBackend::dropFeed(const QString &pathPrefix)
{
    // Held as QPointer because a listener told of one disconnection may delete another socket that
    // is still waiting in this list.
    QList<QPointer<QWebSocket>> doomed;
    for (const Feed &feed : std::as_const(m_feeds)) {
        if (feed.socket && feed.info.path.startsWith(pathPrefix))
            doomed.append(feed.socket);
    }
    // abort() reports the disconnection at once, which edits m_feeds; hence the copy.
    for (const QPointer<QWebSocket> &socket : std::as_const(doomed)) {
        if (socket)
            socket->abort();
    }
    return int(doomed.size());
}

void FakeBackend::acceptConnections()
{
    // One newConnection signal may stand for several waiting sockets, hence the loop.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [socket] { socket->deleteLater(); });
        // Bytes that came before readyRead was connected may not be announced again, so they are
        // read right away.
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void FakeBackend::acceptFeeds()
{
    while (QWebSocket *socket = m_webSocketServer.nextPendingConnection()) {
        // The server hands out the socket as its own child; the new parent ties it to this object,
        // whose destructor closes the feeds.
        socket->setParent(this);
        const QUrl url = socket->requestUrl();
        ConnectedFeed info{url.path(), url.query(QUrl::FullyEncoded)};
        // One gate returning false is enough to refuse. The handshake is over by now, so the
        // client sees its connection open and then close with a policy code, and feedConnected is
        // not sent.
        const bool refused = std::any_of(m_feedGates.cbegin(),
                                         m_feedGates.cend(),
                                         [&info](const FeedGate &gate) { return !gate(info); });
        if (refused) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            socket->deleteLater();
            continue;
        }
        // Stored before feedConnected is sent, so a watcher can push a frame to the new feed from
        // within the signal.
        m_feeds.append(Feed{socket, info});
        // Copied: a watcher of feedConnected may change the list.
        std::optional<QString> closingFrame;
        // The first matching prefix in the order of the list decides.
        for (const auto &[prefix, frame] : std::as_const(m_closingFeeds)) {
            if (info.path.startsWith(prefix)) {
                closingFrame = frame;
                break;
            }
        }
        connect(socket,
                &QWebSocket::textMessageReceived,
                this,
                [this, path = info.path](const QString &text) {
                    emit feedMessageReceived(path, text);
                });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { removeFeed(socket); });
        emit feedConnected(info.path);
        // A set but empty frame means closing without a last message, while an unset one keeps the
        // feed open.
        if (closingFrame) {
            if (!closingFrame->isEmpty())
                socket->sendTextMessage(*closingFrame);
            socket->close(QWebSocketProtocol::CloseCodeNormal);
        }
    }
}

// The path is copied before the entry goes, and the signal comes last. A watcher may then change
// m_feeds freely, as the loop is left right after it.
void FakeBackend::removeFeed(QWebSocket *socket)
{
    for (qsizetype i = 0; i < m_feeds.size(); ++i) {
        if (m_feeds.at(i).socket == socket) {
            const QString path = m_feeds.at(i).info.path;
            m_feeds.removeAt(i);
            socket->deleteLater();
            emit feedDisconnected(path);
            return;
        }
    }
}

// Called whenever bytes arrive, and parses from the start of the request each time. One request is
// taken per connection, and whatever follows it is thrown away.
void FakeBackend::readRequest(QTcpSocket *socket)
{
    if (socket->property(handledProperty).toBool()) {
        socket->readAll();
        return;
    }
    // Peek, not read: a WebSocket handshake must still be in the socket for the WebSocket server.
    const HttpRequestParser::Result parsed =
        HttpRequestParser::parse(socket->peek(socket->bytesAvailable()));
    switch (parsed.status) {
    // The bytes stay in the socket, so the next call sees them together with the new ones.
    case HttpRequestParser::Status::Incomplete:
        return;
    // There is no usable request to record, so m_requests stays as it is; requestAnswered still
    // reports the 400 with an empty request.
    case HttpRequestParser::Status::Malformed: {
        socket->setProperty(handledProperty, true);
        socket->readAll();
        RecordedRequest request;
        sendReply(socket, request, Reply::detail(400, QStringLiteral("Malformed request.")));
        return;
    }
    case HttpRequestParser::Status::Complete:
        break;
    }

    if (parsed.isWebSocketUpgrade) {
        RecordedRequest upgrade = toRecordedRequest(parsed);
        upgrade.method = QStringLiteral("WS");
        if (const Route *route = matchRoute(upgrade)) {
            // A scripted answer to the handshake instead of a feed.
            const Handler handler = route->handler;
            socket->setProperty(handledProperty, true);
            socket->read(parsed.consumed);
            m_requests.append(upgrade);
            emit requestReceived(upgrade);
            sendReply(socket, upgrade, handler(upgrade));
            return;
        }
        // Cuts the readyRead and disconnected handlers set in acceptConnections(). From here the
        // WebSocket server alone reads the socket and decides when it is deleted.
        socket->disconnect(this);
        m_webSocketServer.handleConnection(socket);
        return;
    }
    // Marked before the handler runs, so bytes that arrive meanwhile are not taken for a second
    // request.
    socket->setProperty(handledProperty, true);
    socket->read(parsed.consumed);
    handleRequest(socket, toRecordedRequest(parsed));
}

// Finds the most specific route for the request and fills in its path parameters, or returns null
// and leaves them alone. The pointer leads into m_routes and is good only until that list changes,
// so callers copy the handler before telling anyone.
const FakeBackend::Route *FakeBackend::matchRoute(RecordedRequest &request) const
{
    const Route *best = nullptr;
    // Handshakes match "WS" routes only, never a route for every method.
    const bool handshake = request.method == QLatin1String("WS");
    for (const Route &route : m_routes) {
        if ((handshake || route.method != QLatin1String("*"))
            && route.method.compare(request.method, Qt::CaseInsensitive) != 0) {
            continue;
        }
        const auto params = route.pattern.match(request.path);
        // Later routes win ties, so a test can override what an earlier setup installed.
        if (params && (!best || route.pattern.specificity() >= best->pattern.specificity())) {
            best = &route;
            // Overwritten each time a better route turns up, so the parameters at the end belong
            // to the route returned.
            request.pathParams = *params;
        }
    }
    return best;
}

void FakeBackend::handleRequest(QTcpSocket *socket, RecordedRequest request)
{
    const Route *route = matchRoute(request);
    // Copied before anyone hears of the request: a listener may add routes.
    const Handler handler = route ? route->handler : Handler{};
    // Recorded after matching, so the stored request carries its path parameters.
    m_requests.append(request);
    emit requestReceived(request);

    Reply reply = Reply::detail(404, QStringLiteral("Not found."));
    if (handler) {
        // Qt does not support exceptions passing through its event loop, so a throwing handler
        // becomes a 500 that carries its message.
        try {
            reply = handler(request);
        } catch (const std::exception &error) {
            reply = Reply::detail(500, QString::fromUtf8(error.what()));
        }
    }
    if (reply.delayMs > 0) {
        // The socket as context: a client that gave up takes the pending answer with it.
        QTimer::singleShot(reply.delayMs, socket, [this, socket, request, reply] {
            sendReply(socket, request, reply);
        });
        return;
    }
    sendReply(socket, request, reply);
}

// The special replies are tested in a fixed order and the first that applies wins: dropped,
// stalled without a byte, streamed, dripped, stalled part way, cut. What is left is a plain reply.
void FakeBackend::sendReply(QTcpSocket *socket, const RecordedRequest &request, const Reply &reply)
{
    if (reply.dropConnection) {
        socket->abort();
        socket->deleteLater();
        emit requestAnswered(request, 0);
        return;
    }
    // The client gets nothing at all on an open connection, and requestAnswered is not sent.
    if (reply.stall && reply.stallAfterBytes < 0)
        return;
    if (reply.streamBytes >= 0) {
        stream(socket, request, reply);
        return;
    }
    if (reply.dripMs > 0) {
        drip(socket, request, reply);
        return;
    }
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.body.isEmpty() || !reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    // Gives the length of the whole body even when only a part is sent below, so the client can
    // tell that bytes are missing.
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (reply.stall) {
        // The rest never comes; the socket stays open until the client closes it.
        socket->write(head + reply.body.left(reply.stallAfterBytes));
        m_stalledReplies.append(socket);
        return;
    }
    if (reply.cutAfterBytes >= 0) {
        // The reset comes once the part sent has left.
        socket->write(head + reply.body.left(reply.cutAfterBytes));
        const auto resetWhenSent = [this, socket, request, status = reply.status] {
            // bytesWritten can come several times for one write. Resetting before the buffer is
            // empty would throw away bytes the client is meant to get.
            if (socket->bytesToWrite() > 0)
                return;
            socket->abort();
            socket->deleteLater();
            emit requestAnswered(request, status);
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, resetWhenSent);
        return;
    }
    socket->write(head + reply.body);
    // Closes only after the pending bytes are written, unlike abort(). The signal that follows
    // therefore means the reply was queued, not that it has arrived.
    socket->disconnectFromHost();
    emit requestAnswered(request, reply.status);
}

// Resets the connections left open by replies that stalled part way, and returns how many were
// still connected. A client that gave up earlier is not counted, and a second call finds an empty
// list.
int FakeBackend::resetStalledReplies()
{
    int reset = 0;
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_stalledReplies)) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            socket->abort();
            socket->deleteLater();
            ++reset;
        }
    }
    m_stalledReplies.clear();
    return reset;
}

void FakeBackend::setClosingFeedsAtOnce(const QString &pathPrefix,
                                        bool closing,
                                        const QString &lastFrame)
{
    // Removing the old entry first keeps one entry per prefix, so a later call replaces the last
    // frame. Feeds already open are not touched, as the list is read when a feed connects.
    m_closingFeeds.removeIf(
        [&pathPrefix](const auto &closed) { return closed.first == pathPrefix; });
    if (closing)
        m_closingFeeds.append({pathPrefix, lastFrame});
}

void FakeBackend::drip(QTcpSocket *socket, const RecordedRequest &request, const Reply &reply)
{
    Reply head = reply;
    // With dripMs still set, sendReply() would call drip() again without end.
    head.dripMs = 0;
    sendReply(socket, request, head.stalledAfter(0));
    // A child of the socket, so the timer ends when the socket is deleted.
    auto *timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [this, socket, request, reply, timer, sent] {
        socket->write(reply.body.mid(*sent, 1));
        // A body of three bytes goes out on three ticks, and the third one also closes the
        // connection. An empty body ends on the first tick.
        if (++*sent < reply.body.size())
            return;
        timer->stop();
        socket->disconnectFromHost();
        emit requestAnswered(request, reply.status);
    });
    timer->start(reply.dripMs);
}

// Sends a body of streamBytes filler bytes in chunked encoding, so the client is not told the size
// in advance and the server never holds the whole body in memory.
void FakeBackend::stream(QTcpSocket *socket, const RecordedRequest &request, const Reply &reply)
{
    socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status)
                  + "\r\nContent-Type: " + reply.contentType
                  + "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
    constexpr qint64 chunkBytes = 64 * 1024;
    // Each chunk is its size in hex, the bytes and a line end. For 65536 bytes the size reads
    // "10000".
    const QByteArray chunk =
        QByteArray::number(chunkBytes, 16) + "\r\n" + QByteArray(chunkBytes, 'x') + "\r\n";
    // Bytes still to send. 0 means that only the closing chunk is due, and -1 that the reply is
    // done, so later bytesWritten signals do nothing. Shared because the callback outlives this
    // function.
    auto left = std::make_shared<qint64>(reply.streamBytes);
    // One chunk each time the system took the last: the loop that also runs the client gets
    // its turn between chunks.
    auto feed = [socket, left, chunk, chunkBytes, request, reply, this] {
        if (*left < 0 || socket->state() != QAbstractSocket::ConnectedState
            || socket->bytesToWrite() > chunk.size())
            return;
        // For 100000 bytes this sends 65536, then 34464 with the size "86a0", and the next call
        // finds 0 left and ends the body.
        if (*left > 0) {
            const qint64 bytes = std::min(*left, chunkBytes);
            socket->write(bytes == chunkBytes ? chunk
                                              : QByteArray::number(bytes, 16) + "\r\n"
                                                    + QByteArray(bytes, 'x') + "\r\n");
            *left -= bytes;
            return;
        }
        *left = -1;
        socket->write("0\r\n\r\n");
        socket->disconnectFromHost();
        emit requestAnswered(request, reply.status);
    };
    // Counts what the system took, including headers and chunk sizes, and adds up over the streams
    // of this backend.
    connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 bytes) {
        m_streamedBytes += bytes;
    });
    connect(socket, &QTcpSocket::bytesWritten, socket, feed);
    // Queues the first chunk; from then on bytesWritten keeps the feed going.
    feed();
}

} // namespace pelorin::testing
