#pragma once

#include "global/services/http_reply.h"
#include "platform/url/url.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {

/// How a refused reply becomes the text of the exception it throws.
class Failure
{
public:
    /// The body alone.
    Failure() = default;
    /// The prefix, then the reply's body ("Failed to fetch tasks: " + body).
    static Failure withBody(QString prefix);
    /// The prefix, then the server's message read from the body where an error stands in it
    /// (errorMessage); the body itself otherwise.
    static Failure withMessage(QString prefix);
    /// The prefix, then the status code ("fetchNotifications failed: " + "404").
    static Failure withStatus(QString prefix);
    /// The text alone, whatever the reply held.
    static Failure fixed(QString text);

    /// The message for a refused reply.
    QString text(const HttpReply &reply) const;

private:
    enum class Kind { Body, Message, Status, Fixed };
    Failure(Kind kind, QString text);

    Kind m_kind = Kind::Body;
    QString m_text;
};

/// One request of this system, described the way its endpoint table reads.
struct ApiRequest
{
    /// Which client carries the request.
    enum class Road {
        /// The shared client: a 401 or 403 reply ends the session; the reply's head must come
        /// within 30 s.
        Shared,
        /// The plain client: no refused-token rule and no limit on the wait for the head; like
        /// the shared one it gives up after 30 s without a byte either way.
        Plain,
    };
    /// Which headers go with it.
    enum class Headers {
        /// Those of getAuthHeaders ("Token not found" when no token is stored).
        Auth,
        /// "Content-Type" alone.
        ContentOnly,
        /// Exactly `extraHeaders`.
        Custom,
    };

    QByteArray method = "GET";
    /// Path segments, each percent-encoded as one segment.
    QStringList segments;
    /// An address given whole (a page link); replaces the segments and the query.
    std::optional<QUrl> address;
    /// Query keys and values in order, form-encoded.
    platform::Url::QueryItems query;
    platform::Url::QueryStyle queryStyle = platform::Url::QueryStyle::Form;
    platform::Url::PathEnd pathEnd = platform::Url::PathEnd::Slash;
    /// A JSON or other body; none sends no body.
    std::optional<QByteArray> body;
    /// Set for a multipart/form-data request; the body is then ignored.
    std::optional<QList<MultipartPart>> parts;
    Road road = Road::Shared;
    Headers headers = Headers::Auth;
    /// Appended after the chosen headers (all of them for Headers::Custom).
    HttpHeaders extraHeaders;
    /// The statuses that count as success for the checking calls.
    QList<int> accepted{200};
    /// The text thrown for any other status.
    Failure failure;
    /// Set when the request must end within the client's deadline as a whole, not only keep
    /// moving (a sign-in, a message sent: the user waits on it).
    bool wholeDeadline = false;

    static ApiRequest get(QStringList segments, platform::Url::QueryItems query = {});
    static ApiRequest post(QStringList segments, std::optional<QByteArray> body = {});
    static ApiRequest patch(QStringList segments, QByteArray body);
    static ApiRequest remove(QStringList segments);

    /// The same request, accepting these statuses and failing with failure otherwise.
    ApiRequest expecting(QList<int> statuses, Failure onFailure) &&;
    /// The same request on the plain client.
    ApiRequest plain() &&;
    /// The same request with only the JSON content type as header.
    ApiRequest contentOnly() &&;
    /// The same request, given up when it has not ended within the client's deadline.
    ApiRequest withDeadline() &&;
};

/// The one way a service talks to the backend: picks the road, builds the headers and the
/// percent-encoded address, sends, tests the status and decodes. Failures throw AppException
/// (or HttpException when no reply came, platform::JsonError for a malformed body).
class ApiClient
{
public:
    ApiClient(QString baseUrl, platform::ProviderContainer &container);

    QString baseUrl() const { return m_baseUrl; }
    platform::ProviderContainer &container() const { return m_container; }

    /// The reply whatever its status.
    QCoro::Task<HttpReply> send(ApiRequest request);
    /// The reply when its status is among the request's accepted ones; else throws the
    /// request's failure text.
    QCoro::Task<HttpReply> expect(ApiRequest request);
    /// The reply's JSON object; throws as expect, or JsonError when the body is no object.
    QCoro::Task<QJsonObject> object(ApiRequest request);
    /// The reply's JSON list; throws as expect, or JsonError when the body is no list.
    QCoro::Task<QJsonArray> array(ApiRequest request);
    /// The reply's list of JSON objects; throws JsonError when an element is no object.
    QCoro::Task<QList<QJsonObject>> objects(ApiRequest request);
    /// Nothing; throws as expect.
    QCoro::Task<void> noContent(ApiRequest request);

    /// The stored current Corvale id after the token check: throws "Token not found" when no
    /// token is stored, then "Corvale ID not found" when no Corvale is, before anything is sent.
    QCoro::Task<QString> requireCorvaleId();
    /// The stored current Corvale id, or the empty text; sends nothing.
    QString currentCorvaleId() const;

    /// The address of the request without sending it.
    QUrl addressOf(const ApiRequest &request) const;

private:
    QString m_baseUrl;
    platform::ProviderContainer &m_container;
};

} // namespace pelorin::global
