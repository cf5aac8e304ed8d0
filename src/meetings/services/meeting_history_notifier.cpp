/*
 * Loads the history page by page and starts over when the Corvale id changes. m_offset counts the
 * entries received, m_inFlight describes the running request, and m_generation, raised by reload,
 * tells fetchPage that its page is outdated.
 */
#include "meeting_history_notifier.h"

#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "global/utils/signal_waiter.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/services/meeting_service.h"
#include "platform/boxes/box.h"

#include <QPointer>

namespace pelorin::meetings {

MeetingHistoryNotifier::MeetingHistoryNotifier(platform::Ref ref)
    : Notifier(std::move(ref), MeetingHistoryState{})
{
    QPointer<MeetingHistoryNotifier> self(this);
    this->ref().listen(corvaleIdProvider, [self](const QString &previous, const QString &next) {
        if (self && previous != next)
            self->reload();
    });
    fetchPage();
}

std::optional<QString> MeetingHistoryNotifier::storedCorvaleId() const
{
    const QJsonValue value =
        global::settingsBox(ref().container()).value(global::SettingsKeys::currentWorkspaceId);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

QCoro::Task<void> MeetingHistoryNotifier::fetchPage()
{
    if (state().isLoading || !state().hasMore)
        co_return;
    // The notifier may be destroyed during the await, so the guard is tested before any member is
    // touched again.
    QPointer<MeetingHistoryNotifier> self(this);
    const quint64 generation = m_generation;
    setState(state().copyWith({.isLoading = true, .clearError = true}));
    m_inFlight = InFlight{m_offset, storedCorvaleId()};
    std::optional<QList<MeetingHistoryModel>> page;
    QString failure;
    try {
        std::shared_ptr<MeetingService> service = ref().read(meetingServiceProvider);
        page = co_await service->fetchMyMeetingHistory(m_offset);
    } catch (...) {
        failure = global::currentShownFailureText();
    }
    // Released meanwhile: nothing is left to change.
    if (!self)
        co_return;
    m_inFlight.reset();
    // The reload has already emptied the list and reset the offset, so the outdated page or its
    // error must not reach them.
    if (generation != m_generation) {
        setState(state().copyWith({.isLoading = false}));
        emit pageSettled();
        co_return;
    }
    if (page) {
        m_offset += int(page->size());
        // A page of 20 may have a successor, one of 7 is the last; a history of exactly 40 costs a
        // third, empty request.
        const bool hasMore = page->size() == pageSize;
        setState(state().copyWith({.items = state().meetings + *page, .hasMore = hasMore}));
    } else {
        setState(state().copyWith({.error = failure}));
    }
    // Must precede pageSettled: a waiting reload calls fetchPage, which returns at once while
    // isLoading is set.
    setState(state().copyWith({.isLoading = false}));
    emit pageSettled();
}

QCoro::Task<void> MeetingHistoryNotifier::reload()
{
    QPointer<MeetingHistoryNotifier> self(this);
    m_offset = 0;
    setState(state().copyWith(
        {.items = QList<MeetingHistoryModel>(), .hasMore = true, .clearError = true}));
    if (m_inFlight) {
        // A first page already under way for the same Corvale is what reload wants, so it is
        // awaited and not requested twice.
        const bool sameFirstPage =
            m_inFlight->offset == 0 && m_inFlight->corvaleId == storedCorvaleId();
        if (!sameFirstPage)
            ++m_generation;
        const bool settled =
            co_await global::SignalWaiter(this, &MeetingHistoryNotifier::pageSettled);
        if (!settled || !self || sameFirstPage)
            co_return;
    }
    co_await fetchPage();
}

} // namespace pelorin::meetings
