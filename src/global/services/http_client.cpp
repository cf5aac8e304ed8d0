#include "http_client.h"

#include "global/services/auth_interceptor.h"
#include "global/services/http_exception.h"
#include "global/utils/log_categories.h"
#include "platform/state/ref.h"
#include "platform/url/url.h"

#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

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

bool isConnectionError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

} // namespace

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{}

HttpClient::HttpClient(std::unique_ptr<AuthInterceptor> interceptor,
                       std::chrono::milliseconds headTimeout,
                       QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_interceptor(std::move(interceptor))
    , m_headTimeout(headTimeout)
{}

HttpClient::~HttpClient() = default;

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

QCoro::Task<HttpReply>
HttpClient::send(QByteArray method, QUrl url, HttpHeaders headers, std::optional<QByteArray> body)
{
    QNetworkRequest request(url);
    applyHeaders(request, headers);
    if (m_interceptor)
        request = m_interceptor->interceptRequest(request);
    QNetworkReply *reply = body ? m_network->sendCustomRequest(request, method, *body)
                                : m_network->sendCustomRequest(request, method);
    // Named first: GCC 12 frees temporaries of an awaited co_return expression too early.
    HttpReply result = co_await finish(reply);
    co_return result;
}

QCoro::Task<HttpReply> HttpClient::sendMultipart(QByteArray method,
                                                 QUrl url,
                                                 HttpHeaders headers,
                                                 QList<MultipartPart> parts)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const MultipartPart &part : std::as_const(parts)) {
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
    applyHeaders(request, headers);
    if (m_interceptor)
        request = m_interceptor->interceptRequest(request);
    QNetworkReply *reply = m_network->sendCustomRequest(request, method, form);
    form->setParent(reply);
    // Named first: GCC 12 frees temporaries of an awaited co_return expression too early.
    HttpReply result = co_await finish(reply);
    co_return result;
}

QCoro::Task<HttpReply> HttpClient::finish(QNetworkReply *reply)
{
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(
        reply, [](QNetworkReply *r) { r->deleteLater(); });
    auto timedOut = std::make_shared<bool>(false);
    if (m_headTimeout) {
        auto *timer = new QTimer(reply);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
            *timedOut = true;
            reply->abort();
        });
        // The limit covers the wait for status and headers only, not the body.
        connect(reply, &QNetworkReply::metaDataChanged, timer, &QTimer::stop);
        timer->start(*m_headTimeout);
    }
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished();

    if (*timedOut) {
        throw HttpException(HttpException::Kind::Timeout,
                            QStringLiteral("Request timed out after %1 seconds")
                                .arg(m_headTimeout->count() / 1000));
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        // No reply at all. Queries are cut from the text so no address with a token leaks.
        const auto error = reply->error();
        QString message = reply->errorString();
        message.remove(QRegularExpression(QStringLiteral("\\?\\S*")));
        qCWarning(lcNet) << "Request failed:" << error;
        throw HttpException(isConnectionError(error) ? HttpException::Kind::Connection
                                                     : HttpException::Kind::Other,
                            message);
    }
    HttpReply result{status.toInt(), reply->readAll()};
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
