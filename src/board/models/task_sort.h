#pragma once

#include "board/models/task.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace pelorin::board {

/// The keys by which the table and the timeline order tasks, and the stable sort over them.
class TaskSort
{
public:
    /// Status orders by status id (the table), StatusName by the status detail's "name" (the
    /// grouped tables).
    enum class Field { Title, Project, Sprint, Label, Status, StatusName, DueDate, Assignee };

    /// The text key of a field: the title, a detail's "name" (empty without one), the status id,
    /// or the assignee ids joined with ", ". Empty for DueDate.
    static QString textKey(const Task &task, Field field);
    /// The due date, or 1 January 2100 00:00 local time for a task without one.
    static QDateTime dueKey(const Task &task);
    /// Whether a comes before b ascending: code-unit text order or date order.
    static bool less(const Task &a, const Task &b, Field field);
    /// A stably sorted copy; descending swaps the two tasks of each comparison.
    static QList<Task> sorted(const QList<Task> &tasks, Field field, bool ascending);
    /// The indexes of tasks in the order of sorted(). With runs, also where each run of equal
    /// keys starts: for each place in the result, the place of the first row of its run.
    static QList<int>
    sortedRows(const QList<Task> &tasks, Field field, bool ascending, QList<int> *runs = nullptr);
};

} // namespace pelorin::board
