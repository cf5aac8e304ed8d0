#include "table_view.h"

#include "board/screens/task_form.h"
#include "board/services/board_providers.h"
#include "board/services/task_filter_providers.h"
#include "board/widgets/task_cell_delegate.h"
#include "board/widgets/task_deletion.h"
#include "board/widgets/task_list_model.h"
#include "board/widgets/task_rows_proxy.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_room.h"
#include "global/widgets/shimmer_add_button.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

namespace pelorin::board {

namespace {

Q_LOGGING_CATEGORY(lcTable, "pelorin.board")

constexpr int rowHeight = 52;
constexpr int openAssigneeHeight = 124;
// Fixed widths of the columns after the title; the title takes the rest, at least 220.
constexpr int columnWidths[TaskListModel::ColumnCount] = {220, 150, 150, 150, 150, 140, 200, 100};
constexpr int openAssigneeWidth = 304;

} // namespace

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
    m_rows->setTasks(m_tasks, [this](const QList<Task> &tasks) {
        return m_order.sortedRows(tasks, *sortField(m_sortColumn), m_ascending);
    });
    m_editors = new TaskCellEditors(container, this);
    m_delegate = new TaskCellDelegate(m_editors, this);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("taskTable"));
    m_table->setAccessibleName(QStringLiteral("Tasks"));
    m_table->setModel(m_rows);
    m_table->setItemDelegate(m_delegate);
    // The board's add button floats over the table's lower end.
    global::BottomRoom::keep(m_table, global::ShimmerAddButton::clearance);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setMouseTracking(true);
    m_table->setWordWrap(false);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::StyledPanel);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_table->verticalHeader()->setMinimumSectionSize(rowHeight);
    m_table->setStyleSheet(QStringLiteral("QTableView { background: %1; border: 1px solid %2; "
                                          "border-radius: 8px; } QTableView::item { border-bottom: "
                                          "1px solid %2; }")
                               .arg(global::Theme::colors().surface.name(),
                                    global::Theme::colors().outlineVariant.name()));
    QHeaderView *header = m_table->horizontalHeader();
    TaskCellDelegate::setUpHeader(header, 44);
    connect(header, &QHeaderView::sectionClicked, this, &TableView::tapHeading);
    layout->addWidget(m_table);
    for (int column = 0; column < TaskListModel::ColumnCount; ++column)
        m_table->setColumnWidth(column, columnWidths[column]);
    m_table->viewport()->installEventFilter(this);
    m_table->installEventFilter(this);

    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == TaskListModel::Actions) {
            const QPoint point = m_table->viewport()->mapFromGlobal(QCursor::pos());
            const int action = TaskCellDelegate::actionAt(m_table->visualRect(index), point);
            if (const Task *task = TaskListModel::taskOf(index)) {
                if (action == 0)
                    TaskForm::openOver(this, m_container, *task);
                else if (action == 1)
                    deleteTask(*task);
            }
            return;
        }
        tapCell(index.row(), index.column());
    });
    connect(m_editors, &TaskCellEditors::slotChanged, this, &TableView::syncEditors);
    connect(m_editors, &TaskCellEditors::requestFailed, this, [this](const QString &message) {
        global::AppFrame::showMessage(
            this, global::shownFailureText(message), global::MessageKind::Error);
    });
    connect(
        m_delegate,
        &TaskCellDelegate::choiceMade,
        this,
        [this](TaskCellEditors::Column column, const QString &taskId, std::optional<QString> id) {
            const int row = m_tasks->rowOfId(taskId);
            if (!id || row < 0) {
                m_editors->dismiss(column);
                return;
            }
            m_editors->choose(column, m_tasks->taskAt(row), *id);
        });
    connect(m_delegate, &TaskCellDelegate::assigneesSaved, this, [this](const QString &taskId) {
        const int row = m_tasks->rowOfId(taskId);
        if (row >= 0)
            m_editors->saveAssignees(m_tasks->taskAt(row));
    });
    connect(m_delegate, &TaskCellDelegate::assigneesCancelled, this, [this] {
        m_editors->dismiss(TaskCellEditors::Column::Assignee);
    });
    // A rebuild of the rows closes the editor widgets; the open cells come back from the slots.
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        m_openEditors.clear();
        for (auto column : {TaskCellEditors::Column::Project,
                            TaskCellEditors::Column::Sprint,
                            TaskCellEditors::Column::Label,
                            TaskCellEditors::Column::Status,
                            TaskCellEditors::Column::Assignee})
            syncEditors(column);
    });

    container.watch(filteredTasksProvider, this, [this](const QList<Task> &tasks) {
        m_tasks->setTasks(tasks);
    });
    const auto repaint = [this](const auto &) {
        m_table->viewport()->update();
    };
    container.watch(getAllProjectsProvider, this, repaint);
    container.watch(getAllSprintsProvider, this, repaint);
    container.watch(getAllLabelsProvider, this, repaint);
    container.watch(getAllStatusesProvider, this, repaint);

    // One subscription, for the board selected now.
    if (const std::optional<QString> boardId = container.read(selectedBoardIdProvider)) {
        const QString id = *boardId;
        m_feed =
            container.listen(boardSocketProvider(id), this, [id](const auto &, const auto &next) {
                if (next.hasValue())
                    qCInfo(lcTable) << "WebSocket connected for TableView - board" << id;
            });
    }
}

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
    if (!sortField(column)) {
        m_table->horizontalHeader()->setSortIndicator(
            m_sortColumn, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    m_table->horizontalHeader()->setSortIndicator(
        column, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_rows->reselect();
}

void TableView::tapCell(int row, int column)
{
    if (row < 0 || row >= m_rows->rowCount())
        return;
    const Task task = m_rows->taskAt(row);
    switch (column) {
    case TaskListModel::Title:
        TaskForm::openOver(this, m_container, task);
        return;
    case TaskListModel::DueDate:
        m_editors->pickDueDateOver(this, task);
        return;
    case TaskListModel::Actions:
        return;
    default:
        break;
    }
    const auto editorColumn = TaskCellDelegate::editorColumn(column);
    // A tap on the open cell itself goes to its editor widget, not here.
    if (editorColumn && m_editors->openTask(*editorColumn) != task.id())
        m_editors->open(*editorColumn, task);
}

void TableView::syncEditors(TaskCellEditors::Column column)
{
    const int tableColumn = [column] {
        switch (column) {
        case TaskCellEditors::Column::Project:
            return int(TaskListModel::Project);
        case TaskCellEditors::Column::Sprint:
            return int(TaskListModel::Sprint);
        case TaskCellEditors::Column::Label:
            return int(TaskListModel::Label);
        case TaskCellEditors::Column::Status:
            return int(TaskListModel::Status);
        case TaskCellEditors::Column::Assignee:
            break;
        }
        return int(TaskListModel::Assignee);
    }();
    const std::optional<QString> open = m_editors->openTask(column);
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
    if (column == TaskCellEditors::Column::Assignee)
        m_table->setColumnWidth(tableColumn, open ? openAssigneeWidth : columnWidths[tableColumn]);
    if (!open)
        return;
    const int sourceRow = m_tasks->rowOfId(*open);
    const QModelIndex index = m_rows->mapFromSource(m_tasks->index(sourceRow, tableColumn));
    if (!index.isValid())
        return;
    if (column == TaskCellEditors::Column::Assignee)
        m_table->setRowHeight(index.row(), openAssigneeHeight);
    m_table->openPersistentEditor(index);
    m_openEditors.insert(tableColumn, QPersistentModelIndex(index));
    if (QWidget *editor = m_table->indexWidget(index))
        editor->setFocus();
    fitColumns();
}

void TableView::fitColumns()
{
    int others = 0;
    for (int column = 1; column < TaskListModel::ColumnCount; ++column)
        others += m_table->columnWidth(column);
    const int room = m_table->viewport()->width() - others;
    m_table->setColumnWidth(TaskListModel::Title, std::max(columnWidths[0], room));
}

bool TableView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = m_table->currentIndex();
        if (current.isValid()
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                || key->key() == Qt::Key_Space)) {
            if (current.column() == TaskListModel::Actions) {
                if (const Task *task = TaskListModel::taskOf(current))
                    TaskForm::openOver(this, m_container, *task);
            } else
                tapCell(current.row(), current.column());
            return true;
        }
        if (current.isValid() && key->key() == Qt::Key_Delete) {
            if (const Task *task = TaskListModel::taskOf(current))
                deleteTask(*task);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> TableView::deleteTask(Task task)
{
    try {
        co_await TaskDeletion::confirmAndDelete(
            this, m_container, task, TaskDeletion::tableQuestion(task), true);
    } catch (...) {
        qCWarning(lcTable) << "The task could not be deleted:" << global::currentExceptionText();
    }
}

} // namespace pelorin::board
