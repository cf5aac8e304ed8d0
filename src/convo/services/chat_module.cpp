#include "chat_module.h"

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
    hooks.refreshed = hooks.corvaleSwitched;
    hooks.signedOut = [](platform::ProviderContainer &container) {
        container.invalidate(getTeamsProvider);
        container.invalidate(messagesProvider);
    };
    return hooks;
}

} // namespace pelorin::convo
