/*
 * Turns a request description into an HTTP exchange and its reply into a checked, decoded value.
 * The static builders of ApiRequest fill in the method, path and body, and the chained modifiers
 * adjust that description before a client call takes it over. The decoding calls run through
 * expect, and expect through send: send gathers headers, address and client, expect tests the
 * status, and decoding happens only on an accepted reply. The client keeps just the base address
 * and a reference to the container, so the container must outlive it.
 */
#include "api_client.h"

#include "global/services/auth_headers.h"
#include "global/services/http_client.h"
#include "global/services/reply_message.h"
#include "global/services/reply_objects.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "platform/json/json_error.h"
#include "platform/json/json_read.h"
#include "platform/state/provider_container.h"

namespace pelorin::global {

Failure::Failure(Kind kind, QString text)
    : m_kind(kind)
    , m_text(std::move(text))
{}

Failure Failure::withBody(QString prefix)
{
    return Failure(Kind::Body, std::move(prefix));
}

Failure Failure::withMessage(QString prefix)
{
    return Failure(Kind::Message, std::move(prefix));
}

Failure Failure::withStatus(QString prefix)
{
    return Failure(Kind::Status, std::move(prefix));
}

Failure Failure::fixed(QString text)
{
    return Failure(Kind::Fixed, std::move(text));
}

// A default Failure has Kind::Body and an empty prefix, so it gives the reply's text alone. Fixed
// leaves the switch for the last return, which does not look at the reply.
QString Failure::text(const HttpReply &reply) const
{
    switch (m_kind) {
    case Kind::Body:
        return m_text + reply.text();
    case Kind::Message:
        return m_text + errorMessage(reply.body).value_or(reply.text());
    case Kind::Status:
        return m_text + QString::number(reply.statusCode);
    case Kind::Fixed:
        break;
    }
    return m_text;
}

ApiRequest ApiRequest::get(QStringList segments, platform::Url::QueryItems query)
{
    ApiRequest request;
    request.segments = std::move(segments);
    request.query = std::move(query);
    return request;
}

ApiRequest ApiRequest::post(QStringList segments, std::optional<QByteArray> body)
{
    ApiRequest request;
    request.method = "POST";
    request.segments = std::move(segments);
    request.body = std::move(body);
    return request;
}

ApiRequest ApiRequest::patch(QStringList segments, QByteArray body)
{
    ApiRequest request;
    request.method = "PATCH";
    request.segments = std::move(segments);
    request.body = std::move(body);
    return request;
}

ApiRequest ApiRequest::remove(QStringList segments)
{
    ApiRequest request;
    request.method = "DELETE";
    request.segments = std::move(segments);
    return request;
}

// Changes the temporary in place and moves it on, so a chain after get or post carries one request
// through without copying its lists. A named request needs std::move and is left moved-from.
ApiRequest ApiRequest::expecting(QList<int> statuses, Failure onFailure) &&
{
    accepted = std::move(statuses);
    failure = std::move(onFailure);
    return std::move(*this);
}

ApiRequest ApiRequest::plain() &&
{
    road = Road::Plain;
    return std::move(*this);
}

ApiRequest ApiRequest::contentOnly() &&
{
    headers = Headers::ContentOnly;
    return std::move(*this);
}

ApiRequest ApiRequest::withDeadline() &&
{
    wholeDeadline = true;
    return std::move(*this);
}

ApiClient::ApiClient(QString baseUrl, platform::ProviderContainer &container)
    : m_baseUrl(std::move(baseUrl))
    , m_container(container)
{}

QUrl ApiClient::addressOf(const ApiRequest &request) const
{
    // A whole address wins: the base address, segments, query and their styles are then not
    // consulted.
    if (request.address)
        return *request.address;
    return platform::Url::toUrl(platform::Url::join(
        m_baseUrl, request.segments, request.query, request.pathEnd, request.queryStyle));
}

// Takes the request by value so the coroutine owns it while suspended; a reference to a caller's
// temporary could dangle after the first co_await.
QCoro::Task<HttpReply> ApiClient::send(ApiRequest request)
{
    HttpHeaders headers;
    switch (request.headers) {
    case ApiRequest::Headers::Auth:
        headers = co_await getAuthHeaders(m_container);
        break;
    case ApiRequest::Headers::ContentOnly:
        headers = contentHeaders();
        break;
    case ApiRequest::Headers::Custom:
        break;
    }
    headers += request.extraHeaders;

    const QUrl url = addressOf(request);
    auto client = m_container.read(
        request.road == ApiRequest::Road::Shared ? httpClientProvider : plainHttpClientProvider);
    const auto deadline =
        request.wholeDeadline ? HttpClient::Deadline::Whole : HttpClient::Deadline::None;
    HttpReply reply;
    // Parts are tested before the body rules below, so a multipart request returns here and its
    // body field is not read.
    if (request.parts) {
        reply =
            co_await client->sendMultipart(request.method, url, headers, *request.parts, deadline);
        co_return reply;
    }
    // GET and DELETE go without a body; POST and PATCH always with one, empty when none is set.
    std::optional<QByteArray> body = request.body;
    if (request.method == "GET" || request.method == "DELETE")
        body.reset();
    else if (request.method == "POST" || request.method == "PATCH")
        body = request.body.value_or(QByteArray());
    reply = co_await client->send(request.method, url, headers, body, deadline);
    co_return reply;
}

QCoro::Task<HttpReply> ApiClient::expect(ApiRequest request)
{
    // Copied out first because send takes the request by move, and both are needed once the reply
    // is there.
    const QList<int> accepted = request.accepted;
    const Failure failure = request.failure;
    HttpReply reply = co_await send(std::move(request));
    // With accepted {200, 201} a 204 throws; an empty list refuses every status.
    if (!accepted.contains(reply.statusCode))
        throw AppException(failure.text(reply));
    co_return reply;
}

QCoro::Task<QJsonObject> ApiClient::object(ApiRequest request)
{
    const HttpReply reply = co_await expect(std::move(request));
    co_return platform::readObject(reply.body);
}

QCoro::Task<QJsonArray> ApiClient::array(ApiRequest request)
{
    const HttpReply reply = co_await expect(std::move(request));
    co_return platform::readArray(reply.body);
}

QCoro::Task<QList<QJsonObject>> ApiClient::objects(ApiRequest request)
{
    const HttpReply reply = co_await expect(std::move(request));
    co_return replyObjects(reply.body);
}

QCoro::Task<void> ApiClient::noContent(ApiRequest request)
{
    // The reply's body is dropped unread. A 204 passes only when the request lists it, since the
    // default accepts 200 alone.
    co_await expect(std::move(request));
}

// Has no co_await, yet as a coroutine it keeps a throw in its task, so the caller meets it on
// awaiting.
QCoro::Task<QString> ApiClient::requireCorvaleId()
{
    // The token check of the headers, without reading the store key a second time; the
    // request itself builds the headers.
    if (!storedToken(m_container))
        throw AppException(QStringLiteral("Token not found"));
    const QString id = currentCorvaleId();
    if (id.isEmpty())
        throw AppException(QStringLiteral("Corvale ID not found"));
    co_return id;
}

QString ApiClient::currentCorvaleId() const
{
    return currentWorkspaceId(m_container);
}

} // namespace pelorin::global
