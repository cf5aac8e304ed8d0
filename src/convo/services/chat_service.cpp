#include "chat_service.h"

#include "convo/models/chat_json_reader.h"
#include "global/services/auth_headers.h"
#include "global/services/http_client.h"
#include "global/utils/app_exception.h"
#include "platform/json/json_error.h"
#include "platform/json/json_read.h"
#include "platform/state/provider_container.h"
#include "platform/url/url.h"

namespace pelorin::convo {

using global::AppException;
using global::HttpReply;

ChatService::ChatService(QString baseUrl, platform::ProviderContainer &container)
    : m_baseUrl(std::move(baseUrl))
    , m_container(container)
{}

QCoro::Task<QList<Chat>> ChatService::getTeams()
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    const QString corvaleId = global::currentWorkspaceId(m_container);
    if (corvaleId.isEmpty())
        throw AppException(QStringLiteral("Corvale ID not found"));
    const QStringList segments{QStringLiteral("chat"), QStringLiteral("channels")};
    const platform::Url::QueryItems query{{QStringLiteral("corvale_id"), corvaleId}};
    const QUrl url = platform::Url::toUrl(platform::Url::join(m_baseUrl, segments, query));
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->get(url, headers);
    if (reply.statusCode != 200)
        throw AppException(QStringLiteral("Failed to load teams: ") + reply.text());
    QList<Chat> chats;
    const QString key = QStringLiteral("channels");
    for (const QJsonValue &channel : platform::readArray(reply.body))
        chats.append(Chat::fromJson(ChatJsonReader::objectElement(channel, key)));
    co_return chats;
}

QCoro::Task<PaginatedMessageResponse> ChatService::getMessagesByUrl(QString url)
{
    const auto headers = co_await global::getAuthHeaders(m_container);
    if (!url.startsWith(QLatin1String("http")))
        url = m_baseUrl + url;
    auto client = m_container.read(global::httpClientProvider);
    const HttpReply reply = co_await client->get(platform::Url::parse(url), headers);

    using Reader = ChatJsonReader;
    const QJsonObject page = platform::readObject(reply.body);
    const QString resultsKey = QStringLiteral("results");
    if (!page.value(resultsKey).isArray())
        throw platform::JsonError(QStringLiteral("\"results\" is not a list"));
    // Read only to check the page's shape.
    Reader::optionalText(page, QStringLiteral("previous"));
    Reader::requiredInteger(page, QStringLiteral("count"));

    PaginatedMessageResponse response;
    for (const QJsonValue &message : page.value(resultsKey).toArray())
        response.results.append(Message::fromJson(Reader::objectElement(message, resultsKey)));
    response.next = Reader::optionalText(page, QStringLiteral("next"));
    co_return response;
}

} // namespace pelorin::convo
