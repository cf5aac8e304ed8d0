#include "chat_module.h"

#include "convo/services/chat_feeds.h"
#include "convo/services/chat_providers.h"
#include "platform/state/provider_container.h"

namespace pelorin::convo {

global::ModuleHooks chatModuleHooks()
{
    global::ModuleHooks hooks;
    hooks.name = QStringLiteral("chat");
    hooks.corvaleSwitched = [](platform::ProviderContainer &container) {
        container.invalidate(getTeamsProvider);
    };
    // The first choice after sign-in too: a page shown before it asked without a Corvale.
    hooks.corvaleChosen = hooks.corvaleSwitched;
    hooks.refreshed = hooks.corvaleSwitched;
    hooks.signedOut = [](platform::ProviderContainer &container) {
        // The feeds first, so that nothing pushed for the old user lands in a fresh holder.
        if (container.exists(chatFeedsProvider))
            container.read(chatFeedsProvider)->closeAll();
        container.invalidate(getTeamsProvider);
        container.invalidate(messagesProvider);
        container.invalidate(pendingSendsProvider);
        container.invalidate(attachmentsProvider);
        container.invalidate(chatEventsProvider);
        container.invalidate(chatUpdatesProvider);
        container.invalidate(currentUserIdProvider);
        container.invalidate(currentChatProvider);
        container.invalidate(pinnedMessagesProvider);
        container.invalidate(channelMembersProvider);
        container.invalidate(huddleHistoryProvider);
    };
    return hooks;
}

} // namespace pelorin::convo
