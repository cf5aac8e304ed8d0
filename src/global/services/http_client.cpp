#include "http_client.h"

#include "global/services/auth_interceptor.h"
#include "global/services/http_exception.h"
#include "global/services/reply_end.h"
#include "global/services/reply_watch.h"
#include "global/utils/log_categories.h"
#include "platform/json/json_error.h"
#include "platform/state/ref.h"
#include "platform/url/url.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace pelorin::global {

namespace {

void applyHeaders(QNetworkRequest &request, const HttpHeaders &headers)
{
    for (const auto &[name, value] : headers) {
        // Qt drops a header whose value is a null array; an empty value must still be sent.
        const QByteArray bytes = value.toUtf8();
        request.setRawHeader(name.toUtf8(), bytes.isNull() ? QByteArray("", 0) : bytes);
    }
}

// The clients alive, on the interface thread.
QSet<HttpClient *> &liveClients()
{
    static QSet<HttpClient *> clients;
    return clients;
}

} // namespace

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    track();
}

HttpClient::HttpClient(std::unique_ptr<AuthInterceptor> interceptor,
                       std::chrono::milliseconds headTimeout,
                       QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_interceptor(std::move(interceptor))
    , m_headTimeout(headTimeout)
{
    track();
}

HttpClient::~HttpClient()
{
    liveClients().remove(this);
}

void HttpClient::replaceNetwork(QNetworkAccessManager *network)
{
    delete m_network;
    m_network = network;
    m_network->setParent(this);
}

void HttpClient::track()
{
    static bool cutAtEnd = false;
    if (!cutAtEnd) {
        cutAtEnd = true;
        qAddPostRoutine([] {
            cutAtEnd = false;
            endRunningRequests();
        });
    }
    liveClients().insert(this);
}

void HttpClient::endRunningRequests()
{
    // A request still running keeps its coroutine, and the coroutine its client, alive: cut, and
    // its queued end delivered now, the request ends its coroutine, the client goes, and its
    // manager stops its network thread while the application object still stands. A thread left
    // running past it can deliver an event to an application that is no longer there. Ending one
    // request may end its client and the client's other requests, so each is looked at through
    // a guard; a failure path may start another request, so the rounds go on while any runs.
    constexpr int maxRounds = 8;
    for (int round = 0; round < maxRounds; ++round) {
        QList<QPointer<QNetworkReply>> running;
        for (HttpClient *client : std::as_const(liveClients())) {
            for (QNetworkReply *reply : client->m_network->findChildren<QNetworkReply *>()) {
                if (reply->isRunning())
                    running.append(reply);
            }
        }
        if (running.isEmpty())
            return;
        for (const QPointer<QNetworkReply> &reply : std::as_const(running)) {
            if (reply && reply->isRunning()) {
                reply->abort();
                if (reply)
                    QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
            }
        }
    }
}

QCoro::Task<HttpReply> HttpClient::get(QUrl url, HttpHeaders headers)
{
    return send("GET", std::move(url), std::move(headers), std::nullopt);
}

QCoro::Task<HttpReply>
HttpClient::post(QUrl url, HttpHeaders headers, std::optional<QByteArray> body)
{
    return send("POST", std::move(url), std::move(headers), body.value_or(QByteArray()));
}

QCoro::Task<HttpReply> HttpClient::patch(QUrl url, QByteArray body, HttpHeaders headers)
{
    return send("PATCH", std::move(url), std::move(headers), std::move(body));
}

QCoro::Task<HttpReply> HttpClient::deleteResource(QUrl url, HttpHeaders headers)
{
    return send("DELETE", std::move(url), std::move(headers), std::nullopt);
}

QCoro::Task<HttpReply> HttpClient::send(QByteArray method,
                                        QUrl url,
                                        HttpHeaders headers,
                                        std::optional<QByteArray> body,
                                        Deadline deadline)
{
    QNetworkRequest request(url);
    prepare(request, headers);
    QNetworkReply *reply = body ? m_network->sendCustomRequest(request, method, *body)
                                : m_network->sendCustomRequest(request, method);
    std::optional<std::chrono::milliseconds> limit;
    if (deadline == Deadline::Whole)
        limit = deadlineFor(body ? body->size() : 0);
    // Named first: GCC 12 frees temporaries of an awaited co_return expression too early.
    HttpReply result = co_await finish(reply, limit);
    co_return result;
}

std::chrono::milliseconds HttpClient::deadlineFor(qint64 uploadBytes) const
{
    return m_deadline + std::chrono::milliseconds(uploadBytes * 1000 / minUploadRate);
}

void HttpClient::prepare(QNetworkRequest &request, const HttpHeaders &headers) const
{
    applyHeaders(request, headers);
    // Another origin never sees the headers or the body, and the hop past the limit is never
    // asked for: Qt refuses both before sending. A refusal is not made from the reply's
    // redirected() signal: by then Qt has queued the next hop, which would start on the reply
    // after it was aborted, and its network objects would outlive the client.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects);
    if (m_interceptor)
        request = m_interceptor->interceptRequest(request);
}

QCoro::Task<HttpReply> HttpClient::sendMultipart(
    QByteArray method, QUrl url, HttpHeaders headers, QList<MultipartPart> parts, Deadline deadline)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    qint64 uploadBytes = 0;
    for (const MultipartPart &part : std::as_const(parts)) {
        uploadBytes += part.data.size();
        QHttpPart httpPart;
        QString disposition = QStringLiteral("form-data; name=\"%1\"").arg(part.name);
        if (!part.fileName.isEmpty()) {
            disposition += QStringLiteral("; filename=\"%1\"").arg(part.fileName);
            httpPart.setHeader(QNetworkRequest::ContentTypeHeader,
                               part.contentType.isEmpty() ? QByteArray("application/octet-stream")
                                                          : part.contentType);
        }
        httpPart.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        httpPart.setBody(part.data);
        form->append(httpPart);
    }
    headers.removeIf([](const auto &header) {
        return header.first.compare(QStringLiteral("Content-Type"), Qt::CaseInsensitive) == 0;
    });
    QNetworkRequest request(url);
    prepare(request, headers);
    QNetworkReply *reply = m_network->sendCustomRequest(request, method, form);
    form->setParent(reply);
    std::optional<std::chrono::milliseconds> limit;
    if (deadline == Deadline::Whole)
        limit = deadlineFor(uploadBytes);
    // Named first: GCC 12 frees temporaries of an awaited co_return expression too early.
    HttpReply result = co_await finish(reply, limit);
    co_return result;
}

