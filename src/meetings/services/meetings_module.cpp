#include "meetings_module.h"

#include "meetings/services/meeting_notifier.h"
#include "meetings/services/meeting_providers.h"
#include "platform/state/provider_container.h"

namespace pelorin::meetings {

namespace {

void reloadLists(platform::ProviderContainer &container)
{
    container.invalidate(roomsProvider);
    container.invalidate(schedulesByRoomProvider);
    container.invalidate(upcomingMeetingsProvider);
    // Reading the released history makes it and starts its first page; reload keeps that page
    // when it is already the current Corvale's.
    QCoro::Task<void> reload = container.notifier(meetingHistoryProvider).reload();
    Q_UNUSED(reload);
}

// The first Corvale chosen after sign-in: only what a page already asked for loads again, so a
// sign-in that never opens the Meet tab sends none of its requests.
void reloadAskedLists(platform::ProviderContainer &container)
{
    container.invalidate(roomsProvider);
    container.invalidate(schedulesByRoomProvider);
    container.invalidate(upcomingMeetingsProvider);
    if (container.exists(meetingHistoryProvider)) {
        QCoro::Task<void> reload = container.notifier(meetingHistoryProvider).reload();
        Q_UNUSED(reload);
    }
}

void signedOut(platform::ProviderContainer &container)
{
    if (container.exists(meetingProvider))
        container.notifier(meetingProvider).end();
    container.invalidate(corvaleIdProvider);
    container.invalidate(roomMembershipProvider);
    container.invalidate(roomMembersProvider);
    container.invalidate(roomsProvider);
    container.invalidate(schedulesByRoomProvider);
    container.invalidate(upcomingMeetingsProvider);
    container.invalidate(meetingHistoryProvider);
    container.invalidate(meetingAnalyticsProvider);
    container.invalidate(participantListProvider);
    container.invalidate(recordingListProvider);
}

} // namespace

global::ModuleHooks meetingsModuleHooks()
{
    global::ModuleHooks hooks;
    hooks.name = QStringLiteral("meetings");
    hooks.corvaleSwitched = &reloadLists;
    // The first choice after sign-in too: the Meet tab may have asked before any was stored.
    hooks.corvaleChosen = &reloadAskedLists;
    hooks.signedOut = &signedOut;
    return hooks;
}

global::ModuleHooks meetingsRefreshHooks()
{
    global::ModuleHooks hooks;
    hooks.name = QStringLiteral("meetings-refresh");
    hooks.refreshed = &reloadLists;
    return hooks;
}

} // namespace pelorin::meetings
