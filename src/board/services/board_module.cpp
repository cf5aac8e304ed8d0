/*
 * Ties the board providers to moments in the app's life through the callbacks that
 * boardModuleHooks returns. The callbacks act on the container they are given and keep no state of
 * their own. Corvale changes end in validateOrResetBoard, which waits for the board list and then
 * keeps or replaces the selected id. A data refresh and a sign-out invalidate cached providers
 * instead.
 */
#include "board_module.h"

#include "board/services/board_providers.h"
#include "board/services/task_filter_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "platform/boxes/box.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QLoggingCategory>

namespace pelorin::board {

namespace {

Q_LOGGING_CATEGORY(lcBoard, "pelorin.board")

void corvaleSwitched(platform::ProviderContainer &container)
{
    // Removes the stored id, not the one in memory: validateOrResetBoard settles that one, and
    // publishes its pick without storing it.
    global::settingsBox(container).remove(global::SettingsKeys::selectedBoardId);
    // The board list follows the current Corvale itself, so a switch to another one is loading
    // it already. A tap on the current one changes nothing it follows: the list is asked for
    // again here, so that one that failed to load comes back.
    if (!container.read(boardListProvider).isLoading()) {
        QCoro::Task<QList<QJsonObject>> boards = container.refresh(boardListProvider);
        Q_UNUSED(boards);
    }
    // Comes after the refresh, so that it waits for the new load. It is not awaited: a QCoro task
    // starts at once and runs on after its handle is dropped.
    validateOrResetBoard(&container);
}

// Of the two per-board families just the selected board's entry is invalidated, so the entries of
// other boards stay. Without a selection nothing is invalidated, the board list included.
void refreshed(platform::ProviderContainer &container)
{
    const std::optional<QString> board = container.read(selectedBoardIdProvider);
    if (!board)
        return;
    container.invalidate(boardMembersProvider(*board));
    container.invalidate(singleBoardProvider(*board));
    container.invalidate(boardActivityProvider);
    container.invalidate(boardListProvider);
    container.invalidate(getAllProjectsProvider);
    container.invalidate(getAllLabelsProvider);
    container.invalidate(getAllStatusesProvider);
    container.invalidate(getAllSprintsProvider);
    container.invalidate(getAllTasksProvider);
}

// Clears the id before the invalidations, so that a loader watching it finds no board and sends no
// request. The families are invalidated whole, not by one id as in refreshed.
void signedOut(platform::ProviderContainer &container)
{
    container.notifier(selectedBoardIdProvider).setState(std::nullopt);
    container.invalidate(boardListProvider);
    container.invalidate(boardMembersProvider);
    container.invalidate(singleBoardProvider);
    container.invalidate(boardActivityProvider);
    container.invalidate(getAllProjectsProvider);
    container.invalidate(getAllLabelsProvider);
    container.invalidate(getAllStatusesProvider);
    container.invalidate(getAllSprintsProvider);
    container.invalidate(getAllTasksProvider);
    container.invalidate(getAllBoardUsersProvider);
    container.invalidate(searchQueryProvider);
    container.invalidate(editingFieldsProvider);
    container.invalidate(selectedProjectIdsProvider);
    container.invalidate(selectedAssigneeIdsProvider);
    container.invalidate(selectedLabelIdsProvider);
    container.invalidate(selectedSprintIdsProvider);
    container.invalidate(selectedStatusIdsProvider);
    container.invalidate(selectedPriorityIdsProvider);
    container.invalidate(selectedDueDateFilterProvider);
    container.invalidate(selectedDueRangeProvider);
}

} // namespace

// Reads the choice after the list has arrived, so a board chosen during the wait is the one
// checked. With "7" chosen and boards 3 and 7 it ends without publishing; with boards 3 and 5 it
// selects "3". The container must stay alive until then.
QCoro::Task<> validateOrResetBoard(platform::ProviderContainer *container)
{
    try {
        const QList<QJsonObject> boards = co_await container->future(boardListProvider);
        SelectedBoardNotifier &selection = container->notifier(selectedBoardIdProvider);
        const std::optional<QString> chosen = selection.state();
        if (chosen) {
            for (const QJsonObject &item : boards) {
                if (platform::textOfValue(item.value(QStringLiteral("id"))) == *chosen)
                    co_return;
            }
        }
        std::optional<QString> next;
        if (!boards.isEmpty())
            next = platform::textOfValue(boards.first().value(QStringLiteral("id")));
        selection.setState(next);
    } catch (...) {
        // A failed board list leaves the choice as it was; the board page shows the error.
        qCInfo(lcBoard) << "Board check skipped:" << global::currentExceptionText();
    }
}

global::ModuleHooks boardModuleHooks()
{
    global::ModuleHooks hooks;
    hooks.name = QStringLiteral("board");
    hooks.corvaleSwitched = &corvaleSwitched;
    hooks.corvaleChosen = [](platform::ProviderContainer &container) {
        validateOrResetBoard(&container);
    };
    hooks.refreshed = &refreshed;
    hooks.signedOut = &signedOut;
    hooks.route = QStringLiteral("/board");
    hooks.shellBuiltOnRoute = [](platform::ProviderContainer &container) {
        QCoro::Task<QList<QJsonObject>> boards = container.refresh(boardListProvider);
        Q_UNUSED(boards);
    };
    hooks.searchTextChanged = [](platform::ProviderContainer &container, const QString &text) {
        container.set(searchQueryProvider, text);
    };
    return hooks;
}

} // namespace pelorin::board