QCoro::Task<HttpReply> HttpClient::finish(QNetworkReply *reply,
                                          std::optional<std::chrono::milliseconds> deadline)
{
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(
        reply, [](QNetworkReply *r) { r->deleteLater(); });
    auto *watch = new ReplyWatch(
        reply, {m_headTimeout, m_transferTimeout, deadline, m_maxReplyBytes, readAheadBytes});
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished();
    // What came after the last arrival, counted like the rest.
    watch->takeRest();
    m_largestHeldBytes = std::max(m_largestHeldBytes, watch->largestHeld());

    switch (watch->cut()) {
    case ReplyWatch::Cut::None:
        break;
    case ReplyWatch::Cut::NoHead:
        throw HttpException(HttpException::Kind::Timeout,
                            QStringLiteral("Request timed out after %1 seconds")
                                .arg(m_headTimeout->count() / 1000));
    case ReplyWatch::Cut::Stalled:
    case ReplyWatch::Cut::Late:
        throw HttpException(HttpException::Kind::Timeout,
                            QStringLiteral("The server did not answer in time"));
    case ReplyWatch::Cut::TooLarge:
        throw HttpException(HttpException::Kind::TooLarge,
                            QStringLiteral("The server's reply is too large (over %1 MB)")
                                .arg(m_maxReplyBytes / (1024 * 1024)));
    }
    // The redirect checks of prepare().
    if (reply->error() == QNetworkReply::InsecureRedirectError)
        throw HttpException(HttpException::Kind::Redirect,
                            QStringLiteral("The server redirected to another address"));
    if (reply->error() == QNetworkReply::TooManyRedirectsError)
        throw HttpException(HttpException::Kind::Redirect,
                            QStringLiteral("The server redirected too many times"));
    const ReplyEnd end = replyEnd(*reply, watch->bodySize());
    if (end == ReplyEnd::Unreadable) {
        // The server answered, but nothing of its body reads: as a body that does not parse,
        // not as a lost connection.
        qCWarning(lcNet) << "Reply body could not be decompressed";
        throw platform::JsonError::notOneValue();
    }
    if (end != ReplyEnd::Whole) {
        // No reply at all, or one that did not arrive whole, whatever its head said: its body is
        // never read. Queries are cut from the text so no address with a token leaks.
        qCWarning(lcNet) << "Request failed:" << reply->error() << "after" << watch->bodySize()
                         << "bytes";
        if (end == ReplyEnd::LostConnection)
            throw HttpException::lostConnection();
        QString message = reply->errorString();
        message.remove(QRegularExpression(QStringLiteral("\\?\\S*")));
        throw HttpException(end == ReplyEnd::NoConnection ? HttpException::Kind::Connection
                                                          : HttpException::Kind::Other,
                            message);
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    HttpReply result{status.toInt(), std::move(*watch).body()};
    if (m_interceptor)
        result = co_await m_interceptor->interceptResponse(std::move(result));
    co_return result;
}

const platform::Provider<std::shared_ptr<HttpClient>> httpClientProvider{
    QStringLiteral("httpClient"), [](platform::Ref &ref) {
        using namespace std::chrono_literals;
        return std::make_shared<HttpClient>(std::make_unique<AuthInterceptor>(ref.container()),
                                            30s);
    }};

const platform::Provider<std::shared_ptr<HttpClient>> plainHttpClientProvider{
    QStringLiteral("plainHttpClient"), [](platform::Ref &) {
        return std::make_shared<HttpClient>();
    }};

QUrl apiUrl(const QString &base, const QString &path)
{
    return platform::Url::toUrl(base + path);
}

} // namespace pelorin::global
