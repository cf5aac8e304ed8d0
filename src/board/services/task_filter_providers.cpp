/*
 * Holds the filter choices as state providers and derives the visible tasks from them in two
 * steps. facetFilteredTasksProvider watches the tasks and every choice except the search text;
 * filteredTasksProvider watches that result and the text. A change of text therefore reruns only
 * the second step, while any other change runs through both.
 */
#include "task_filter_providers.h"

#include "board/services/board_providers.h"
#include "board/services/task_filter.h"
#include "platform/date_format/clock.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"

namespace pelorin::board {

namespace {

// The start value of the six id choices; an empty list puts no condition on its facet.
QStringList noIds(platform::Ref &)
{
    return {};
}

QList<Task> facetFilterTasks(platform::Ref &ref)
{
    const auto tasks = ref.watch(getAllTasksProvider);
    TaskFilter::Criteria criteria;
    // Every choice is watched before the early return below, so a choice made while the tasks load
    // is already a dependency of this result.
    criteria.projectIds = ref.watch(selectedProjectIdsProvider);
    criteria.assigneeIds = ref.watch(selectedAssigneeIdsProvider);
    criteria.labelIds = ref.watch(selectedLabelIdsProvider);
    criteria.sprintIds = ref.watch(selectedSprintIdsProvider);
    criteria.statusIds = ref.watch(selectedStatusIdsProvider);
    criteria.priorities = ref.watch(selectedPriorityIdsProvider);
    criteria.dueDatePreset = ref.watch(selectedDueDateFilterProvider);
    criteria.dueRange = ref.watch(selectedDueRangeProvider);
    // A reload after an invalidation still carries the previous tasks; a first load, a load
    // for another board and a failure carry none.
    if (!tasks.hasValue())
        return {};
    // The clock is read once per run and is not watched: the presets count from the moment of the
    // last recomputation.
    return TaskFilter::applyFacets(tasks.value(), criteria, platform::Clock::current().now());
}

QList<Task> filterTasks(platform::Ref &ref)
{
    // A keystroke searches within the kept facet result; the facets are not tested again.
    const QList<Task> narrowed = ref.watch(facetFilteredTasksProvider);
    return TaskFilter::applySearch(narrowed, ref.watch(searchQueryProvider));
}

} // namespace

const platform::StateProvider<QStringList> selectedProjectIdsProvider{
    QStringLiteral("selectedProjectIds"), &noIds};
const platform::StateProvider<QStringList> selectedAssigneeIdsProvider{
    QStringLiteral("selectedAssigneeIds"), &noIds};
const platform::StateProvider<QStringList> selectedLabelIdsProvider{
    QStringLiteral("selectedLabelIds"), &noIds};
const platform::StateProvider<QStringList> selectedSprintIdsProvider{
    QStringLiteral("selectedSprintIds"), &noIds};
const platform::StateProvider<QStringList> selectedStatusIdsProvider{
    QStringLiteral("selectedStatusIds"), &noIds};
const platform::StateProvider<QStringList> selectedPriorityIdsProvider{
    QStringLiteral("selectedPriorityIds"), &noIds};
// No preset at the start; applyFacets treats that like an empty text and skips the due-date test.
const platform::StateProvider<std::optional<QString>> selectedDueDateFilterProvider{
    QStringLiteral("selectedDueDateFilter"), [](platform::Ref &) {
        return std::optional<QString>();
    }};
// Read only with the "Custom Range" preset; while that preset is chosen and this is still empty,
// no task passes.
const platform::StateProvider<std::optional<DueDateRange>> selectedDueRangeProvider{
    QStringLiteral("selectedDueRange"), [](platform::Ref &) {
        return std::optional<DueDateRange>();
    }};

const platform::Provider<QList<Task>> facetFilteredTasksProvider{
    QStringLiteral("facetFilteredTasks"), &facetFilterTasks};
const platform::Provider<QList<Task>> filteredTasksProvider{QStringLiteral("filteredTasks"),
                                                            &filterTasks};

} // namespace pelorin::board
