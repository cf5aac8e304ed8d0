#include "corvale_switch.h"

#include "core/services/corvale_service.h"
#include "global/services/module_hooks.h"
#include "platform/state/provider_container.h"

namespace pelorin::shell {

using namespace pelorin::global;

void CorvaleSwitch::switchTo(platform::ProviderContainer &container, const QString &id)
{
    // The header builder and every list read the stored id, so it is written before any reload.
    core::makeCorvaleCurrent(container, id);
    container.read(moduleRegistryProvider)->corvaleSwitched(container);
}

void CorvaleSwitch::chooseFirst(platform::ProviderContainer &container, const QString &id)
{
    core::makeCorvaleCurrent(container, id);
    container.read(moduleRegistryProvider)->corvaleChosen(container);
}

void CorvaleSwitch::refreshAll(platform::ProviderContainer &container)
{
    container.invalidate(core::userCorvalesProvider);
    container.read(moduleRegistryProvider)->refreshed(container);
}

} // namespace pelorin::shell
