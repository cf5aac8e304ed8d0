#pragma once

#include "board/models/due_date_range.h"
#include "board/models/task.h"
#include "platform/state/provider.h"
#include "platform/state/state_provider.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelorin::board {

// The filter bar's choices; all kept, nothing resets them.

extern const platform::StateProvider<QStringList> selectedProjectIdsProvider;
extern const platform::StateProvider<QStringList> selectedAssigneeIdsProvider;
extern const platform::StateProvider<QStringList> selectedLabelIdsProvider;
extern const platform::StateProvider<QStringList> selectedSprintIdsProvider;
extern const platform::StateProvider<QStringList> selectedStatusIdsProvider;
/// "Critical", "High", "Medium", "Low".
extern const platform::StateProvider<QStringList> selectedPriorityIdsProvider;
/// The due-date preset, or none.
extern const platform::StateProvider<std::optional<QString>> selectedDueDateFilterProvider;
/// The range of the "Custom Range" preset, or none.
extern const platform::StateProvider<std::optional<DueDateRange>> selectedDueRangeProvider;

/// The selected board's tasks that pass the due-date preset and the six facets, in list order:
/// what a keystroke in the search searches, kept while only the search text changes.
extern const platform::Provider<QList<Task>> facetFilteredTasksProvider;

/// The selected board's tasks that pass the filters and the search text, in list order. The
/// empty list while the tasks first load, load for another board, or failed; the previous tasks
/// filtered while they reload after an invalidation. Throws when a task object does not read.
extern const platform::Provider<QList<Task>> filteredTasksProvider;

} // namespace pelorin::board
