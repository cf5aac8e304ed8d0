/*
 * Keeps the notification state in step with the backend. Marking awaits the service first and
 * changes the items only after it succeeded, while loading updates the state once at its start and
 * again with its result or failure text. The notifier may be destroyed during a wait, so each
 * coroutine holds its own shared_ptr to the service and a QPointer to itself, which it tests
 * before touching the state again.
 */
#include "notification_notifier.h"

#include "global/services/notification_service.h"
#include "global/utils/app_exception.h"
#include "platform/state/ref.h"

#include <QPointer>

namespace pelorin::global {

NotificationNotifier::NotificationNotifier(platform::Ref ref)
    : Notifier(ref, NotificationState())
    , m_service(ref.read(notificationServiceProvider))
{
    // QCoro tasks start at the call and run on when dropped, so load already uses m_service and
    // writes the state before the constructor ends.
    load();
}

QCoro::Task<void> NotificationNotifier::load()
{
    QPointer<NotificationNotifier> self(this);
    // Of two overlapping loads the first holds 1 and the second 2; when the first resumes it finds
    // m_loadCount at 2 and leaves without writing, whichever reply came first.
    const int loadNumber = ++m_loadCount;
    std::shared_ptr<NotificationService> service = m_service;
    updateState([](const NotificationState &state) {
        return state.copyWith(std::nullopt, std::nullopt, true, std::nullopt, true);
    });
    QString failure;
    try {
        QList<NotificationModel> items = co_await service->fetchNotifications();
        if (!self || loadNumber != self->m_loadCount)
            co_return;
        self->updateState([&items](const NotificationState &state) {
            return state.copyWith(std::move(items), std::nullopt, false);
        });
        co_return;
    } catch (...) {
        failure = currentExceptionText();
    }
    if (!self || loadNumber != self->m_loadCount)
        co_return;
    self->updateState([&failure](const NotificationState &state) {
        return state.copyWith(std::nullopt, std::nullopt, false, failure);
    });
}

QCoro::Task<void> NotificationNotifier::markRead(NotificationModel notification)
{
    QPointer<NotificationNotifier> self(this);
    std::shared_ptr<NotificationService> service = m_service;
    co_await service->markRead(notification.id);
    if (!self)
        co_return;
    self->updateState([&notification](const NotificationState &state) {
        // Copied from the state as it is after the wait, so the items of a load that ended
        // meanwhile are kept.
        QList<NotificationModel> items = state.items;
        for (NotificationModel &item : items) {
            if (item.id == notification.id)
                item = item.copyWith(true);
        }
        return state.copyWith(std::move(items));
    });
}

QCoro::Task<void> NotificationNotifier::markAllRead()
{
    QPointer<NotificationNotifier> self(this);
    std::shared_ptr<NotificationService> service = m_service;
    co_await service->markAllRead();
    if (!self)
        co_return;
    self->updateState([](const NotificationState &state) {
        QList<NotificationModel> items = state.items;
        for (NotificationModel &item : items)
            item = item.copyWith(true);
        return state.copyWith(std::move(items));
    });
}

void NotificationNotifier::applyFilter(NotificationFilter filter)
{
    updateState(
        [filter](const NotificationState &state) { return state.copyWith(std::nullopt, filter); });
}

const platform::NotifierProvider<NotificationNotifier> notificationProvider{
    QStringLiteral("notification")};

} // namespace pelorin::global
