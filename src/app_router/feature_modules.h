#pragma once

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::app {

/// Registers each feature module's hooks in the order their steps run (boards, then chat) and
/// creates the session, so a refused token reaches it from the first request on.
void installFeatureModules(platform::ProviderContainer &container);

} // namespace pelorin::app
