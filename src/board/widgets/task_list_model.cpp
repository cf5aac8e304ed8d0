/*
 * Holds the board's tasks and answers the views cell by cell. A new list is compared with the old
 * one by task id, and the difference goes out as row removals, at most one move, insertions and
 * one data change over all rows; too many runs or a larger reorder becomes a model reset. m_tasks
 * and the id index m_rowOf belong together, and m_applying marks the time in which they do not
 * match.
 */
#include "task_list_model.h"

#include "platform/date_format/date_format.h"

#include <QAbstractProxyModel>
#include <QHash>
#include <QScopeGuard>

#include <vector>

namespace pelorin::board {

namespace {

// More runs of removed or added rows than this make one reset.
constexpr int maxRuns = 64;

} // namespace

// The order follows the Column enum, because headerData() uses the section number as the place in
// this list.
const QStringList TaskListModel::headings{QStringLiteral("Title"),
                                          QStringLiteral("Project"),
                                          QStringLiteral("Sprint"),
                                          QStringLiteral("Label"),
                                          QStringLiteral("Status"),
                                          QStringLiteral("Due Date"),
                                          QStringLiteral("Assignee"),
                                          QStringLiteral("Actions")};

TaskListModel::TaskListModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

int TaskListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tasks.size());
}

int TaskListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TaskListModel::detailName(const std::optional<QJsonObject> &detail)
{
    if (!detail)
        return {};
    const QJsonValue name = detail->value(QStringLiteral("name"));
    return name.isString() ? name.toString() : QString();
}

QString TaskListModel::detailColor(const std::optional<QJsonObject> &detail)
{
    if (!detail)
        return {};
    const QJsonValue color = detail->value(QStringLiteral("color"));
    return color.isString() ? color.toString() : QString();
}

QString TaskListModel::userLabel(const core::User &user)
{
    return user.name().isEmpty() ? user.email() : user.name();
}

QVariant TaskListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_tasks.size())
        return {};
    const Task &task = m_tasks.at(index.row());
    // The field roles answer for the whole row, whatever the column; only the display and
    // accessible texts go on to the column switch below.
    switch (role) {
    case IdRole:
        return task.id();
    case StatusIdRole:
        return task.status();
    case PositionRole:
        return task.position().value_or(0);
    case DueDateRole:
        return task.dueDate() ? QVariant(*task.dueDate()) : QVariant();
    case ProjectNameRole:
        return detailName(task.projectDetail());
    case SprintNameRole:
        return detailName(task.sprintDetail());
    case LabelNameRole:
        return detailName(task.labelDetail());
    case StatusNameRole:
        return detailName(task.statusDetail());
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        break;
    default:
        return {};
    }
    const auto orDash = [](const QString &text) {
        return text.isEmpty() ? QStringLiteral("—") : text;
    };
    switch (index.column()) {
    case Title:
        return task.title();
    case Project:
        return orDash(detailName(task.projectDetail()));
    case Sprint:
        return orDash(detailName(task.sprintDetail()));
    case Label:
        // A label or status detail without a name gives an empty text; the dash stands only for a
        // missing detail.
        return task.labelDetail() ? detailName(task.labelDetail()) : QStringLiteral("—");
    case Status:
        return task.statusDetail() ? detailName(task.statusDetail()) : QStringLiteral("—");
    case DueDate:
        return task.dueDate()
                   ? platform::DateFormat::formatSkeleton(*task.dueDate(), QStringLiteral("yMMMd"))
                   : QStringLiteral("No due date");
    case Assignee: {
        QStringList names;
        if (task.assigneesDetail()) {
            for (const core::User &user : *task.assigneesDetail())
                names.append(userLabel(user));
        }
        return names.isEmpty() ? QStringLiteral("Unassigned") : names.join(QStringLiteral(", "));
    }
    case Actions:
        return role == Qt::AccessibleTextRole ? QStringLiteral("Edit task, Delete task")
                                              : QVariant();
    default:
        return {};
    }
}

QVariant TaskListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        && section >= 0 && section < headings.size())
        return headings.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

