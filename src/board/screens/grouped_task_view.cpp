/*
 * Shows the filtered tasks in a column of collapsible panels with one table per group. buildGroups
 * says which groups there are and keyOf which key a task has; the tables share one task model, one
 * set of cell editors and one sort order. After start, changed tasks go into the model first and
 * then to regroup, which replaces the panels only if the groups differ. Each table gets its rows
 * from rowsOf, which picks the group's tasks and sorts them.
 */
#include "grouped_task_view.h"

#include "board/screens/table_view.h"
#include "board/screens/task_form.h"
#include "board/services/board_providers.h"
#include "board/services/selected_board_feed.h"
#include "board/services/task_filter_providers.h"
#include "board/widgets/grouped_task_table.h"
#include "board/widgets/task_deletion.h"
#include "board/widgets/task_list_model.h"
#include "board/widgets/task_table_core.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_room.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/shimmer_add_button.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QTableView>

namespace pelorin::board {

namespace {

Q_LOGGING_CATEGORY(lcGrouped, "pelorin.board")

constexpr TaskCellEditors::Column editorColumns[] = {TaskCellEditors::Column::Project,
                                                     TaskCellEditors::Column::Sprint,
                                                     TaskCellEditors::Column::Label,
                                                     TaskCellEditors::Column::Status,
                                                     TaskCellEditors::Column::Assignee};

} // namespace

GroupedTaskView::GroupedTaskView(platform::ProviderContainer &container,
                                 int hiddenColumn,
                                 Wording wording,
                                 QWidget *parent)
    : QScrollArea(parent)
    , m_container(container)
    , m_hiddenColumn(hiddenColumn)
    , m_wording(std::move(wording))
{
    setAccessibleName(QStringLiteral("Tasks by ") + m_wording.kind.toLower());
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("groups"));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(12, 12, 12, 12);
    m_column->setSpacing(12);
    // The stretch stays last, since regroup inserts the panels ahead of it; it keeps them at the
    // top when they do not fill the view.
    m_column->addStretch(1);
    setWidget(m_content);
    // The board's add button floats over the groups' lower end.
    global::BottomRoom::keep(this, global::ShimmerAddButton::clearance);

    m_tasks = new TaskListModel(this);
    m_editors = new TaskCellEditors(container, this);
    connect(m_editors, &TaskCellEditors::slotChanged, this, &GroupedTaskView::syncEditors);
    connect(m_editors, &TaskCellEditors::requestFailed, this, [this](const QString &message) {
        global::AppFrame::showMessage(
            this, global::shownFailureText(message), global::MessageKind::Error);
    });
}

GroupedTaskView::~GroupedTaskView() = default;

// Call it once after construction: until then the view has no tasks and no groups, and a second
// call would add a second set of watches.
void GroupedTaskView::start(const char *feedName)
{
    m_container.watch(filteredTasksProvider, this, [this](const QList<Task> &tasks) {
        m_tasks->setTasks(tasks);
        regroup();
    });
    const auto regroupOn = [this](const auto &) {
        regroup();
    };
    m_container.watch(getAllProjectsProvider, this, regroupOn);
    m_container.watch(getAllSprintsProvider, this, regroupOn);
    m_container.watch(selectedProjectIdsProvider, this, regroupOn);
    m_container.watch(selectedSprintIdsProvider, this, regroupOn);
    // New labels or statuses do not change the groups here, so the panels stay and only the
    // visible cells are drawn again.
    const auto repaint = [this](const auto &) {
        for (GroupedTaskTable *table : std::as_const(m_tables))
            table->table()->viewport()->update();
    };
    m_container.watch(getAllLabelsProvider, this, repaint);
    m_container.watch(getAllStatusesProvider, this, repaint);
    regroup();

    // One subscription, for the board selected now.
    m_feed = listenToSelectedBoardFeed(m_container, this, QString::fromLatin1(feedName));
}

// An index outside the list gives null.
GroupedTaskTable *GroupedTaskView::tableOf(int group) const
{
    return m_tables.value(group);
}

