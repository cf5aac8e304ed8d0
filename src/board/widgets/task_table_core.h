#pragma once

#include "board/models/task.h"
#include "board/widgets/task_cell_editors.h"

#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>

class QTableView;
class QWidget;

namespace pelorin::board {

class TaskCellDelegate;
class TaskListModel;
class TaskRowsProxy;

/// What every task table shares, the board's table and each group's of the grouped views: the
/// table set up over the rows and the painting delegate, the delegate's choices handed to the
/// editors, the one editor widget per editable column kept as the editors' slots say, the
/// title column taking the room the others leave, and clicks, Enter, Space and Delete turned
/// into requests about a task.
class TaskTableCore : public QObject
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 52;

    /// Sets up table; hiddenColumn (or -1) is hidden and never gets an editor widget.
    TaskTableCore(QTableView *table,
                  TaskListModel *tasks,
                  TaskRowsProxy *rows,
                  TaskCellDelegate *delegate,
                  TaskCellEditors *editors,
                  int headerHeight,
                  int hiddenColumn = -1);

    /// Opens or closes the editor widget of column to match the editors' slot.
    void syncEditor(TaskCellEditors::Column column);
    /// Gives the title column the width the other shown columns leave, at least its own.
    void fitColumns();

    /// A tap on a cell that the editors handle: the due date's picker over parent, or the
    /// column's editor unless that cell is open already. False for the other columns.
    static bool
    tapEditorCell(TaskCellEditors *editors, QWidget *parent, const Task &task, int column);

Q_SIGNALS:
    /// A click, Enter or Space on a cell other than the action buttons.
    void cellTapped(const pelorin::board::Task &task, int column);
    void editRequested(const pelorin::board::Task &task);
    void deleteRequested(const pelorin::board::Task &task);
    /// The table's rows or columns changed size (an editor opened or closed, a resize).
    void resized();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QTableView *m_table = nullptr;
    // Kept apart: the filter still hears the viewport while the table is being destroyed, when
    // the table can no longer be asked for it.
    QWidget *m_viewport = nullptr;
    TaskListModel *m_tasks = nullptr;
    TaskRowsProxy *m_rows = nullptr;
    TaskCellEditors *m_editors = nullptr;
    int m_hiddenColumn = -1;
    QHash<int, QPersistentModelIndex> m_openEditors;
};

} // namespace pelorin::board
