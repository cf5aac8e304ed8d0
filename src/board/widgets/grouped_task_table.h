#pragma once

#include "board/widgets/task_cell_editors.h"
#include "board/widgets/task_rows_proxy.h"

#include <QWidget>

class QLabel;
class QTableView;

namespace pelorin::board {

class Task;
class TaskCellDelegate;
class TaskListModel;
class TaskTableCore;

/// One group's rows of a grouped view: a table of seven columns over the view's shared task
/// list (the project or the sprint column hidden), or the group's empty text. The table is as
/// tall as its rows and scrolls with the page; only the rows in view are painted, and only the
/// open cell has an editor widget. Taps go to the owning view through signals.
class GroupedTaskTable : public QWidget
{
    Q_OBJECT

public:
    GroupedTaskTable(TaskListModel *tasks,
                     TaskRowsProxy::Select select,
                     TaskCellEditors *editors,
                     int hiddenColumn,
                     const QString &emptyText,
                     QWidget *parent = nullptr);

    QTableView *table() const { return m_table; }
    TaskRowsProxy *rows() const { return m_rows; }
    QLabel *emptyLabel() const { return m_empty; }
    TaskCellDelegate *delegate() const { return m_delegate; }

    /// Chooses the rows again (after a change of the groups or of the sort).
    void reselect();
    /// Shows the sort arrow on column.
    void setSortIndicator(int column, bool ascending);
    /// Opens or closes the editor widget of column to match the editors' slot.
    void syncEditor(TaskCellEditors::Column column);

Q_SIGNALS:
    void headingTapped(int column);
    /// A tap, Enter or Space on a cell other than the action buttons.
    void cellTapped(const QString &taskId, int column);
    void editRequested(const QString &taskId);
    void deleteRequested(const QString &taskId);

private:
    void fitHeight();

    TaskRowsProxy *m_rows = nullptr;
    TaskCellDelegate *m_delegate = nullptr;
    QTableView *m_table = nullptr;
    QLabel *m_empty = nullptr;
    TaskTableCore *m_core = nullptr;
};

} // namespace pelorin::board