int TaskListModel::rowOfId(const QString &id) const
{
    // The key points at the caller's id and lives only for this lookup. Its hash has to equal the
    // one from Task::idHash(), or an id that is present would not be found.
    if (!m_applying)
        return m_rowOf.value(IdKey{&id, qHash(id)}, -1);
    // While a new list is being applied the index still describes the old one.
    for (qsizetype at = 0; at < m_tasks.size(); ++at) {
        if (m_tasks.at(at).id() == id)
            return int(at);
    }
    return -1;
}

void TaskListModel::replaceAll(QList<Task> next, QHash<IdKey, int> rows)
{
    beginResetModel();
    m_tasks = std::move(next);
    m_rowOf = std::move(rows);
    // Cleared before the reset ends, so a slot that calls rowOfId() then already uses the new
    // index.
    m_applying = false;
    endResetModel();
    emit tasksReplaced();
}

void TaskListModel::setTasks(const QList<Task> &tasks)
{
    emit aboutToReplaceTasks();
    // From here on rows shift and old records can be released while m_rowOf still points into
    // them, so the flag makes rowOfId() scan m_tasks instead.
    m_applying = true;
    const auto applied = qScopeGuard([this] { m_applying = false; });
    // The new list without repeated ids, indexed by id. The keys point into the records, which
    // the new list shares.
    QList<Task> next;
    next.reserve(tasks.size());
    QHash<IdKey, int> nextRow;
    nextRow.reserve(tasks.size());
    for (const Task &task : tasks) {
        const IdKey key = keyOf(task);
        // The first task with an id wins: ids A, B, A give the rows A, B. Unique ids let the kept
        // tasks of both lists be paired one to one below.
        if (nextRow.contains(key))
            continue;
        nextRow.insert(key, int(next.size()));
        next.append(task);
    }

    // Which rows go and which come, each looked up once, and how many runs they make.
    std::vector<char> gone(size_t(m_tasks.size()));
    std::vector<char> added(size_t(next.size()));
    int runs = 0;
    bool inRun = false;
    for (qsizetype row = 0; row < m_tasks.size(); ++row) {
        gone[size_t(row)] = !nextRow.contains(keyOf(m_tasks.at(row)));
        // A run counts only at its first row: flags 0 1 1 0 1 make two runs. The runs of added
        // rows are counted on top of these.
        runs += gone[size_t(row)] && !inRun ? 1 : 0;
        inRun = gone[size_t(row)];
    }
    inRun = false;
    for (qsizetype index = 0; index < next.size(); ++index) {
        // m_rowOf still describes the old list here, as no row has been changed yet.
        added[size_t(index)] = !m_rowOf.contains(keyOf(next.at(index)));
        runs += added[size_t(index)] && !inRun ? 1 : 0;
        inRun = added[size_t(index)];
    }
    // A change scattered over many runs (a new filter over thousands of tasks) costs the views
    // less as one reset than as thousands of row signals.
    if (runs > maxRuns) {
        replaceAll(std::move(next), std::move(nextRow));
        return;
    }

    // The kept tasks in their old and their new order: the same, or one of them moved, or the
    // list starts again.
    QList<int> keptOld;
    for (qsizetype row = 0; row < m_tasks.size(); ++row) {
        if (!gone[size_t(row)])
            keptOld.append(int(row));
    }
    QList<int> keptNew;
    keptNew.reserve(keptOld.size());
    for (qsizetype index = 0; index < next.size(); ++index) {
        if (!added[size_t(index)])
            keptNew.append(int(index));
    }
    const auto same = [&](qsizetype oldAt, qsizetype newAt) {
        return keyOf(m_tasks.at(keptOld.at(oldAt))) == keyOf(next.at(keptNew.at(newAt)));
    };
    const qsizetype keptCount = keptOld.size();
    qsizetype first = 0;
    // The equal start and end are cut off, so first and last enclose the part that differs. When
    // everything matches, first reaches keptCount and no move is needed.
    while (first < keptCount && same(first, first))
        ++first;
    qsizetype last = keptCount - 1;
    while (last > first && same(last, last))
        --last;
    // A move of one kept task from place `from` to place `to` among the kept ones.
    qsizetype moveFrom = -1;
    qsizetype moveTo = -1;
    if (first < keptCount) {
        const auto segmentMatches = [&](qsizetype oldStart, qsizetype newStart, qsizetype length) {
            for (qsizetype i = 0; i < length; ++i) {
                if (!same(oldStart + i, newStart + i))
                    return false;
            }
            return true;
        };
        const qsizetype length = last - first;
        // Kept tasks A B C D that become A C D B give first 1 and last 3. B is at old place 1 and
        // new place 3, and C D at old places 2 and 3 match new places 1 and 2, so one move from 1
        // to 3 is enough. The other branch tests the same in the opposite direction.
        if (same(first, last) && segmentMatches(first + 1, first, length)) {
            moveFrom = first;
            moveTo = last;
        } else if (same(last, first) && segmentMatches(first, first + 1, length)) {
            moveFrom = last;
            moveTo = first;
        } else {
            replaceAll(std::move(next), std::move(nextRow));
            return;
        }
    }

    // Gone rows leave in runs, from the bottom up.
    for (int row = int(m_tasks.size()) - 1; row >= 0;) {
        // Removing from the bottom leaves the numbers of the rows above unchanged, so gone still
        // fits the rows not yet visited.
        if (!gone[size_t(row)]) {
            --row;
            continue;
        }
        int start = row;
        while (start > 0 && gone[size_t(start - 1)])
            --start;
        beginRemoveRows({}, start, row);
        m_tasks.remove(start, row - start + 1);
        endRemoveRows();
        row = start - 1;
    }
    // Now the rows are the kept tasks in their old order.
    if (moveFrom >= 0) {
        // Qt's move places the row before the destination row.
        const int destination = int(moveTo > moveFrom ? moveTo + 1 : moveTo);
        beginMoveRows({}, int(moveFrom), int(moveFrom), {}, destination);
        // QList::move takes the final place, unlike the model call above: for a move from 1 to 3
        // the destination there is 4 and the place here is 3.
        m_tasks.move(moveFrom, moveTo);
        endMoveRows();
    }
    // New rows come in runs at their places.
    for (int index = 0; index < next.size();) {
        if (!added[size_t(index)]) {
            ++index;
            continue;
        }
        int end = index;
        while (end + 1 < next.size() && added[size_t(end + 1)])
            ++end;
        beginInsertRows({}, index, end);
        // This opens the gap with copies of the first new task, and the loop then puts each record
        // in its place. Going from the top, everything before index already stands as in next, so
        // index is the right row in both lists.
        m_tasks.insert(index, end - index + 1, next.at(index));
        for (int i = index; i <= end; ++i)
            m_tasks[i] = next.at(i);
        endInsertRows();
        index = end + 1;
    }
    // The kept rows still hold their old records. This brings in their new field values, and with
    // them the records that the keys of nextRow point into.
    m_tasks = std::move(next);
    m_rowOf = std::move(nextRow);
    m_applying = false;
    if (!m_tasks.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_tasks.size()) - 1, ColumnCount - 1));
    emit tasksReplaced();
}

const Task *TaskListModel::taskOf(const QModelIndex &index)
{
    QModelIndex current = index;
    while (current.isValid()) {
        const QAbstractItemModel *model = current.model();
        if (const auto *tasks = qobject_cast<const TaskListModel *>(model)) {
            if (current.row() < 0 || current.row() >= tasks->m_tasks.size())
                return nullptr;
            // The pointer leads into the model's own list, so it must be used before the list is
            // replaced.
            return &tasks->m_tasks.at(current.row());
        }
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model);
        if (!proxy)
            return nullptr;
        // Each round goes one proxy down. An index that a proxy cannot map comes back invalid,
        // which ends the loop with null.
        current = proxy->mapToSource(current);
    }
    return nullptr;
}

} // namespace pelorin::board
