#include "feature_modules.h"

#include "board/services/board_module.h"
#include "convo/services/chat_module.h"
#include "core/services/session.h"
#include "global/services/module_hooks.h"
#include "meetings/services/meetings_module.h"
#include "platform/state/provider_container.h"

namespace pelorin::app {

void installFeatureModules(platform::ProviderContainer &container)
{
    auto registry = container.read(global::moduleRegistryProvider);
    registry->add(board::boardModuleHooks());
    // "Data Refresh" reloads the meeting lists before the chat's channels, a Corvale switch
    // after them.
    registry->add(meetings::meetingsRefreshHooks());
    registry->add(convo::chatModuleHooks());
    registry->add(meetings::meetingsModuleHooks());
    container.read(core::sessionProvider);
}

} // namespace pelorin::app
