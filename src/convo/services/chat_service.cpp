#include "chat_service.h"

#include "global/services/api_client.h"
#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_read.h"
#include "platform/state/provider_container.h"
#include "platform/url/url.h"

namespace pelorin::convo {

using global::ApiRequest;
using global::Failure;
using global::HttpReply;

ChatService::ChatService(QString baseUrl, platform::ProviderContainer &container)
    : m_api(std::move(baseUrl), container)
{}

QCoro::Task<QList<Chat>> ChatService::getTeams()
{
    const QString corvaleId = co_await m_api.requireCorvaleId();
    ApiRequest request =
        ApiRequest::get({QStringLiteral("chat"), QStringLiteral("channels")},
                        {{QStringLiteral("corvale_id"), corvaleId}})
            .expecting({200}, Failure::withBody(QStringLiteral("Failed to load teams: ")));
    const QJsonArray channels = co_await m_api.array(std::move(request));
    QList<Chat> chats;
    const QString key = QStringLiteral("channels");
    for (const QJsonValue &channel : channels)
        chats.append(Chat::fromJson(platform::JsonFields::objectElement(channel, key)));
    co_return chats;
}

QCoro::Task<PaginatedMessageResponse> ChatService::getMessagesByUrl(QString url)
{
    if (!url.startsWith(QLatin1String("http")))
        url = m_api.baseUrl() + url;
    ApiRequest request;
    request.address = platform::Url::parse(url);
    // The page's shape is tested, not its status.
    const HttpReply reply = co_await m_api.send(std::move(request));

    using Reader = platform::JsonFields;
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
