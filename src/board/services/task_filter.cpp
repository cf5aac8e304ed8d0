#include "task_filter.h"

#include "platform/json/json_text.h"

namespace pelorin::board {

namespace {

constexpr qint64 secondsPerDay = 24 * 60 * 60;

QString detailName(const std::optional<QJsonObject> &detail)
{
    if (!detail)
        return QString();
    const QJsonValue name = detail->value(QStringLiteral("name"));
    if (name.isUndefined() || name.isNull())
        return QString();
    return platform::textOfValue(name).toLower();
}

bool sameMonth(const QDate &date, const QDate &month)
{
    return date.year() == month.year() && date.month() == month.month();
}

bool contains(const QStringList &ids, const std::optional<QString> &id)
{
    return id && ids.contains(*id);
}

} // namespace

QList<Task> TaskFilter::apply(const QList<Task> &tasks, const Criteria &criteria, QDateTime now)
{
    const QString preset = criteria.dueDatePreset.value_or(QString());
    const QString query = criteria.searchText.toLower();
    QList<Task> kept;
    for (const Task &task : tasks) {
        if (!preset.isEmpty() && !passesDueDate(task, preset, criteria.dueRange, now))
            continue;
        if (!query.isEmpty() && !matchesSearch(task, query))
            continue;
        if (passesFacets(task, criteria))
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
        return due.date() == now.addSecs(-secondsPerDay).date();
    if (preset == u"Tomorrow")
        return due.date() == now.addSecs(secondsPerDay).date();
    if (preset == u"This Week") {
        const QDateTime start(today.addDays(1 - today.dayOfWeek()), QTime(0, 0));
        return due > start.addSecs(-1) && due < start.addSecs(7 * secondsPerDay);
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
        return due > range->start.addSecs(-secondsPerDay)
               && due < range->end.addSecs(secondsPerDay);
    }
    return true;
}

bool TaskFilter::matchesSearch(const Task &task, const QString &query)
{
    QStringList names;
    if (task.assigneesDetail()) {
        for (const core::User &user : *task.assigneesDetail())
            names.append(user.name().toLower());
    }
    const QString texts[] = {
        task.title().toLower(),
        task.description().toLower(),
        names.join(QLatin1Char(' ')),
        detailName(task.projectDetail()),
        detailName(task.labelDetail()),
        detailName(task.sprintDetail()),
        detailName(task.statusDetail()),
    };
    for (const QString &text : texts) {
        if (text.contains(query))
            return true;
    }
    return false;
}

bool TaskFilter::passesFacets(const Task &task, const Criteria &criteria)
{
    if (!criteria.projectIds.isEmpty() && !criteria.projectIds.contains(task.project()))
        return false;
    if (!criteria.assigneeIds.isEmpty()) {
        bool anyAssignee = false;
        for (const QString &id : task.assignees().value_or(QStringList()))
            anyAssignee = anyAssignee || criteria.assigneeIds.contains(id);
        if (!anyAssignee)
            return false;
    }
    if (!criteria.labelIds.isEmpty() && !contains(criteria.labelIds, task.label()))
        return false;
    if (!criteria.sprintIds.isEmpty() && !contains(criteria.sprintIds, task.sprint()))
        return false;
    if (!criteria.statusIds.isEmpty()) {
        // Only the status object counts, not the task's own status id.
        if (!task.statusDetail())
            return false;
        const QString statusId =
            platform::textOfValue(task.statusDetail()->value(QStringLiteral("id")));
        if (!criteria.statusIds.contains(statusId))
            return false;
    }
    if (!criteria.priorities.isEmpty() && !contains(criteria.priorities, task.priority()))
        return false;
    return true;
}

} // namespace pelorin::board
