/*
 * Sets up a table view over the task rows and turns clicks and keys into signals for editing,
 * deleting or tapping a cell. Which cells are open is decided by TaskCellEditors; syncEditor()
 * brings the table's editor widgets in line with it, one per column, and m_openEditors remembers
 * where they are. Choices made in an editor come back through the delegate with a task id, which
 * is looked up in the present list before it is used.
 */
#include "task_table_core.h"

#include "board/widgets/task_cell_delegate.h"
#include "board/widgets/task_list_model.h"
#include "board/widgets/task_rows_proxy.h"
#include "global/widgets/accessible_item_views.h"

#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include <algorithm>

namespace pelorin::board {

namespace {

// Size of the row and the column while the assignee editor is open; syncEditor() sets both and
// puts the normal sizes back.
constexpr int openAssigneeHeight = 124;
constexpr int openAssigneeWidth = 304;
// Fixed widths of the columns after the title; the title takes the rest, at least 220.
constexpr int columnWidths[TaskListModel::ColumnCount] = {220, 150, 150, 150, 150, 140, 200, 100};

int tableColumnOf(TaskCellEditors::Column column)
{
    switch (column) {
    case TaskCellEditors::Column::Project:
        return TaskListModel::Project;
    case TaskCellEditors::Column::Sprint:
        return TaskListModel::Sprint;
    case TaskCellEditors::Column::Label:
        return TaskListModel::Label;
    case TaskCellEditors::Column::Status:
        return TaskListModel::Status;
    case TaskCellEditors::Column::Assignee:
        break;
    }
    return TaskListModel::Assignee;
}

} // namespace

TaskTableCore::TaskTableCore(QTableView *table,
                             TaskListModel *tasks,
                             TaskRowsProxy *rows,
                             TaskCellDelegate *delegate,
                             TaskCellEditors *editors,
                             int headerHeight,
                             int hiddenColumn)
    : QObject(table)
    , m_table(table)
    , m_tasks(tasks)
    , m_rows(rows)
    , m_editors(editors)
    , m_hiddenColumn(hiddenColumn)
{
    table->setAccessibleName(QStringLiteral("Tasks"));
    table->setModel(rows);
    table->setItemDelegate(delegate);
    // Readers get the shown columns, and an open cell's editor in the cell's place.
    global::AccessibleItemViews::markTable(table);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setMouseTracking(true);
    table->setWordWrap(false);
    table->setShowGrid(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->verticalHeader()->setMinimumSectionSize(rowHeight);
    TaskCellDelegate::setUpHeader(table->horizontalHeader(), headerHeight);
    for (int column = 0; column < TaskListModel::ColumnCount; ++column)
        table->setColumnWidth(column, columnWidths[column]);
    // A negative hiddenColumn hides nothing, and it also never equals a column in syncEditor().
    if (hiddenColumn >= 0)
        table->setColumnHidden(hiddenColumn, true);
    m_viewport = table->viewport();
    m_viewport->installEventFilter(this);
    table->installEventFilter(this);

    connect(table, &QTableView::clicked, this, [this](const QModelIndex &index) {
        const Task *task = TaskListModel::taskOf(index);
        if (!task)
            return;
        if (index.column() == TaskListModel::Actions) {
            // The actions are painted and not widgets, so the place of the mouse within the cell
            // decides which one was hit: 0 edits, 1 deletes, and any other result does nothing.
            const QPoint point = m_table->viewport()->mapFromGlobal(QCursor::pos());
            const int action = TaskCellDelegate::actionAt(m_table->visualRect(index), point);
            if (action == 0)
                emit editRequested(*task);
            else if (action == 1)
                emit deleteRequested(*task);
            return;
        }
        emit cellTapped(*task, index.column());
    });
    // A rebuild of the rows closes the editor widgets; the open cells come back from the slots.
    connect(rows, &QAbstractItemModel::modelReset, this, [this] {
        // The table was connected to the model by setModel() above, so its own reset has run
        // before this slot and does not close the editors opened here. The remembered indexes are
        // invalid after a reset, and with the map empty syncEditor() opens each cell afresh.
        m_openEditors.clear();
        for (auto column : {TaskCellEditors::Column::Project,
                            TaskCellEditors::Column::Sprint,
                            TaskCellEditors::Column::Label,
                            TaskCellEditors::Column::Status,
                            TaskCellEditors::Column::Assignee})
            syncEditor(column);
        emit resized();
    });
    connect(
        delegate,
        &TaskCellDelegate::choiceMade,
        this,
        [this](TaskCellEditors::Column column, const QString &taskId, std::optional<QString> id) {
            // The list may have been replaced while the editor was open, so the task is looked up
            // again by id. Without a chosen id, or when the task is gone, the cell is just closed.
            const int row = m_tasks->rowOfId(taskId);
            if (!id || row < 0) {
                m_editors->dismiss(column);
                return;
            }
            m_editors->choose(column, m_tasks->taskAt(row), *id);
        });
    connect(delegate, &TaskCellDelegate::assigneesSaved, this, [this](const QString &taskId) {
        const int row = m_tasks->rowOfId(taskId);
        if (row >= 0)
            m_editors->saveAssignees(m_tasks->taskAt(row));
    });
    connect(delegate, &TaskCellDelegate::assigneesCancelled, this, [this] {
        m_editors->dismiss(TaskCellEditors::Column::Assignee);
    });
}

bool TaskTableCore::tapEditorCell(TaskCellEditors *editors,
                                  QWidget *parent,
                                  const Task &task,
                                  int column)
{
    // The due date has no editor in the cell: its picker opens over parent, so it is handled
    // before the editor columns.
    if (column == TaskListModel::DueDate) {
        editors->pickDueDateOver(parent, task);
        return true;
    }
    const auto editorColumn = TaskCellDelegate::editorColumn(column);
    // False tells the caller that this column has no editor and the tap is still unhandled.
    if (!editorColumn)
        return false;
    // A tap on the open cell itself goes to its editor widget, not here.
    if (editors->openTask(*editorColumn) != task.id())
        editors->open(*editorColumn, task);
    return true;
}

void TaskTableCore::syncEditor(TaskCellEditors::Column column)
{
    const int tableColumn = tableColumnOf(column);
    if (tableColumn == m_hiddenColumn)
        return;
    const std::optional<QString> open = m_editors->openTask(column);
    // A persistent index follows its row when rows move and turns invalid when the row goes, so
    // nothing is closed on the wrong row.
    const QPersistentModelIndex current = m_openEditors.value(tableColumn);
    const Task *shown = current.isValid() ? TaskListModel::taskOf(current) : nullptr;
    if (shown && open && shown->id() == *open)
        return; // already open; the assignee editor redraws its own chips
    if (current.isValid()) {
        m_table->closePersistentEditor(current);
        if (column == TaskCellEditors::Column::Assignee)
            m_table->setRowHeight(current.row(), rowHeight);
    }
    m_openEditors.remove(tableColumn);
    QModelIndex index;
    if (open) {
        // A task that has left the list gives row -1, and one that is not among the shown rows has
        // no place in the proxy. Both end in an invalid index, and no editor is opened.
        const int sourceRow = m_tasks->rowOfId(*open);
        index = m_rows->mapFromSource(m_tasks->index(sourceRow, tableColumn));
    }
    if (column == TaskCellEditors::Column::Assignee)
        m_table->setColumnWidth(tableColumn,
                                index.isValid() ? openAssigneeWidth : columnWidths[tableColumn]);
    if (index.isValid()) {
        if (column == TaskCellEditors::Column::Assignee)
            m_table->setRowHeight(index.row(), openAssigneeHeight);
        m_table->openPersistentEditor(index);
        m_openEditors.insert(tableColumn, QPersistentModelIndex(index));
        // The open editor takes the focus, so that typing goes to it at once.
        if (QWidget *editor = m_table->indexWidget(index))
            editor->setFocus();
    }
    // The assignee column may have changed its width, so the title column has to give up or take
    // back the room.
    fitColumns();
    emit resized();
}

void TaskTableCore::fitColumns()
{
    int others = 0;
    for (int column = 1; column < TaskListModel::ColumnCount; ++column) {
        if (!m_table->isColumnHidden(column))
            others += m_table->columnWidth(column);
    }
    // With every column shown the others take 1040: a viewport of 1400 leaves 360 for the title,
    // or 256 while the assignee column is open at 304. A viewport of 1200 would leave 160, so the
    // title stays at 220 and the table is wider than its viewport.
    const int room = m_table->viewport()->width() - others;
    m_table->setColumnWidth(TaskListModel::Title, std::max(columnWidths[0], room));
}

bool TaskTableCore::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize) {
        // The resize is only observed here; the event still goes on to the viewport.
        fitColumns();
        emit resized();
    }
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = m_table->currentIndex();
        const Task *task = current.isValid() ? TaskListModel::taskOf(current) : nullptr;
        if (task
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                || key->key() == Qt::Key_Space)) {
            // The keyboard has no mouse place to tell the painted actions apart, so Enter and
            // Space on that column mean edit, while the Delete key deletes from any column.
            if (current.column() == TaskListModel::Actions)
                emit editRequested(*task);
            else
                emit cellTapped(*task, current.column());
            // True keeps the key from the table's own handling, so it does not act twice.
            return true;
        }
        if (task && key->key() == Qt::Key_Delete) {
            emit deleteRequested(*task);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pelorin::board
