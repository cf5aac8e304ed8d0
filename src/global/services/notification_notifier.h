#pragma once

#include "global/models/notification_state.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace pelorin::global {

class NotificationService;

/// The notification list of the current Corvale with its filter. Starts loading when created;
/// reloads only when asked to.
class NotificationNotifier : public platform::Notifier<NotificationState>
{
    Q_OBJECT

public:
    /// Takes the service from notificationServiceProvider and starts the first load.
    explicit NotificationNotifier(platform::Ref ref);

    /// Loads the list again. A failure keeps the old items and puts its text into error;
    /// never throws. Only the newest of overlapping loads writes its outcome.
    QCoro::Task<void> load();
    /// Marks the notification read on the backend, then every item with its id here. Throws
    /// the service's failure with the state unchanged.
    QCoro::Task<void> markRead(NotificationModel notification);
    /// Marks all read on the backend, then every item here. Throws the service's failure with
    /// the state unchanged.
    QCoro::Task<void> markAllRead();
    /// Chooses which items filteredItems gives.
    void applyFilter(NotificationFilter filter);

private:
    std::shared_ptr<NotificationService> m_service;
    int m_loadCount = 0;
};

/// The notification state; made by the bell's first use and kept for the run.
extern const platform::NotifierProvider<NotificationNotifier> notificationProvider;

} // namespace pelorin::global
