#pragma once

#include "board/services/app_state.h"
#include "board/services/board_service.h"
#include "board/services/board_socket_service.h"
#include "board/services/selected_board_notifier.h"
#include "platform/state/family.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"
#include "platform/state/state_provider.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace pelorin::board {

/// The one board service.
extern const platform::Provider<std::shared_ptr<BoardService>> boardServiceProvider;

/// The selected board id or none; kept. setBoard also stores it, setState only publishes.
extern const platform::NotifierProvider<SelectedBoardNotifier> selectedBoardIdProvider;

/// The current Corvale's boards (objects with "id" and "name"), after the store key; the empty
/// list without a stored Corvale. Auto-disposed; refresh it after storing a new Corvale.
extern const platform::FutureProvider<QList<QJsonObject>> boardListProvider;

/// The members of a board, after the store key; kept per board id.
extern const platform::Family<platform::FutureProvider<QList<QJsonObject>>, QString>
    boardMembersProvider;
/// The board object of a board id, after the store key; kept per board id.
extern const platform::Family<platform::FutureProvider<QJsonObject>, QString> singleBoardProvider;

// The selected board's lists: the empty list at once without a selection (no key wait), else
// loaded after the store key; each reloads when the selection changes.

/// The selected board's activity log; auto-disposed.
extern const platform::FutureProvider<QList<QJsonObject>> boardActivityProvider;
/// The selected board's projects; auto-disposed.
extern const platform::FutureProvider<QList<Project>> getAllProjectsProvider;
/// The selected board's labels; auto-disposed.
extern const platform::FutureProvider<QList<QJsonObject>> getAllLabelsProvider;
/// The selected board's statuses of every type; auto-disposed.
extern const platform::FutureProvider<QList<QJsonObject>> getAllStatusesProvider;
/// The selected board's sprints; auto-disposed.
extern const platform::FutureProvider<QList<Sprint>> getAllSprintsProvider;
/// The selected board's tasks; kept, so coming back to the board sends no new request.
extern const platform::FutureProvider<QList<Task>> getAllTasksProvider;
/// The selected board's members for the filter bar: the empty list without a selection, but
/// only after the store key; auto-disposed.
extern const platform::FutureProvider<QList<QJsonObject>> getAllBoardUsersProvider;

/// A board's feed, opened at the first use of its id after the store key; kept, so a board has
/// one feed for the run. Dropped (failed entries too) when the token changes or goes.
extern const platform::Family<platform::FutureProvider<std::shared_ptr<BoardSocketService>>,
                              QString>
    boardSocketProvider;

/// The board home's chosen view; kept, so it survives leaving the board and changing boards.
extern const platform::NotifierProvider<AppState> appStateProvider;

/// A comment thread's comments in the backend's order, keyed by "<project id>::<task id>" (an
/// empty part: that id is not given); no store-key wait; auto-disposed.
extern const platform::Family<platform::FutureProvider<QList<QJsonObject>>, QString>
    entityCommentsProvider;

/// The board's search text, trimmed and lower-cased by its writer; kept.
extern const platform::StateProvider<QString> searchQueryProvider;
/// Who edits which field: "<task id>:<field>" to user ids; kept, starts empty.
extern const platform::StateProvider<QHash<QString, QSet<QString>>> editingFieldsProvider;

} // namespace pelorin::board
