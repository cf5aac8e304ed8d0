#pragma once

#include "board/models/task.h"
#include "board/models/task_sort.h"

#include <QHash>
#include <QList>

namespace pelorin::board {

/// TaskSort::sortedRows with a memory of the last list it sorted. A list made only of tasks of
/// that one (a filter narrowed to some, or widened back to all) is ordered from their remembered
/// ranks in linear time instead of being sorted anew; ties keep the new list's order, as a stable
/// sort does. A task is an immutable record, so a record that was ranked keeps its key. Due dates
/// are sorted each time.
class TaskOrderMemo
{
public:
    QList<int> sortedRows(const QList<Task> &tasks, TaskSort::Field field, bool ascending);

private:
    // The last list sorted, which also holds its records, whose addresses key m_ranks, alive.
    QList<Task> m_ranked;
    // Its order, and for each place the first place of its run of equal keys.
    QList<int> m_order;
    QList<int> m_runs;
    // A record's place in that order, equal keys sharing the first; made when first needed.
    QHash<const void *, int> m_ranks;
    TaskSort::Field m_field = TaskSort::Field::Title;
    bool m_ascending = true;
};

} // namespace pelorin::board
