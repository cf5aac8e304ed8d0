#include "task_filter.h"

#include "platform/json/json_text.h"

#include <QSet>

#include <algorithm>
#include <type_traits>

namespace pelorin::board {

namespace {

bool sameMonth(const QDate &date, const QDate &month)
{
    return date.year() == month.year() && date.month() == month.month();
}

template <typename Ids>
struct FacetIds
{
    Ids project, assignee, label, sprint, status, priority;
};

template <typename Ids>
Ids idsOf(const QStringList &list)
{
    if constexpr (std::is_same_v<Ids, QStringList>)
        return list;
    else
        return Ids(list.cbegin(), list.cend());
}

template <typename Ids>
FacetIds<Ids> facetIdsOf(const TaskFilter::Criteria &criteria)
{
    return {idsOf<Ids>(criteria.projectIds),
            idsOf<Ids>(criteria.assigneeIds),
            idsOf<Ids>(criteria.labelIds),
            idsOf<Ids>(criteria.sprintIds),
            idsOf<Ids>(criteria.statusIds),
            idsOf<Ids>(criteria.priorities)};
}

template <typename Ids>
bool holds(const Ids &ids, const std::optional<QString> &id)
{
    return id && ids.contains(*id);
}

template <typename Ids>
bool facetsPass(const Task &task, const FacetIds<Ids> &facets)
{
    if (!facets.project.isEmpty() && !facets.project.contains(task.project()))
        return false;
    if (!facets.assignee.isEmpty()) {
        if (!task.assignees())
            return false;
        const QStringList &assignees = *task.assignees();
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
        if (!task.statusDetail())
            return false;
        const QJsonValue statusId = task.statusDetail()->value(QLatin1String("id"));
        const QString text =
            statusId.isString() ? statusId.toString() : platform::textOfValue(statusId);
        if (!facets.status.contains(text))
            return false;
    }
    if (!facets.priority.isEmpty() && !holds(facets.priority, task.priority()))
        return false;
    return true;
}

} // namespace

QList<Task> TaskFilter::apply(const QList<Task> &tasks, const Criteria &criteria, QDateTime now)
{
    const QString preset = criteria.dueDatePreset.value_or(QString());
    const QString query = criteria.searchText.toLower();
    // Sets, so each facet test is one lookup whatever the number of chosen ids.
    const FacetIds<QSet<QString>> facets = facetIdsOf<QSet<QString>>(criteria);
    QList<Task> kept;
    for (const Task &task : tasks) {
        if (!preset.isEmpty() && !passesDueDate(task, preset, criteria.dueRange, now))
            continue;
        // The facets before the search: the same tasks pass, the cheap test first.
        if (!facetsPass(task, facets))
            continue;
        if (!query.isEmpty() && !matchesSearch(task, query))
            continue;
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
    const QDateTime due = *task.dueDate();
    const QDate today = now.date();
    if (preset == u"Today")
        return due.date() == today;
    if (preset == u"Yesterday")
        return due.date() == today.addDays(-1);
    if (preset == u"Tomorrow")
        return due.date() == today.addDays(1);
    if (preset == u"This Week") {
        // Calendar days, so a week with a daylight-saving change still ends on Sunday night.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        const QDateTime start(monday, QTime(0, 0));
        return due > start.addSecs(-1) && due < QDateTime(monday.addDays(7), QTime(0, 0));
    }
    if (preset == u"This Month")
        return sameMonth(due.date(), today);
    if (preset == u"Last Month")
        return sameMonth(due.date(), QDate(today.year(), today.month(), 1).addMonths(-1));
    if (preset == u"Next Month")
        return sameMonth(due.date(), QDate(today.year(), today.month(), 1).addMonths(1));
    if (preset == u"Custom Range") {
        if (!range)
            return false;
        // addDays keeps the wall-clock time, so the day of slack is a calendar day.
        return due > range->start.addDays(-1) && due < range->end.addDays(1);
    }
    return true;
}

bool TaskFilter::matchesSearch(const Task &task, const QString &query)
{
    // One search in the record's lower-cased texts, made once per loaded list.
    return task.searchText().contains(query);
}

bool TaskFilter::passesFacets(const Task &task, const Criteria &criteria)
{
    return facetsPass(task, facetIdsOf<QStringList>(criteria));
}

} // namespace pelorin::board