// The pseudo group collects tasks with a blank key besides those that carry its id: a key of two
// spaces belongs there and to no ordinary group. A key that matches no group leaves its task out
// of the view.
bool GroupedTaskView::belongs(const QString &key, const Group &group)
{
    if (group.pseudo)
        return key.trimmed().isEmpty() || key == group.id;
    return key == group.id;
}

std::optional<TaskSort::Field> GroupedTaskView::sortField(int column)
{
    // As the table's keys, but statuses by their names.
    if (column == TaskListModel::Status)
        return TaskSort::Field::StatusName;
    return TableView::sortField(column);
}

// The group is looked up by id on each call, because a table's closure keeps only the id; if the
// group is gone, the table gets no rows.
QList<int> GroupedTaskView::rowsOf(const QString &groupId, const QList<Task> &tasks) const
{
    const auto group = std::find_if(
        m_groups.cbegin(), m_groups.cend(), [&](const Group &g) { return g.id == groupId; });
    if (group == m_groups.cend())
        return {};
    QList<int> rows;
    QList<Task> mine;
    for (int i = 0; i < tasks.size(); ++i) {
        if (belongs(keyOf(tasks.at(i)), *group)) {
            rows.append(i);
            mine.append(tasks.at(i));
        }
    }
    QList<int> result;
    result.reserve(rows.size());
    // sortedRows gives positions within mine, which rows turns back into model rows: with rows 2,
    // 5, 7 and the order 2, 0, 1 the result is 7, 2, 5. m_sortColumn must be a column with a sort
    // field, as the optional is not checked; tapHeading stores no other.
    for (int index : TaskSort::sortedRows(mine, *sortField(m_sortColumn), m_ascending))
        result.append(rows.at(index));
    return result;
}

void GroupedTaskView::regroup()
{
    const QList<Group> groups = buildGroups();
    // Equal groups keep their panels, so a mere change of tasks does not rebuild the view. The
    // second test makes sure that panels exist exactly when there are groups.
    if (groups == m_groups && !m_panels.isEmpty() == !groups.isEmpty())
        return;
    // The open or closed state goes by position, not by id. It survives a rebuild with the same
    // number of groups; with another number all panels open again.
    if (m_expanded.size() != groups.size())
        m_expanded = QList<bool>(groups.size(), true);
    // Must be set before the tables are made, because their closures look for their group in
    // m_groups.
    m_groups = groups;
    for (GroupPanel *panel : std::as_const(m_panels))
        delete panel;
    m_panels.clear();
    m_tables.clear();
    for (int i = 0; i < groups.size(); ++i) {
        const Group &group = groups.at(i);
        const QString id = group.id;
        auto *table = new GroupedTaskTable(
            m_tasks,
            [this, id](const QList<Task> &tasks) { return rowsOf(id, tasks); },
            m_editors,
            m_hiddenColumn,
            QStringLiteral("No tasks in this ") + m_wording.kind.toLower());
        table->setSortIndicator(m_sortColumn, m_ascending);
        auto *panel = new GroupPanel(group.head, table, m_content);
        panel->setExpanded(m_expanded.at(i));
        // The panel's position is looked up at the click. If it is no longer listed, indexOf gives
        // -1 and toggle ignores it.
        connect(panel, &GroupPanel::toggleRequested, this, [this, panel] {
            toggle(int(m_panels.indexOf(panel)));
        });
        connect(panel, &GroupPanel::editRequested, this, [this, id] { editGroup(id); });
        // Captures a copy of the whole group, so the question and the request still have its title
        // and id after a regroup.
        connect(panel, &GroupPanel::deleteRequested, this, [this, group] { deleteGroup(group); });
        connect(table, &GroupedTaskTable::headingTapped, this, &GroupedTaskView::tapHeading);
        connect(table, &GroupedTaskTable::cellTapped, this, &GroupedTaskView::tapCell);
        connect(table, &GroupedTaskTable::editRequested, this, [this](const QString &taskId) {
            if (const std::optional<Task> task = taskWithId(taskId))
                BoardDialog::openNew<TaskForm>(this, m_container, *task);
        });
        connect(table, &GroupedTaskTable::deleteRequested, this, [this](const QString &taskId) {
            if (const std::optional<Task> task = taskWithId(taskId))
                deleteTask(*task);
        });
        m_column->insertWidget(i, panel);
        m_panels.append(panel);
        m_tables.append(table);
    }
}

