#include "feed_socket.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QThreadPool>
#include <QWebSocket>

#include <algorithm>
#include <mutex>

namespace pelorin::global {

namespace {

Q_LOGGING_CATEGORY(lcFeed, "pelorin.feed")

constexpr std::chrono::milliseconds firstRetry{1000};
constexpr std::chrono::milliseconds longestRetry{30000};

} // namespace

FeedSocket::FeedSocket(QString label, AddressFactory factory, QObject *parent)
    : QObject(parent)
    , m_label(std::move(label))
    , m_factory(std::move(factory))
    , m_retryDelay(&FeedSocket::defaultRetryDelay)
{
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { connectNext(++m_generation); });
    m_steadyTimer.setSingleShot(true);
    connect(&m_steadyTimer, &QTimer::timeout, this, [this] { m_retry = 0; });
    m_handshakeTimer.setSingleShot(true);
    connect(&m_handshakeTimer, &QTimer::timeout, this, [this] {
        // An unanswered handshake would otherwise hold the feed for ever.
        if (m_socket && !m_connectedNow) {
            qCInfo(lcFeed) << "feed" << m_label << "handshake not answered in time";
            QWebSocket *socket = m_socket;
            handleEnd(socket);
            socket->abort();
        }
    });
}

FeedSocket::~FeedSocket()
{
    close();
}

std::chrono::milliseconds FeedSocket::defaultRetryDelay(int retry)
{
    const int doublings = std::clamp(retry - 1, 0, 5);
    const auto base = std::min(firstRetry * (1 << doublings), longestRetry);
    // Up to a fifth shorter, never longer, so the cap holds.
    const double factor = 1.0 - 0.2 * QRandomGenerator::global()->generateDouble();
    return std::chrono::milliseconds(static_cast<qint64>(base.count() * factor));
}

void FeedSocket::prepareAhead()
{
    // A socket's construction loads the TLS backend and builds the default TLS configuration,
    // whatever its address: about 8 ms, once per process.
    static std::once_flag once;
    std::call_once(once, [] {
        QThreadPool::globalInstance()->start([] { QSslConfiguration::defaultConfiguration(); });
    });
}

void FeedSocket::setRetryDelay(RetryDelay delay)
{
    m_retryDelay = std::move(delay);
}

void FeedSocket::open()
{
    if (m_started || m_stopped)
        return;
    m_started = true;
    connectNext(++m_generation);
}

void FeedSocket::close()
{
    if (m_stopped)
        return;
    m_stopped = true;
    ++m_generation;
    m_retryTimer.stop();
    if (m_socket) {
        QWebSocket *socket = m_socket;
        discardSocket();
        socket->close();
    }
    qCDebug(lcFeed) << "feed" << m_label << "closed";
}

bool FeedSocket::isConnected() const
{
    return m_connectedNow;
}

QCoro::Task<void> FeedSocket::connectNext(quint64 generation)
{
    QPointer<FeedSocket> self(this);
    std::optional<QUrl> address;
    try {
        address = co_await m_factory();
    } catch (...) {
        // The failure's text is not logged: it might hold the address.
        address.reset();
    }
    if (!self || generation != m_generation || m_stopped)
        co_return;
    if (!address || !address->isValid()) {
        stop("no address");
        emit stopped();
        co_return;
    }
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingMessageSize(quint64(m_maxMessageBytes));
    socket->setMaxAllowedIncomingFrameSize(quint64(m_maxMessageBytes));
    attach(socket);
    m_handshakeTimer.start(m_handshakeTimeout);
    socket->open(*address);
}

void FeedSocket::attach(QWebSocket *socket)
{
    m_socket = socket;
    connect(socket, &QWebSocket::connected, this, [this, socket] {
        if (socket != m_socket)
            return;
        m_handshakeTimer.stop();
        const bool afterGap = m_retry > 0;
        // Neither an accepted handshake nor a frame ends the back-off: a server that answers
        // each feed once and closes it would otherwise be asked about every second. A steady
        // time that does not shrink with the delay does.
        m_steadyTimer.start(m_steadyAfter);
        m_connectedNow = true;
        qCDebug(lcFeed) << "feed" << m_label << "connected";
        emit connected();
        if (afterGap)
            emit reconnected();
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &text) {
        if (socket != m_socket)
            return;
        emit textReceived(text);
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { handleEnd(socket); });
    connect(socket,
            qOverload<QAbstractSocket::SocketError>(&QWebSocket::error),
            this,
            [this, socket](QAbstractSocket::SocketError) { handleEnd(socket); });
}

void FeedSocket::discardSocket()
{
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    // Not deleted at once: this may run inside one of the socket's own signals.
    m_socket->setParent(nullptr);
    m_socket->deleteLater();
    m_socket = nullptr;
    m_connectedNow = false;
    m_handshakeTimer.stop();
    m_steadyTimer.stop();
}

void FeedSocket::handleEnd(QWebSocket *socket)
{
    if (socket != m_socket || m_stopped)
        return;
    const bool wasConnected = m_connectedNow;
    discardSocket();
    ++m_retry;
    const std::chrono::milliseconds delay = m_retryDelay(m_retry);
    qCInfo(lcFeed) << "feed" << m_label << (wasConnected ? "dropped" : "could not connect")
                   << "; retry" << m_retry << "in" << delay.count() << "ms";
    m_retryTimer.start(delay);
    if (wasConnected)
        emit dropped();
}

void FeedSocket::stop(const char *reason)
{
    m_stopped = true;
    ++m_generation;
    m_retryTimer.stop();
    discardSocket();
    qCInfo(lcFeed) << "feed" << m_label << "stopped:" << reason;
}

} // namespace pelorin::global
