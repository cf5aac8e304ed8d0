/*
 * Narrows a task list in two passes: the due-date preset and the facets first, then the search
 * text over what is left. The passes can be called apart, so a caller can keep the first result
 * while the text changes. The facet test is a template over the id container: indexed sets serve
 * whole lists, plain string lists serve a single task. Nothing is kept between calls, and the
 * current time comes in as an argument.
 */
#include "task_filter.h"

#include "global/models/id_index.h"

#include <algorithm>
#include <type_traits>

namespace pelorin::board {

namespace {

// The year counts too, so May of one year does not match May of the next.
bool sameMonth(const QDate &date, const QDate &month)
{
    return date.year() == month.year() && date.month() == month.month();
}

template <typename Ids>
struct FacetIds
{
    Ids project, assignee, label, sprint, status, priority;
};

// Chosen ids found in one cheap probe each, for testing thousands of tasks.
class IdSet
{
public:
    explicit IdSet(const QStringList &ids)
        : m_ids(ids)
    {
        // The index is built over the member copy, the same list that find is given later; the two
        // have to stay in step.
        m_index.build(m_ids);
    }
    bool isEmpty() const { return m_ids.isEmpty(); }
    bool contains(const QString &id) const { return m_index.find(m_ids, id) >= 0; }

private:
    QStringList m_ids;
    global::IdIndex m_index;
};

template <typename Ids>
Ids idsOf(const QStringList &list)
{
    if constexpr (std::is_same_v<Ids, QStringList>)
        return list;
    else
        return Ids(list);
}

template <typename Ids>
FacetIds<Ids> facetIdsOf(const TaskFilter::Criteria &criteria)
{
    // The values fill FacetIds by position and all six have the same type, so a swapped pair would
    // still compile; keep the order of the fields.
    return {idsOf<Ids>(criteria.projectIds),
            idsOf<Ids>(criteria.assigneeIds),
            idsOf<Ids>(criteria.labelIds),
            idsOf<Ids>(criteria.sprintIds),
            idsOf<Ids>(criteria.statusIds),
            idsOf<Ids>(criteria.priorities)};
}

// A task without the id fails as soon as its facet has a choice.
template <typename Ids>
bool holds(const Ids &ids, const std::optional<QString> &id)
{
    return id && ids.contains(*id);
}

// Facets combine with "and", the ids within one facet with "or": projects A and B with priority
// High keep the High tasks of either project.
template <typename Ids>
bool facetsPass(const Task &task, const FacetIds<Ids> &facets)
{
    if (!facets.project.isEmpty() && !facets.project.contains(task.project()))
        return false;
    if (!facets.assignee.isEmpty()) {
        if (!task.assignees())
            return false;
        const QStringList &assignees = *task.assignees();
        // One shared assignee is enough. An empty assignee list fails here as well, since none_of
        // is true for an empty range.
        if (std::none_of(assignees.cbegin(), assignees.cend(), [&](const QString &id) {
                return facets.assignee.contains(id);
            })) {
            return false;
        }
    }
    if (!facets.label.isEmpty() && !holds(facets.label, task.label()))
        return false;
    if (!facets.sprint.isEmpty() && !holds(facets.sprint, task.sprint()))
        return false;
    if (!facets.status.isEmpty()) {
        // Only the status object counts, not the task's own status id.
        if (!holds(facets.status, task.statusDetailId()))
            return false;
    }
    if (!facets.priority.isEmpty() && !holds(facets.priority, task.priority()))
        return false;
    return true;
}

} // namespace

QList<Task> TaskFilter::apply(const QList<Task> &tasks, const Criteria &criteria, QDateTime now)
{
    return applySearch(applyFacets(tasks, criteria, std::move(now)), criteria.searchText);
}

QList<Task>
TaskFilter::applyFacets(const QList<Task> &tasks, const Criteria &criteria, QDateTime now)
{
    // An absent preset and an empty one become the same, and both skip the due-date test below, so
    // tasks without a due date stay.
    const QString preset = criteria.dueDatePreset.value_or(QString());
    // Indexed, so each facet test is one lookup whatever the number of chosen ids.
    const FacetIds<IdSet> facets = facetIdsOf<IdSet>(criteria);
    QList<Task> kept;
    kept.reserve(tasks.size());
    for (const Task &task : tasks) {
        if (!preset.isEmpty() && !passesDueDate(task, preset, criteria.dueRange, now))
            continue;
        if (!facetsPass(task, facets))
            continue;
        kept.append(task);
    }
    return kept;
}

QList<Task> TaskFilter::applySearch(const QList<Task> &tasks, const QString &searchText)
{
    const QString query = searchText.toLower();
    if (query.isEmpty())
        return tasks;
    QList<Task> kept;
    for (const Task &task : tasks) {
        if (matchesSearch(task, query))
            kept.append(task);
    }
    return kept;
}

bool TaskFilter::passesDueDate(const Task &task,
                               const QString &preset,
                               const std::optional<DueDateRange> &range,
                               const QDateTime &now)
{
    if (!task.dueDate())
        return false;
    const QDateTime &due = *task.dueDate();
    // The day read once with the record: reading a local date converts through the time zone.
    const QDate day = task.dueDay();
    const QDate today = now.date();
    if (preset == u"Today")
        return day == today;
    if (preset == u"Yesterday")
        return day == today.addDays(-1);
    if (preset == u"Tomorrow")
        return day == today.addDays(1);
    if (preset == u"This Week") {
        // Calendar days, so a week with a daylight-saving change still ends on Sunday night.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        // On Wednesday the 15th, dayOfWeek is 3, so monday is the 13th. Due times from the 13th at
        // 00:00 up to, but not including, the 20th at 00:00 pass; the second taken off start lets
        // Monday midnight through the strict comparison.
        const QDateTime start(monday, QTime(0, 0));
        return due > start.addSecs(-1) && due < QDateTime(monday.addDays(7), QTime(0, 0));
    }
    if (preset == u"This Month")
        return sameMonth(day, today);
    // In January the step back lands in December of the year before, which sameMonth needs because
    // it compares years.
    if (preset == u"Last Month")
        return sameMonth(day, QDate(today.year(), today.month(), 1).addMonths(-1));
    if (preset == u"Next Month")
        return sameMonth(day, QDate(today.year(), today.month(), 1).addMonths(1));
    if (preset == u"Custom Range") {
        if (!range)
            return false;
        // addDays keeps the wall-clock time, so the day of slack is a calendar day.
        return due > range->start.addDays(-1) && due < range->end.addDays(1);
    }
    // A preset text not named above lets every task with a due date through; those without one
    // were turned away at the top.
    return true;
}

bool TaskFilter::matchesSearch(const Task &task, const QString &query)
{
    // One search in the record's lower-cased texts, made once per loaded list.
    return task.searchText().contains(query);
}

// Plain lists are enough for one task: building six indexes would cost more than the few
// comparisons they replace.
bool TaskFilter::passesFacets(const Task &task, const Criteria &criteria)
{
    return facetsPass(task, facetIdsOf<QStringList>(criteria));
}

} // namespace pelorin::board
