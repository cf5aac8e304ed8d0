/*
 * Lays out one group of tasks as a table with no vertical scrolling of its own, and swaps it for a
 * centred text when the group has no rows. A TaskRowsProxy picks the group's rows out of the
 * shared task list, and a TaskTableCore is set over the table, proxy and delegate. The core
 * reports taps with a whole Task, which leave here as signals carrying the task's id. When the
 * core reports a resize, fitHeight works out the height again.
 */
#include "grouped_task_table.h"

#include "board/widgets/task_cell_delegate.h"
#include "board/widgets/task_list_model.h"
#include "board/widgets/task_rows_proxy.h"
#include "board/widgets/task_table_core.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

namespace pelorin::board {

namespace {

constexpr int headerHeight = 44;

} // namespace

GroupedTaskTable::GroupedTaskTable(TaskListModel *tasks,
                                   TaskRowsProxy::Select select,
                                   TaskCellEditors *editors,
                                   int hiddenColumn,
                                   const QString &emptyText,
                                   QWidget *parent)
    : QWidget(parent)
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
    global::setTextColor(m_empty, QColor(global::Theme::Shade::grey600));
    layout->addWidget(m_empty);

    m_rows = new TaskRowsProxy(this);
    // select is moved away here and must not be used further down.
    m_rows->setTasks(tasks, std::move(select));
    m_delegate = new TaskCellDelegate(editors, this);
    m_delegate->setGroupedLook(true);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("groupTable"));
    // The core is handed the table, the proxy and the delegate as pointers, so all three must
    // exist before this line.
    m_core =
        new TaskTableCore(m_table, tasks, m_rows, m_delegate, editors, headerHeight, hiddenColumn);
    // fitHeight makes the table tall enough for all its rows, so a vertical bar would have nothing
    // to scroll. A horizontal bar may still appear, and fitHeight adds its height.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setStyleSheet(
        QStringLiteral("QTableView { background: %1; border: none; } QTableView::item { "
                       "border-bottom: 1px solid %2; } QHeaderView::section { background: %3; "
                       "border: none; padding-left: 8px; }")
            .arg(colors.surface.name(),
                 colors.outlineVariant.name(),
                 colors.surfaceContainerHigh.name()));
    layout->addWidget(m_table);
    connect(m_table->horizontalHeader(),
            &QHeaderView::sectionClicked,
            this,
            &GroupedTaskTable::headingTapped);
    connect(m_core, &TaskTableCore::cellTapped, this, [this](const Task &task, int column) {
        emit cellTapped(task.id(), column);
    });
    connect(m_core, &TaskTableCore::editRequested, this, [this](const Task &task) {
        emit editRequested(task.id());
    });
    connect(m_core, &TaskTableCore::deleteRequested, this, [this](const Task &task) {
        emit deleteRequested(task.id());
    });
    connect(m_core, &TaskTableCore::resized, this, &GroupedTaskTable::fitHeight);
    // Settles which of the text and the table shows before the core sends its first signal.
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
    m_core->syncEditor(column);
}

void GroupedTaskTable::fitHeight()
{
    const bool empty = m_rows->rowCount() == 0;
    m_empty->setVisible(empty);
    m_table->setVisible(!empty);
    if (empty)
        return;
    // Header, 2 px extra, then each row's own height, as rows may differ: three rows of 40 px give
    // 44 + 2 + 120 = 166 px.
    int height = headerHeight + 2;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        height += m_table->rowHeight(row);
    // The bar takes its room from inside the table, so without this it would cover part of the
    // last row.
    if (m_table->horizontalScrollBar()->isVisible())
        height += m_table->horizontalScrollBar()->sizeHint().height();
    m_table->setFixedHeight(height);
}

} // namespace pelorin::board
