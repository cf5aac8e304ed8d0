#pragma once

#include <QString>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::shell {

/// Changes of the current Corvale made by the shell, and the reloads they need. Every list of a
/// Corvale reads "currentWorkspaceId" when it loads, so the id is always stored first.
class CorvaleSwitch
{
public:
    /// Makes id current in memory and in "currentWorkspaceId", then runs each module's switch
    /// steps in order (the boards drop the stored board and reload their list, the chat reloads
    /// its channels). Throws only when the settings box cannot be written.
    static void switchTo(platform::ProviderContainer &container, const QString &id);

    /// Makes id current because the stored Corvale was not the user's; the modules check their
    /// choices against it (the boards keep the chosen board only when the list holds it).
    static void chooseFirst(platform::ProviderContainer &container, const QString &id);

    /// Marks every list of the current Corvale stale: the user's Corvales, then each module's
    /// lists. Throws what an invalidation throws; the ones after it are then skipped.
    static void refreshAll(platform::ProviderContainer &container);
};

} // namespace pelorin::shell
