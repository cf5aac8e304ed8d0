#pragma once

#include "board/widgets/task_list_model.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

namespace pelorin::board {

/// The rows of a task list grouped by a key (a status, a day), made once per list: the many
/// views that each show one group ask here instead of each scanning every task. The grouping
/// is made again on the first question after the list is replaced.
template <typename Key>
class TaskGrouping
{
public:
    using Group = std::function<QHash<Key, QList<int>>(const QList<Task> &)>;

    TaskGrouping(TaskListModel *tasks, Group group)
        : m_tasks(tasks)
        , m_group(std::move(group))
    {
        m_replaced = QObject::connect(
            tasks, &TaskListModel::aboutToReplaceTasks, [this] { m_isStale = true; });
    }
    ~TaskGrouping() { QObject::disconnect(m_replaced); }
    TaskGrouping(const TaskGrouping &) = delete;
    TaskGrouping &operator=(const TaskGrouping &) = delete;

    QList<int> rowsOf(const Key &key)
    {
        if (m_isStale) {
            m_rows = m_group(m_tasks->tasks());
            m_isStale = false;
        }
        return m_rows.value(key);
    }

private:
    TaskListModel *m_tasks;
    Group m_group;
    QHash<Key, QList<int>> m_rows;
    bool m_isStale = true;
    QMetaObject::Connection m_replaced;
};

} // namespace pelorin::board
