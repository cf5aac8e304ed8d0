#pragma once

#include "global/models/notification_model.h"
#include "global/services/api_client.h"
#include "platform/state/provider.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {

/// The backend's notification endpoints, on the plain road: a refused token does not sign the
/// user out here, the status test reports it.
class NotificationService
{
public:
    NotificationService(QString baseUrl, platform::ProviderContainer &container);

    QString baseUrl() const { return m_api.baseUrl(); }

    /// The current Corvale's notifications in the backend's order. Throws "Token not found",
    /// "fetchNotifications failed: <status>", or a JSON error for a malformed list.
    QCoro::Task<QList<NotificationModel>> fetchNotifications();
    /// Marks one notification read. Throws "markRead failed: <status>".
    QCoro::Task<void> markRead(QString id);
    /// Marks every notification read. Throws "markAllRead failed: <status>".
    QCoro::Task<void> markAllRead();

private:
    ApiClient m_api;
};

/// The one notification service.
extern const platform::Provider<std::shared_ptr<NotificationService>> notificationServiceProvider;

} // namespace pelorin::global
