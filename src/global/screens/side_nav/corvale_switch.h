#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {

/// Changes of the current Corvale made by the shell, and the reloads they need. Every list of a
/// Corvale reads "currentWorkspaceId" when it loads, so the id is always stored first.
class CorvaleSwitch
{
public:
    /// Makes id current in memory and in "currentWorkspaceId", drops "selectedBoardId",
    /// requests the board list at once, checks the board choice against it (not awaited), then
    /// invalidates the chat channels. Throws only when the settings box cannot be written.
    static void switchTo(platform::ProviderContainer &container, const QString &id);

    /// Makes id current in memory and in "currentWorkspaceId"; reloads nothing.
    static void makeCurrent(platform::ProviderContainer &container, const QString &id);

    /// Waits for the board list; keeps the chosen board when the list holds it, else chooses
    /// the first board or none, in memory only. A failed list keeps the choice; never throws.
    static QCoro::Task<> validateOrResetBoard(platform::ProviderContainer *container);

    /// Marks every list of the current Corvale stale: the user's Corvales, the chosen board's
    /// holders (only while a board is chosen) and the chat channels. Throws what an
    /// invalidation throws; the ones after it are then skipped.
    static void refreshAll(platform::ProviderContainer &container);
};

} // namespace pelorin::global
