/*
 * Loads rooms a page at a time into a RoomsState, starting with the first page on construction.
 * loadInitial replaces the held rooms and loadMore appends to them; both report progress and
 * failure through the same state.
 */
#include "rooms_notifier.h"

#include "global/utils/app_exception.h"
#include "meetings/services/meeting_service.h"

#include <QPointer>

namespace pelorin::meetings {

RoomsNotifier::RoomsNotifier(platform::Ref ref, std::shared_ptr<MeetingService> service)
    : Notifier(std::move(ref), RoomsState{})
    , m_service(std::move(service))
{
    loadInitial();
}

QCoro::Task<void> RoomsNotifier::loadInitial()
{
    // The notifier may be destroyed during the request, so self is tested after it, while the
    // local service pointer keeps the service alive.
    QPointer<RoomsNotifier> self(this);
    std::shared_ptr<MeetingService> service = m_service;
    setState(state().copyWith({.isLoading = true, .clearError = true}));
    try {
        QList<MeetingRoom> page = co_await service->fetchRoomsPage(0);
        if (!self)
            co_return;
        // Computed before page is moved from. A full page counts as more remaining, so an exactly
        // full last page costs one further, empty request.
        const bool hasMore = page.size() == pageSize;
        setState(
            state().copyWith({.items = std::move(page), .isLoading = false, .hasMore = hasMore}));
    } catch (...) {
        const QString text = global::currentShownFailureText();
        if (self)
            setState(state().copyWith({.isLoading = false, .error = text}));
    }
}

QCoro::Task<void> RoomsNotifier::loadMore()
{
    if (state().isLoading || !state().hasMore)
        co_return;
    QPointer<RoomsNotifier> self(this);
    std::shared_ptr<MeetingService> service = m_service;
    // With 5 rooms held, the next page starts at offset 5; a failed load keeps rooms and hasMore,
    // so calling again retries the same offset.
    const int offset = int(state().rooms.size());
    setState(state().copyWith({.isLoading = true, .clearError = true}));
    try {
        const QList<MeetingRoom> page = co_await service->fetchRoomsPage(offset);
        if (!self)
            co_return;
        // Added to the rooms held when the reply arrives.
        QList<MeetingRoom> rooms = state().rooms + page;
        setState(state().copyWith(
            {.items = std::move(rooms), .isLoading = false, .hasMore = page.size() == pageSize}));
    } catch (...) {
        const QString text = global::currentShownFailureText();
        if (self)
            setState(state().copyWith({.isLoading = false, .error = text}));
    }
}

} // namespace pelorin::meetings
