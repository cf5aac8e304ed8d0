#pragma once

#include "global/services/http_reply.h"
#include "platform/state/provider.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace pelorin::global {

class AuthInterceptor;

/// Sends requests and hands back replies of any status. Failures without a reply throw
/// HttpException. The shared client carries an interceptor and a limit on the wait for the
/// reply's head; a plain client has neither.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    /// A plain client: no interceptor, no time limit.
    explicit HttpClient(QObject *parent = nullptr);
    /// A client whose replies all pass interceptor, waiting at most headTimeout for each head.
    HttpClient(std::unique_ptr<AuthInterceptor> interceptor,
               std::chrono::milliseconds headTimeout,
               QObject *parent = nullptr);
    ~HttpClient() override;

    /// GET.
    QCoro::Task<HttpReply> get(QUrl url, HttpHeaders headers);
    /// POST; without a body nothing is sent after the head.
    QCoro::Task<HttpReply> post(QUrl url, HttpHeaders headers, std::optional<QByteArray> body = {});
    /// PATCH with a body.
    QCoro::Task<HttpReply> patch(QUrl url, QByteArray body, HttpHeaders headers);
    /// DELETE without a body.
    QCoro::Task<HttpReply> deleteResource(QUrl url, HttpHeaders headers);
    /// A multipart/form-data request; any "Content-Type" in headers is replaced by the form's.
    QCoro::Task<HttpReply>
    sendMultipart(QByteArray method, QUrl url, HttpHeaders headers, QList<MultipartPart> parts);

    /// Any method; without a body nothing is sent after the head.
    QCoro::Task<HttpReply>
    send(QByteArray method, QUrl url, HttpHeaders headers, std::optional<QByteArray> body);

private:
    QCoro::Task<HttpReply> finish(QNetworkReply *reply);

    QNetworkAccessManager *m_network;
    std::unique_ptr<AuthInterceptor> m_interceptor;
    std::optional<std::chrono::milliseconds> m_headTimeout;
};

/// The one shared client of the run: refused-token interceptor, 30 s to each reply's head.
extern const platform::Provider<std::shared_ptr<HttpClient>> httpClientProvider;
/// The plain road: no interceptor, no time limit.
extern const platform::Provider<std::shared_ptr<HttpClient>> plainHttpClientProvider;

/// The URL of base followed by path; path's segments must already be percent-encoded.
QUrl apiUrl(const QString &base, const QString &path);

} // namespace pelorin::global
