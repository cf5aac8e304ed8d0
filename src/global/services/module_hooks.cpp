/*
 * Passes program-wide moments on to the feature modules, one after another in the order their
 * names were first added. Each call hands the caller's container to the modules that set the
 * matching step. The providers at the end create an empty registry and the event source.
 */
#include "module_hooks.h"

#include "platform/state/ref.h"

namespace pelorin::global {

void ModuleRegistry::add(ModuleHooks hooks)
{
    for (ModuleHooks &existing : m_modules) {
        if (existing.name == hooks.name) {
            // Overwriting in place keeps the run order: adding A, B, then a new A leaves A, B.
            // Steps the new A leaves unset are gone, not merged.
            existing = std::move(hooks);
            return;
        }
    }
    m_modules.append(std::move(hooks));
}

void ModuleRegistry::corvaleSwitched(platform::ProviderContainer &container) const
{
    // A step must not call add(): an append can move the list's storage during this loop.
    for (const ModuleHooks &module : m_modules) {
        // Calling an empty std::function throws, so unset steps are skipped.
        if (module.corvaleSwitched)
            module.corvaleSwitched(container);
    }
}

void ModuleRegistry::corvaleChosen(platform::ProviderContainer &container) const
{
    for (const ModuleHooks &module : m_modules) {
        if (module.corvaleChosen)
            module.corvaleChosen(container);
    }
}

void ModuleRegistry::refreshed(platform::ProviderContainer &container) const
{
    for (const ModuleHooks &module : m_modules) {
        if (module.refreshed)
            module.refreshed(container);
    }
}

void ModuleRegistry::signedOut(platform::ProviderContainer &container) const
{
    for (const ModuleHooks &module : m_modules) {
        if (module.signedOut)
            module.signedOut(container);
    }
}

void ModuleRegistry::shellBuilt(platform::ProviderContainer &container, const QString &route) const
{
    for (const ModuleHooks &module : m_modules) {
        // The route must match exactly, including case.
        if (module.shellBuiltOnRoute && module.route == route)
            module.shellBuiltOnRoute(container);
    }
}

void ModuleRegistry::searchTextChanged(platform::ProviderContainer &container,
                                       const QString &text) const
{
    for (const ModuleHooks &module : m_modules) {
        if (module.searchTextChanged)
            module.searchTextChanged(container, text);
    }
}

const platform::Provider<std::shared_ptr<ModuleRegistry>> moduleRegistryProvider{
    QStringLiteral("moduleRegistry"), [](platform::Ref &) {
        return std::make_shared<ModuleRegistry>();
    }};

const platform::Provider<std::shared_ptr<AuthEvents>> authEventsProvider{
    QStringLiteral("authEvents"), [](platform::Ref &) {
        return std::make_shared<AuthEvents>();
    }};

} // namespace pelorin::global
