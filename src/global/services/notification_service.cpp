/*
 * Turns the notification calls into ApiClient requests: a GET for the list and POSTs for marking,
 * each expecting status 200. The list request is narrowed by the id stored in the settings box,
 * which is read anew at each fetch, so a changed id takes effect with the next load. The provider
 * at the end builds the service on the base address from the environment file.
 */
#include "notification_service.h"

#include "global/services/api_client.h"
#include "global/services/api_config.h"
#include "global/services/auth_headers.h"
#include "global/services/http_client.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "platform/boxes/box.h"
#include "platform/json/json_error.h"
#include "platform/json/json_read.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "platform/url/url.h"

namespace pelorin::global {

namespace {

QStringList notificationSegments(const QString &action = {})
{
    QStringList segments{QStringLiteral("notification"), QStringLiteral("notifications")};
    if (!action.isEmpty())
        segments.append(action);
    return segments;
}

// The operation's name heads the failure text: markRead gives "markRead failed: ".
ApiRequest plainPost(QStringList segments, const QString &operation)
{
    return ApiRequest::post(std::move(segments))
        .plain()
        .expecting({200}, Failure::withStatus(operation + QStringLiteral(" failed: ")));
}

} // namespace

NotificationService::NotificationService(QString baseUrl, platform::ProviderContainer &container)
    : m_api(std::move(baseUrl), container)
{}

QCoro::Task<QList<NotificationModel>> NotificationService::fetchNotifications()
{
    // Without a stored Corvale the list is asked for without any query key.
    platform::Url::QueryItems query;
    const QJsonValue corvale =
        settingsBox(m_api.container()).value(SettingsKeys::currentWorkspaceId);
    // Undefined and null both count as no stored id, so neither ends up as text in the query.
    if (!corvale.isUndefined() && !corvale.isNull())
        query.append({QStringLiteral("corvale"), platform::textOfValue(corvale)});
    ApiRequest request =
        ApiRequest::get(notificationSegments(), query)
            .plain()
            .expecting({200}, Failure::withStatus(QStringLiteral("fetchNotifications failed: ")));
    request.queryStyle = platform::Url::QueryStyle::Percent;
    const QJsonArray list = co_await m_api.array(std::move(request));
    QList<NotificationModel> notifications;
    notifications.reserve(list.size());
    for (const QJsonValue &entry : list) {
        // One bad entry fails the whole fetch; NotificationNotifier::load then keeps its old items
        // instead of showing a shortened list.
        if (!entry.isObject())
            throw platform::JsonError(QStringLiteral("Notification entry is not an object"));
        notifications.append(NotificationModel::fromJson(entry.toObject()));
    }
    co_return notifications;
}

QCoro::Task<void> NotificationService::markRead(QString id)
{
    // The id is a segment of its own: id 42 gives notification, notifications, 42, mark_read.
    // notificationSegments adds its action straight after the fixed pair, so it cannot build this
    // path.
    return m_api.noContent(plainPost({QStringLiteral("notification"),
                                      QStringLiteral("notifications"),
                                      id,
                                      QStringLiteral("mark_read")},
                                     QStringLiteral("markRead")));
}

QCoro::Task<void> NotificationService::markAllRead()
{
    return m_api.noContent(plainPost(notificationSegments(QStringLiteral("mark_all_read")),
                                     QStringLiteral("markAllRead")));
}

const platform::Provider<std::shared_ptr<NotificationService>> notificationServiceProvider{
    QStringLiteral("notificationService"), [](platform::Ref &ref) {
        // While envProvider has its default this read throws, so the environment must be fixed
        // before the service is first asked for.
        const platform::EnvFile *env = ref.read(envProvider);
        return std::make_shared<NotificationService>(ApiConfig::baseUrl(*env), ref.container());
    }};

} // namespace pelorin::global
