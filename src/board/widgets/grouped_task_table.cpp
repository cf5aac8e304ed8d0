#include "grouped_task_table.h"

#include "board/widgets/task_cell_delegate.h"
#include "board/widgets/task_list_model.h"
#include "board/widgets/task_rows_proxy.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

namespace pelorin::board {

namespace {

constexpr int rowHeight = 52;
constexpr int headerHeight = 44;
constexpr int openAssigneeHeight = 124;
constexpr int openAssigneeWidth = 304;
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

GroupedTaskTable::GroupedTaskTable(TaskListModel *tasks,
                                   TaskRowsProxy::Select select,
                                   TaskCellEditors *editors,
                                   int hiddenColumn,
                                   const QString &emptyText,
                                   QWidget *parent)
    : QWidget(parent)
    , m_tasks(tasks)
    , m_editors(editors)
    , m_hiddenColumn(hiddenColumn)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const global::Theme::Colors &colors = global::Theme::colors();

    m_empty = new QLabel(emptyText, this);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(56);
    QFont font = m_empty->font();
    font.setPixelSize(16);
    m_empty->setFont(font);
    m_empty->setStyleSheet(QStringLiteral("color: #757575;"));
    layout->addWidget(m_empty);

    m_rows = new TaskRowsProxy(this);
    m_rows->setTasks(tasks, std::move(select));
    m_delegate = new TaskCellDelegate(editors, this);
    m_delegate->setGroupedLook(true);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("groupTable"));
    m_table->setAccessibleName(QStringLiteral("Tasks"));
    m_table->setModel(m_rows);
    m_table->setItemDelegate(m_delegate);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setMouseTracking(true);
    m_table->setWordWrap(false);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_table->verticalHeader()->setMinimumSectionSize(rowHeight);
    m_table->setStyleSheet(
        QStringLiteral("QTableView { background: %1; border: none; } QTableView::item { "
                       "border-bottom: 1px solid %2; } QHeaderView::section { background: %3; "
                       "border: none; padding-left: 8px; }")
            .arg(colors.surface.name(),
                 colors.outlineVariant.name(),
                 colors.surfaceContainerHigh.name()));
    QHeaderView *header = m_table->horizontalHeader();
    TaskCellDelegate::setUpHeader(header, headerHeight);
    for (int column = 0; column < TaskListModel::ColumnCount; ++column)
        m_table->setColumnWidth(column, columnWidths[column]);
    m_table->setColumnHidden(hiddenColumn, true);
    layout->addWidget(m_table);
    connect(header, &QHeaderView::sectionClicked, this, &GroupedTaskTable::headingTapped);
    m_table->viewport()->installEventFilter(this);
    m_table->installEventFilter(this);

    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) {
        const Task *task = TaskListModel::taskOf(index);
        if (!task)
            return;
        if (index.column() == TaskListModel::Actions) {
            const QPoint point = m_table->viewport()->mapFromGlobal(QCursor::pos());
            const int action = TaskCellDelegate::actionAt(m_table->visualRect(index), point);
            if (action == 0)
                emit editRequested(task->id());
            else if (action == 1)
                emit deleteRequested(task->id());
            return;
        }
        emit cellTapped(task->id(), index.column());
    });
    // A rebuild of the rows closes the editor widgets; the open cells come back from the slots.
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        m_openEditors.clear();
        for (auto column : {TaskCellEditors::Column::Project,
                            TaskCellEditors::Column::Sprint,
                            TaskCellEditors::Column::Label,
                            TaskCellEditors::Column::Status,
                            TaskCellEditors::Column::Assignee})
            syncEditor(column);
        fitHeight();
    });
    fitHeight();
}

void GroupedTaskTable::reselect()
{
    m_rows->reselect();
}

void GroupedTaskTable::setSortIndicator(int column, bool ascending)
{
    m_table->horizontalHeader()->setSortIndicator(
        column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void GroupedTaskTable::syncEditor(TaskCellEditors::Column column)
{
    const int tableColumn = tableColumnOf(column);
    if (tableColumn == m_hiddenColumn)
        return;
    const std::optional<QString> open = m_editors->openTask(column);
    const QPersistentModelIndex current = m_openEditors.value(tableColumn);
    const Task *shown = current.isValid() ? TaskListModel::taskOf(current) : nullptr;
    if (shown && open && shown->id() == *open)
        return;
    if (current.isValid()) {
        m_table->closePersistentEditor(current);
        if (column == TaskCellEditors::Column::Assignee)
            m_table->setRowHeight(current.row(), rowHeight);
    }
    m_openEditors.remove(tableColumn);
    QModelIndex index;
    if (open) {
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
        if (QWidget *editor = m_table->indexWidget(index))
            editor->setFocus();
    }
    fitColumns();
    fitHeight();
}

void GroupedTaskTable::fitHeight()
{
    const bool empty = m_rows->rowCount() == 0;
    m_empty->setVisible(empty);
    m_table->setVisible(!empty);
    if (empty)
        return;
    int height = headerHeight + 2;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        height += m_table->rowHeight(row);
    if (m_table->horizontalScrollBar()->isVisible())
        height += m_table->horizontalScrollBar()->sizeHint().height();
    m_table->setFixedHeight(height);
}

void GroupedTaskTable::fitColumns()
{
    int others = 0;
    for (int column = 1; column < TaskListModel::ColumnCount; ++column) {
        if (!m_table->isColumnHidden(column))
            others += m_table->columnWidth(column);
    }
    const int room = m_table->viewport()->width() - others;
    m_table->setColumnWidth(TaskListModel::Title, std::max(columnWidths[0], room));
}

bool GroupedTaskTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
        fitHeight();
    }
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = m_table->currentIndex();
        const Task *task = current.isValid() ? TaskListModel::taskOf(current) : nullptr;
        if (task
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                || key->key() == Qt::Key_Space)) {
            if (current.column() == TaskListModel::Actions)
                emit editRequested(task->id());
            else
                emit cellTapped(task->id(), current.column());
            return true;
        }
        if (task && key->key() == Qt::Key_Delete) {
            emit deleteRequested(task->id());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::board
