#include "notification_service.h"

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

const QString notificationsPath = QStringLiteral("/notification/notifications/");

AppException statusFailure(const QString &operation, int statusCode)
{
    return AppException(operation + QStringLiteral(" failed: ") + QString::number(statusCode));
}

} // namespace

NotificationService::NotificationService(QString baseUrl, platform::ProviderContainer &container)
    : m_baseUrl(std::move(baseUrl))
    , m_container(container)
{}

QCoro::Task<QList<NotificationModel>> NotificationService::fetchNotifications()
{
    const HttpHeaders headers = co_await getAuthHeaders(m_container);
    QString path = notificationsPath;
    // Without a stored Corvale the list is asked for without any query key.
    const QJsonValue corvale = settingsBox(m_container).value(SettingsKeys::currentWorkspaceId);
    if (!corvale.isUndefined() && !corvale.isNull()) {
        path += QStringLiteral("?corvale=")
                + platform::Url::encodeQueryValue(platform::textOfValue(corvale));
    }
    auto client = m_container.read(plainHttpClientProvider);
    const HttpReply reply = co_await client->get(apiUrl(m_baseUrl, path), headers);
    if (reply.statusCode != 200)
        throw statusFailure(QStringLiteral("fetchNotifications"), reply.statusCode);
    const QJsonArray list = platform::readArray(reply.body);
    QList<NotificationModel> notifications;
    notifications.reserve(list.size());
    for (const QJsonValue &entry : list) {
        if (!entry.isObject())
            throw platform::JsonError(QStringLiteral("Notification entry is not an object"));
        notifications.append(NotificationModel::fromJson(entry.toObject()));
    }
    co_return notifications;
}

QCoro::Task<void> NotificationService::markRead(QString id)
{
    const QString path =
        notificationsPath + platform::Url::encodeSegment(id) + QStringLiteral("/mark_read/");
    const QString operation = QStringLiteral("markRead");
    co_await post(path, operation);
}

QCoro::Task<void> NotificationService::markAllRead()
{
    const QString path = notificationsPath + QStringLiteral("mark_all_read/");
    const QString operation = QStringLiteral("markAllRead");
    co_await post(path, operation);
}

QCoro::Task<void> NotificationService::post(QString path, QString operation)
{
    const HttpHeaders headers = co_await getAuthHeaders(m_container);
    auto client = m_container.read(plainHttpClientProvider);
    const HttpReply reply = co_await client->post(apiUrl(m_baseUrl, path), headers);
    if (reply.statusCode != 200)
        throw statusFailure(operation, reply.statusCode);
}

const platform::Provider<std::shared_ptr<NotificationService>> notificationServiceProvider{
    QStringLiteral("notificationService"), [](platform::Ref &ref) {
        const platform::EnvFile *env = ref.read(envProvider);
        return std::make_shared<NotificationService>(ApiConfig::baseUrl(*env), ref.container());
    }};

} // namespace pelorin::global
