/*
 * Shows the filtered tasks in one table and keeps its sorting, editing and deletion together.
 * Tasks flow from the provider into the list model, and the rows proxy puts them in order using
 * the sort state held here. Heading taps change that state and then ask the proxy to select again.
 * Cell taps lead to the task form or an in-place editor, while failed edits surface as a message.
 */
#include "table_view.h"

#include "board/screens/task_form.h"
#include "board/services/board_providers.h"
#include "board/services/selected_board_feed.h"
#include "board/services/task_filter_providers.h"
#include "board/widgets/task_cell_delegate.h"
#include "board/widgets/task_deletion.h"
#include "board/widgets/task_list_model.h"
#include "board/widgets/task_rows_proxy.h"
#include "board/widgets/task_table_core.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_room.h"
#include "global/widgets/shimmer_add_button.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

namespace pelorin::board {

TableView::TableView(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("TableView"));
    setAccessibleName(QStringLiteral("Table"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);

    m_tasks = new TaskListModel(this);
    m_rows = new TaskRowsProxy(this);
    // Reads the sort state at each call, so a change takes effect on the next selection. The
    // dereference relies on m_sortColumn being a sortable column: tapHeading stores no other, and
    // the initial 0 must be one too.
    m_rows->setTasks(m_tasks, [this](const QList<Task> &tasks) {
        return m_order.sortedRows(tasks, *sortField(m_sortColumn), m_ascending);
    });
    m_editors = new TaskCellEditors(container, this);
    m_delegate = new TaskCellDelegate(m_editors, this);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("taskTable"));
    // Created after the models, the delegate and the editors because it is handed pointers to all
    // of them.
    m_core = new TaskTableCore(m_table, m_tasks, m_rows, m_delegate, m_editors, 44);
    // The board's add button floats over the table's lower end.
    global::BottomRoom::keep(m_table, global::ShimmerAddButton::clearance);
    // Scrolls by pixels instead of jumping a whole row at a time.
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setFrameShape(QFrame::StyledPanel);
    // The theme colours are written into the text once, at construction; %2 serves for both the
    // frame and the row lines.
    m_table->setStyleSheet(QStringLiteral("QTableView { background: %1; border: 1px solid %2; "
                                          "border-radius: 8px; } QTableView::item { border-bottom: "
                                          "1px solid %2; }")
                               .arg(global::Theme::colors().surface.name(),
                                    global::Theme::colors().outlineVariant.name()));
    // Sorting is driven from here rather than by the table view's own sorting, since the order
    // comes from the proxy's selector.
    connect(
        m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, &TableView::tapHeading);
    layout->addWidget(m_table);

    connect(m_core, &TaskTableCore::cellTapped, this, [this](const Task &task, int column) {
        tapTask(task, column);
    });
    connect(m_core, &TaskTableCore::editRequested, this, [this](const Task &task) {
        BoardDialog::openNew<TaskForm>(this, m_container, task);
    });
    // The returned task is dropped; a QCoro coroutine starts at once and carries on without its
    // handle.
    connect(m_core, &TaskTableCore::deleteRequested, this, [this](const Task &task) {
        deleteTask(task);
    });
    connect(m_editors, &TaskCellEditors::slotChanged, m_core, &TaskTableCore::syncEditor);
    connect(m_editors, &TaskCellEditors::requestFailed, this, [this](const QString &message) {
        global::AppFrame::showMessage(
            this, global::shownFailureText(message), global::MessageKind::Error);
    });

    // This watcher replaces the rows, whereas the four below only redraw them.
    container.watch(filteredTasksProvider, this, [this](const QList<Task> &tasks) {
        m_tasks->setTasks(tasks);
    });
    // Generic because the four providers deliver different value types and the value itself is not
    // needed. Updating the viewport makes the delegate paint the visible cells again without
    // touching the task model.
    const auto repaint = [this](const auto &) {
        m_table->viewport()->update();
    };
    container.watch(getAllProjectsProvider, this, repaint);
    container.watch(getAllSprintsProvider, this, repaint);
    container.watch(getAllLabelsProvider, this, repaint);
    container.watch(getAllStatusesProvider, this, repaint);

    // One subscription, for the board selected now.
    m_feed = listenToSelectedBoardFeed(container, this, QStringLiteral("TableView"));
}

// An empty result marks a column that cannot be sorted; tapHeading relies on this to turn such
// taps away.
std::optional<TaskSort::Field> TableView::sortField(int column)
{
    switch (column) {
    case TaskListModel::Title:
        return TaskSort::Field::Title;
    case TaskListModel::Project:
        return TaskSort::Field::Project;
    case TaskListModel::Sprint:
        return TaskSort::Field::Sprint;
    case TaskListModel::Label:
        return TaskSort::Field::Label;
    case TaskListModel::Status:
        return TaskSort::Field::Status;
    case TaskListModel::DueDate:
        return TaskSort::Field::DueDate;
    case TaskListModel::Assignee:
        return TaskSort::Field::Assignee;
    default:
        return std::nullopt;
    }
}

void TableView::tapHeading(int column)
{
    // QHeaderView can move its arrow on a click by itself, so a tap on an unsortable column sets
    // it back to the sort still in force.
    if (!sortField(column)) {
        m_table->horizontalHeader()->setSortIndicator(
            m_sortColumn, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    // Must precede the next assignment, which would make the comparison true for any column. With
    // column 2 ascending, tapping 2 turns it descending; tapping 4 then sorts by 4 ascending.
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    m_table->horizontalHeader()->setSortIndicator(
        column, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Comes after both fields are set, because the selector given to the proxy in the constructor
    // reads them.
    m_rows->reselect();
}

void TableView::tapCell(int row, int column)
{
    // Rows are counted in the proxy's displayed order. With three rows, 0 to 2 are accepted, while
    // -1 and 3 are ignored.
    if (row < 0 || row >= m_rows->rowCount())
        return;
    tapTask(m_rows->taskAt(row), column);
}

void TableView::tapTask(const Task &task, int column)
{
    // The title has no in-place editing here: it opens the full form, and other columns go to the
    // shared editors.
    if (column == TaskListModel::Title)
        BoardDialog::openNew<TaskForm>(this, m_container, task);
    else
        TaskTableCore::tapEditorCell(m_editors, this, task, column);
}

QCoro::Task<> TableView::deleteTask(Task task)
{
    // Built in its own statement because the task is moved in the next one. Argument evaluation
    // order is unspecified, so composing the question inside that call could read a task already
    // moved from.
    const QString question = TaskDeletion::tableQuestion(task);
    return TaskDeletion::deleteFromView(this, m_container, std::move(task), question, true);
}

} // namespace pelorin::board
