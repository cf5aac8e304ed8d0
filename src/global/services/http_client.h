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

/// Sends requests and hands back replies of any status. Failures without a usable reply throw
/// HttpException; a reply whose compressed body Qt cannot decompress throws
/// platform::JsonError, as a body that does not parse. Every client follows redirects only within
/// the request's origin (scheme, host and port), at most maxRedirects times, so a token, a password
/// or a body never reaches another host; it gives up on a transfer that stalls for transferTimeout
/// and on a reply larger than maxReplyBytes (counted as the body arrives, whether or not its length
/// is declared). A request sent with Deadline::Whole also gives up when it has not ended within the
/// deadline, however its bytes trickle in. The shared client also carries an interceptor and a
/// limit on the wait for the reply's head.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxRedirects = 5;
    /// The largest reply body taken; read as it arrives and aborted past it.
    static constexpr qint64 defaultMaxReplyBytes = 32 * 1024 * 1024;
    /// The most the network thread reads ahead of what a request has taken, so a reply that
    /// does not declare its length is held to the cap and one read.
    static constexpr qint64 readAheadBytes = 1024 * 1024;
    /// The longest time without a byte going either way.
    static constexpr std::chrono::milliseconds defaultTransferTimeout{30000};
    /// The longest a request sent with Deadline::Whole may take, upload aside.
    static constexpr std::chrono::milliseconds defaultDeadline{30000};
    /// The slowest upload a request with a deadline is given time for, in bytes a second.
    static constexpr qint64 minUploadRate = 64 * 1024;

    /// Whether a request must end within the client's deadline as a whole (a sign-in, a message
    /// sent), or only keep moving.
    enum class Deadline { None, Whole };

    /// A plain client: no interceptor, no head time limit.
    explicit HttpClient(QObject *parent = nullptr);
    /// A client whose replies all pass interceptor, waiting at most headTimeout for each head.
    HttpClient(std::unique_ptr<AuthInterceptor> interceptor,
               std::chrono::milliseconds headTimeout,
               QObject *parent = nullptr);
    ~HttpClient() override;

    /// Replaces the stall limit (tests use short ones).
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }
    /// Replaces the size cap (tests use small ones).
    void setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = bytes; }
    /// Replaces the whole-request deadline (tests use short ones).
    void setDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }
    /// Cuts every running request of every live client, and those their ends start, each
    /// request's coroutine resuming on its failure path at once. The program calls it as it
    /// quits, after the window and before the holder container go, so those paths meet all they
    /// hold still alive; whatever still runs as the application object goes is cut then.
    static void endRunningRequests();

    /// Sends through network from now on, which the client takes (tests script replies in it).
    void replaceNetwork(QNetworkAccessManager *network);
    /// The most reply bytes one request of this client has held at once: its body taken so far
    /// and what was waiting to be taken.
    qint64 largestHeldBytes() const { return m_largestHeldBytes; }

    /// GET.
    QCoro::Task<HttpReply> get(QUrl url, HttpHeaders headers);
    /// POST; without a body nothing is sent after the head.
    QCoro::Task<HttpReply> post(QUrl url, HttpHeaders headers, std::optional<QByteArray> body = {});
    /// PATCH with a body.
    QCoro::Task<HttpReply> patch(QUrl url, QByteArray body, HttpHeaders headers);
    /// DELETE without a body.
    QCoro::Task<HttpReply> deleteResource(QUrl url, HttpHeaders headers);
    /// A multipart/form-data request; any "Content-Type" in headers is replaced by the form's.
    QCoro::Task<HttpReply> sendMultipart(QByteArray method,
                                         QUrl url,
                                         HttpHeaders headers,
                                         QList<MultipartPart> parts,
                                         Deadline deadline = Deadline::None);

    /// Any method; without a body nothing is sent after the head.
    QCoro::Task<HttpReply> send(QByteArray method,
                                QUrl url,
                                HttpHeaders headers,
                                std::optional<QByteArray> body,
                                Deadline deadline = Deadline::None);

private:
    /// Counts the client among the live ones; the first one also has the requests still running
    /// cut as the application object goes.
    void track();
    void prepare(QNetworkRequest &request, const HttpHeaders &headers) const;
    /// The time a request with a deadline has: the deadline, and the upload at the slowest rate.
    std::chrono::milliseconds deadlineFor(qint64 uploadBytes) const;
    QCoro::Task<HttpReply> finish(QNetworkReply *reply,
                                  std::optional<std::chrono::milliseconds> deadline);

    QNetworkAccessManager *m_network;
    std::unique_ptr<AuthInterceptor> m_interceptor;
    std::optional<std::chrono::milliseconds> m_headTimeout;
    std::chrono::milliseconds m_transferTimeout = defaultTransferTimeout;
    qint64 m_maxReplyBytes = defaultMaxReplyBytes;
    std::chrono::milliseconds m_deadline = defaultDeadline;
    qint64 m_largestHeldBytes = 0;
};

/// The one shared client of the run: refused-token interceptor, 30 s to each reply's head.
extern const platform::Provider<std::shared_ptr<HttpClient>> httpClientProvider;
/// The plain road: no interceptor, no head time limit (the stall limit and size cap hold).
extern const platform::Provider<std::shared_ptr<HttpClient>> plainHttpClientProvider;

/// The URL of base followed by path; path's segments must already be percent-encoded.
QUrl apiUrl(const QString &base, const QString &path);

} // namespace pelorin::global
