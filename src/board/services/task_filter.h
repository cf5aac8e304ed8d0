#pragma once

#include "board/models/due_date_range.h"
#include "board/models/task.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelorin::board {

/// The narrowing every board view shows: the due-date preset, then the search text, then the
/// six facets. An empty facet list puts no condition on its facet.
class TaskFilter
{
public:
    struct Criteria
    {
        QStringList projectIds;
        QStringList assigneeIds;
        QStringList labelIds;
        QStringList sprintIds;
        QStringList statusIds;
        QStringList priorities;
        /// "Today", "Yesterday", "Tomorrow", "This Week", "This Month", "Last Month",
        /// "Next Month" or "Custom Range"; none or empty for no due-date test.
        std::optional<QString> dueDatePreset;
        std::optional<DueDateRange> dueRange;
        QString searchText;
    };

    /// The tasks that pass, in their order; now is the local time the presets count from.
    static QList<Task> apply(const QList<Task> &tasks, const Criteria &criteria, QDateTime now);
    /// The tasks that pass the due-date preset and the facets (the search text is not read).
    static QList<Task>
    applyFacets(const QList<Task> &tasks, const Criteria &criteria, QDateTime now);
    /// The tasks whose texts hold searchText (any case); all of them for an empty text.
    static QList<Task> applySearch(const QList<Task> &tasks, const QString &searchText);

    /// Whether the task's due date passes the preset; a task without a due date never does.
    static bool passesDueDate(const Task &task,
                              const QString &preset,
                              const std::optional<DueDateRange> &range,
                              const QDateTime &now);
    /// Whether the lower-case query occurs in the title, description, assignee names (joined by
    /// blanks) or the names of the project, label, sprint or status.
    static bool matchesSearch(const Task &task, const QString &query);
    /// Whether the task passes all six facets.
    static bool passesFacets(const Task &task, const Criteria &criteria);
};

} // namespace pelorin::board
