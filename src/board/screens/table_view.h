#pragma once

#include "board/models/task_order_memo.h"
#include "board/models/task_sort.h"
#include "board/widgets/task_cell_editors.h"
#include "platform/state/subscription.h"

#include <QWidget>

#include <optional>

class QTableView;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class TaskCellDelegate;
class TaskListModel;
class TaskRowsProxy;
class TaskTableCore;

/// The board home's view "table": the filtered tasks in a sortable table of eight columns with
/// in-place editors, the task form from the title or the edit button, and deletion. Holds one
/// feed subscription, made at start for the board selected then.
class TableView : public QWidget
{
    Q_OBJECT

public:
    explicit TableView(platform::ProviderContainer &container, QWidget *parent = nullptr);

    QTableView *table() const { return m_table; }
    TaskCellEditors *editors() const { return m_editors; }
    TaskRowsProxy *rows() const { return m_rows; }
    int sortColumn() const { return m_sortColumn; }
    bool isAscending() const { return m_ascending; }
    /// Whether the feed subscription was made (a board was selected at start) and still runs.
    bool hasFeedSubscription() const { return m_feed.isActive(); }

    /// As a tap on the heading of column.
    void tapHeading(int column);
    /// As a tap on the cell of column in the shown row.
    void tapCell(int row, int column);
    /// The sort key of a table column.
    static std::optional<TaskSort::Field> sortField(int column);

private:
    void tapTask(const Task &task, int column);
    QCoro::Task<> deleteTask(Task task);

    platform::ProviderContainer &m_container;
    TaskListModel *m_tasks = nullptr;
    TaskRowsProxy *m_rows = nullptr;
    // Orders each new list; a filtered one from the ranks of the last full sort.
    TaskOrderMemo m_order;
    TaskCellEditors *m_editors = nullptr;
    TaskCellDelegate *m_delegate = nullptr;
    QTableView *m_table = nullptr;
    TaskTableCore *m_core = nullptr;
    int m_sortColumn = 0;
    bool m_ascending = true;
    platform::Subscription m_feed;
};

} // namespace pelorin::board