void GroupedTaskView::toggle(int group)
{
    if (group < 0 || group >= m_expanded.size())
        return;
    m_expanded[group] = !m_expanded.at(group);
    m_panels.at(group)->setExpanded(m_expanded.at(group));
}

// A second tap on the sorted column reverses the order, and another column starts ascending. A
// column without a sort field leaves the order alone, but the indicators are still set back to the
// column in force.
void GroupedTaskView::tapHeading(int column)
{
    if (sortField(column)) {
        m_ascending = column == m_sortColumn ? !m_ascending : true;
        m_sortColumn = column;
    }
    for (GroupedTaskTable *table : std::as_const(m_tables)) {
        table->setSortIndicator(m_sortColumn, m_ascending);
        if (sortField(column))
            table->reselect();
    }
}

// The task is fetched by id, so a tap on one that has since left the model does nothing. A title
// opens the form; other columns go to the shared editors.
void GroupedTaskView::tapCell(const QString &taskId, int column)
{
    const std::optional<Task> task = taskWithId(taskId);
    if (!task)
        return;
    if (column == TaskListModel::Title)
        BoardDialog::openNew<TaskForm>(this, m_container, *task);
    else
        TaskTableCore::tapEditorCell(m_editors, this, *task, column);
}

// The signal names a column but no group, so all tables are told.
void GroupedTaskView::syncEditors(TaskCellEditors::Column column)
{
    for (GroupedTaskTable *table : std::as_const(m_tables))
        table->syncEditor(column);
}

std::optional<Task> GroupedTaskView::taskWithId(const QString &id) const
{
    const int row = m_tasks->rowOfId(id);
    if (row < 0)
        return std::nullopt;
    return m_tasks->taskAt(row);
}

// The question is built in its own statement because the task is moved into the call, and the
// order in which arguments are evaluated is not fixed.
QCoro::Task<> GroupedTaskView::deleteTask(Task task)
{
    const QString question = TaskDeletion::tableQuestion(task);
    return TaskDeletion::deleteFromView(this, m_container, std::move(task), question, true);
}

// The group is taken by value, since a regroup during one of the waits replaces m_groups and the
// panels.
QCoro::Task<> GroupedTaskView::deleteGroup(Group group)
{
    QPointer<GroupedTaskView> self(this);
    platform::ProviderContainer *scope = &m_container;
    try {
        const QString question = QStringLiteral("Are you sure you want to delete ")
                                 + m_wording.kind.toLower() + QStringLiteral(" \"")
                                 + group.head.title + QStringLiteral("\"? ")
                                 + m_wording.deleteConsequence;
        const bool yes = co_await global::ConfirmDialog::ask(
            this, QStringLiteral("Delete ") + m_wording.kind, question);
        // The view can be destroyed during any wait, so self is tested after each one before
        // members are used again.
        if (!yes || !self)
            co_return;
        // The request is not sent until the encryption key has loaded; a failure to load it ends
        // in the handler below.
        co_await scope->future(global::encryptionKeyProvider);
        if (!self)
            co_return;
        co_await sendDelete(scope->read(boardServiceProvider), group.id);
        if (!self)
            co_return;
        invalidateAfterDelete();
        global::AppFrame::showMessage(this,
                                      m_wording.kind + QStringLiteral(" \"") + group.head.title
                                          + QStringLiteral("\" deleted"));
    } catch (...) {
        const QString message = global::currentExceptionText();
        // The failure is logged even if the view is gone; only the reload and the message bar need
        // it alive.
        qCWarning(lcGrouped) << "Board error:" << message;
        if (self) {
            // Show what is stored.
            invalidateAfterDelete();
            global::AppFrame::showMessage(
                this, global::shownFailureText(message), global::MessageKind::Error);
        }
    }
}

} // namespace pelorin::board
