/*
 * Holds what is being edited in a task table and turns each edit into a request. open copies the
 * task's own values into the pending maps, widgets read them through entries and editFace, and
 * choose, pickDueDate or saveAssignees hands a Change to send. send waits for the encryption key,
 * calls the service and invalidates the task list, whether the request worked or not. The pending
 * maps outlive the open slot, so open has to run first to replace values left from an earlier
 * edit. Requests are coroutines, and code after a wait checks that this object still exists before
 * using it.
 */
#include "task_cell_editors.h"

#include "board/models/board_color.h"
#include "board/services/board_providers.h"
#include "board/widgets/task_list_model.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/widgets/date_picker_dialog.h"
#include "platform/date_format/clock.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QLoggingCategory>
#include <QPointer>

namespace pelorin::board {

namespace {

Q_LOGGING_CATEGORY(lcCellEditors, "pelorin.board")

QString textOf(const QJsonObject &object, const QString &key)
{
    // A missing key and a JSON null both give an empty text; other values go through textOfValue,
    // so that ids can be compared as strings.
    const QJsonValue value = object.value(key);
    return value.isUndefined() || value.isNull() ? QString() : platform::textOfValue(value);
}

// Forces full alpha, so a colour stored half transparent still gives a solid chip.
QColor opaque(const QString &text, QRgb fallback)
{
    QColor color = boardColor(text, QColor::fromRgba(fallback));
    color.setAlpha(255);
    return color;
}

} // namespace

TaskCellEditors::TaskCellEditors(platform::ProviderContainer &container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
    // A menu may open before its list has come.
    const auto changed = [this](Column column) {
        // Builds one listener per column. The arguments differ in type between the providers and
        // are ignored, hence the generic lambda; column is captured by value because the listener
        // outlives the constructor. Assignee has no list here, so entriesChanged is not emitted
        // for it.
        return [this, column](const auto &, const auto &) {
            emit entriesChanged(column);
        };
    };
    m_container.listen(getAllProjectsProvider, this, changed(Column::Project));
    m_container.listen(getAllSprintsProvider, this, changed(Column::Sprint));
    m_container.listen(getAllLabelsProvider, this, changed(Column::Label));
    m_container.listen(getAllStatusesProvider, this, changed(Column::Status));
}

// Names and colours come from the details carried by the task, not from the board's lists, so a
// cell can be drawn before those lists have loaded.
TaskCellEditors::Face TaskCellEditors::displayFace(Column column, const Task &task)
{
    const QString dash = QStringLiteral("—");
    switch (column) {
    case Column::Project: {
        const QString name = TaskListModel::detailName(task.projectDetail());
        return {task.project(), name.isEmpty() ? dash : name};
    }
    case Column::Sprint: {
        const QString name = TaskListModel::detailName(task.sprintDetail());
        return {task.sprint().value_or(QString()), name.isEmpty() ? dash : name};
    }
    case Column::Label:
        // Without details the face is a plain dash and not a chip. editFace differs: it keeps the
        // chip, in the fallback colour.
        if (!task.labelDetail())
            return {QString(), dash};
        return {task.label().value_or(QString()),
                TaskListModel::detailName(task.labelDetail()),
                true,
                opaque(TaskListModel::detailColor(task.labelDetail()), labelFallback)};
    case Column::Status:
        if (!task.statusDetail())
            return {QString(), dash};
        return {task.status(),
                TaskListModel::detailName(task.statusDetail()),
                true,
                opaque(TaskListModel::detailColor(task.statusDetail()), statusFallback)};
    case Column::Assignee:
        break;
    }
    return {};
}

// What choose compares a new id with. No sprint and no label both read as the empty text, so
// choosing an empty id for a task without a sprint counts as no change.
QString TaskCellEditors::currentId(Column column, const Task &task)
{
    switch (column) {
    case Column::Project:
        return task.project();
    case Column::Sprint:
        return task.sprint().value_or(QString());
    case Column::Label:
        return task.label().value_or(QString());
    case Column::Status:
        return task.status();
    case Column::Assignee:
        break;
    }
    return {};
}

// A list without a value yields no entries; the constructor's listeners announce it when it
// changes, and an open menu then asks again.
QList<TaskCellEditors::Face> TaskCellEditors::entries(Column column) const
{
    QList<Face> result;
    switch (column) {
    case Column::Project:
        for (const Project &project : m_container.read(getAllProjectsProvider).valueOr({}))
            result.append({project.id(), project.name()});
        break;
    case Column::Sprint:
        for (const Sprint &sprint : m_container.read(getAllSprintsProvider).valueOr({}))
            result.append({sprint.id(), sprint.name()});
        break;
    case Column::Label:
        for (const QJsonObject &label : m_container.read(getAllLabelsProvider).valueOr({})) {
            result.append({textOf(label, QStringLiteral("id")),
                           textOf(label, QStringLiteral("name")),
                           true,
                           opaque(textOf(label, QStringLiteral("color")), labelFallback)});
        }
        break;
    case Column::Status:
        for (const QJsonObject &status : m_container.read(getAllStatusesProvider).valueOr({})) {
            // The status list also holds statuses of other types; the menu offers those for tasks
            // alone.
            if (textOf(status, QStringLiteral("type")) != u"task")
                continue;
            result.append({textOf(status, QStringLiteral("id")),
                           textOf(status, QStringLiteral("name")),
                           true,
                           opaque(textOf(status, QStringLiteral("color")), statusFallback)});
        }
        break;
    case Column::Assignee:
        break;
    }
    return result;
}

// Looks the pending id up in the board's lists, because the task's details describe the stored
// value and not the new choice. An id that is not found keeps its place in the face, with a dash
// as text.
TaskCellEditors::Face TaskCellEditors::editFace(Column column, const QString &pendingId) const
{
    const QString dash = QStringLiteral("—");
    // Going through entries would lose a status whose type is not "task": it is missing from the
    // menu, yet a task may hold it and its name must show.
    if (column == Column::Status) {
        // The whole status list names the pending choice, whatever its type.
        const auto statuses = m_container.read(getAllStatusesProvider);
        if (statuses.hasValue()) {
            for (const QJsonObject &status : statuses.value()) {
                if (textOf(status, QStringLiteral("id")) == pendingId)
                    return {pendingId,
                            textOf(status, QStringLiteral("name")),
                            true,
                            opaque(textOf(status, QStringLiteral("color")), statusFallback)};
            }
        }
        return {pendingId, dash, true, QColor::fromRgba(statusFallback)};
    }
    for (const Face &entry : entries(column)) {
        if (entry.id == pendingId)
            return entry;
    }
    if (column == Column::Label)
        return {pendingId, dash, true, QColor::fromRgba(labelFallback)};
    return {pendingId, dash};
}

std::optional<QString> TaskCellEditors::openTask(Column column) const
{
    // A find and not value(), so that a closed column gives no id at all instead of an empty one.
    const auto it = m_open.constFind(int(column));
    if (it == m_open.cend())
        return std::nullopt;
    return *it;
}

QString TaskCellEditors::pendingChoice(Column column, const QString &taskId) const
{
    // value() returns defaults without adding anything to the maps; a task that was not opened
    // gives an empty text.
    return m_pending.value(int(column)).value(taskId);
}

QStringList TaskCellEditors::pendingAssigneeIds(const QString &taskId) const
{
    return m_pendingIds.value(taskId);
}

QList<core::User> TaskCellEditors::pendingAssignees(const QString &taskId) const
{
    return m_pendingUsers.value(taskId);
}

// The slot map is keyed by column, so inserting replaces the task that was open there, while other
// columns keep theirs. The signal comes last, so listeners read the new pending values.
void TaskCellEditors::open(Column column, const Task &task)
{
    m_open.insert(int(column), task.id());
    if (column == Column::Assignee) {
        // Ids and user records are two parallel lists: the ids are what is sent, the records are
        // for display. Every change has to touch both.
        m_pendingIds.insert(task.id(), task.assignees().value_or(QStringList()));
        m_pendingUsers.insert(task.id(), task.assigneesDetail().value_or(QList<core::User>()));
    } else {
        m_pending[int(column)].insert(task.id(), currentId(column, task));
    }
    emit slotChanged(column);
}

// Signals only if a cell was open. The pending values stay in the maps until the next open
// overwrites them.
void TaskCellEditors::dismiss(Column column)
{
    if (m_open.remove(int(column)) > 0)
        emit slotChanged(column);
}

// Takes the change by value, since the coroutine needs its own copy across the waits. Returns true
// after a successful request; an exception from the key or the service becomes false and one
// requestFailed.
QCoro::Task<bool> TaskCellEditors::send(Change change)
{
    QPointer<TaskCellEditors> self(this);
    // Taken before the first wait, so the container can be used without going through this object,
    // which may be destroyed meanwhile. The container itself must outlive the request.
    platform::ProviderContainer *scope = &m_container;
    try {
        co_await scope->future(global::encryptionKeyProvider);
        if (!self)
            co_return false;
        // The shared pointer held here keeps the service alive until the request has finished.
        const std::shared_ptr<BoardService> service = scope->read(boardServiceProvider);
        switch (change.column) {
        case Column::Project:
            co_await service->updateTaskProject(change.value, change.taskId);
            break;
        case Column::Sprint:
            co_await service->updateTaskSprint(change.value, change.taskId);
            break;
        case Column::Label:
            co_await service->updateTaskLabel(change.value, change.taskId);
            break;
        case Column::Status:
            co_await service->updateTaskStatus(change.value, change.taskId);
            break;
        case Column::Assignee:
            // A due date has no column of its own and travels under Assignee; a set dueDate
            // decides which of the two requests goes out.
            if (change.dueDate)
                co_await service->updateTaskDueDate(*change.dueDate, change.taskId);
            else
                co_await service->updateTaskAssignees(change.values, change.taskId);
            break;
        }
        scope->invalidate(getAllTasksProvider);
        co_return true;
    } catch (...) {
        // Read inside the handler, while the exception is still the current one.
        const QString message = global::currentExceptionText();
        // The cells then show what is stored, not the edited value.
        scope->invalidate(getAllTasksProvider);
        if (self)
            emit requestFailed(message);
        co_return false;
    }
}

// Stores the choice, closes the cell and signals before sending, so the table does not wait for
// the reply. For a task in sprint "s1", choosing "s1" sends nothing and returns false; choosing
// "s2" sends it. False therefore does not by itself mean a failure; requestFailed does.
QCoro::Task<bool> TaskCellEditors::choose(Column column, Task task, QString id)
{
    m_pending[int(column)].insert(task.id(), id);
    m_open.remove(int(column));
    emit slotChanged(column);
    if (id == currentId(column, task))
        co_return false;
    Change change;
    change.column = column;
    change.taskId = task.id();
    change.value = id;
    const bool saved = co_await send(change);
    co_return saved;
}

QCoro::Task<bool> TaskCellEditors::pickDueDate(Task task, std::optional<QDate> picked)
{
    // Compares days only: a task due at 14:30 on the picked day is left as it is and keeps its
    // time. A cancelled picker arrives as no date and also ends here.
    if (!picked || (task.dueDate() && task.dueDate()->date() == *picked))
        co_return false;
    Change change;
    change.column = Column::Assignee;
    change.taskId = task.id();
    // The picker gives no time, so the date is sent as midnight local time.
    change.dueDate = QDateTime(*picked, QTime(0, 0));
    const bool saved = co_await send(change);
    co_return saved;
}

void TaskCellEditors::addPendingAssignee(const QString &taskId, const core::User &user)
{
    // operator[] creates the list if the task has none yet. The reference stays valid below
    // because the users live in a different map.
    QStringList &ids = m_pendingIds[taskId];
    if (ids.contains(user.id()))
        return;
    ids.append(user.id());
    m_pendingUsers[taskId].append(user);
    emit slotChanged(Column::Assignee);
}

// Unlike adding, this signals even when the id was not pending.
void TaskCellEditors::removePendingAssignee(const QString &taskId, const QString &userId)
{
    m_pendingIds[taskId].removeAll(userId);
    QList<core::User> &users = m_pendingUsers[taskId];
    users.removeIf([&userId](const core::User &user) { return user.id() == userId; });
    emit slotChanged(Column::Assignee);
}

QCoro::Task<bool> TaskCellEditors::saveAssignees(Task task)
{
    QPointer<TaskCellEditors> self(this);
    Change change;
    change.column = Column::Assignee;
    change.taskId = task.id();
    // Copied before the wait: assignees added or removed while the request runs are not part of
    // it. Unlike choose, an unchanged list is sent too.
    change.values = m_pendingIds.value(task.id());
    const bool saved = co_await send(change);
    // Closed after the reply either way: a failure shows the stored assignees again.
    if (self && m_open.value(int(Column::Assignee)) == change.taskId)
        dismiss(Column::Assignee);
    co_return saved;
}

// Has no handler of its own, so a failed lookup throws to the caller and requestFailed is not
// emitted. After the first wait it uses only its locals and its parameter, which is why it needs
// no check that this object still exists.
QCoro::Task<QList<core::User>> TaskCellEditors::searchMembers(QString text)
{
    platform::ProviderContainer *scope = &m_container;
    co_await scope->future(global::encryptionKeyProvider);
    const std::shared_ptr<BoardService> service = scope->read(boardServiceProvider);
    const QList<QJsonObject> found = co_await service->getBoardMembersUsers(text, scope);
    QList<core::User> users;
    for (const QJsonObject &object : found)
        users.append(core::User::fromJson(object));
    co_return users;
}

QCoro::Task<> TaskCellEditors::pickDueDateOver(QWidget *view, Task task)
{
    QPointer<TaskCellEditors> self(this);
    try {
        const QDate start = pickerStart(task, platform::Clock::current().now());
        const std::optional<QDate> picked =
            co_await global::DatePickerDialog::pick(view, start, firstDueDate(), lastDueDate());
        // The dialog can stay open for long, and the editors may be gone when it closes.
        if (!self)
            co_return;
        co_await pickDueDate(task, picked);
    } catch (...) {
        // A failed request does not arrive here, as send has already turned it into requestFailed;
        // this catches what the picker throws.
        qCWarning(lcCellEditors) << "The due date could not be picked:"
                                 << global::currentExceptionText();
    }
}

QDate TaskCellEditors::pickerStart(const Task &task, const QDateTime &now)
{
    const QDate initial = task.dueDate() ? task.dueDate()->date() : now.date();
    // A date outside the range moves to the nearer end: a task due in 1998 opens the picker on the
    // first day of 2000.
    return std::clamp(initial, firstDueDate(), lastDueDate());
}

} // namespace pelorin::board
