#include "task_list_model.h"

#include "platform/date_format/date_format.h"

#include <QAbstractProxyModel>
#include <QHash>
#include <QSet>

namespace pelorin::board {

namespace {

// More runs of removed or added rows than this make one reset.
constexpr int maxRuns = 64;

} // namespace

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
    return int(m_ids.indexOf(id));
}

void TaskListModel::setTasks(const QList<Task> &tasks)
{
    emit aboutToReplaceTasks();
    QStringList nextIds;
    nextIds.reserve(tasks.size());
    QList<Task> next;
    next.reserve(tasks.size());
    QSet<QString> seen;
    for (const Task &task : tasks) {
        if (seen.contains(task.id()))
            continue;
        seen.insert(task.id());
        nextIds.append(task.id());
        next.append(task);
    }
    auto replaceAll = [&] {
        beginResetModel();
        m_ids = nextIds;
        m_tasks = next;
        endResetModel();
        emit tasksReplaced();
    };

    // A change scattered over many runs (a new filter over thousands of tasks) costs the views
    // less as one reset than as thousands of row signals.
    {
        int runs = 0;
        bool inRun = false;
        for (const QString &id : std::as_const(m_ids)) {
            const bool gone = !seen.contains(id);
            runs += gone && !inRun ? 1 : 0;
            inRun = gone;
        }
        const QSet<QString> current(m_ids.cbegin(), m_ids.cend());
        inRun = false;
        for (const QString &id : std::as_const(nextIds)) {
            const bool added = !current.contains(id);
            runs += added && !inRun ? 1 : 0;
            inRun = added;
        }
        if (runs > maxRuns) {
            replaceAll();
            return;
        }
    }

    // Gone rows leave in runs, from the bottom up.
    for (int row = int(m_ids.size()) - 1; row >= 0;) {
        if (seen.contains(m_ids.at(row))) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !seen.contains(m_ids.at(first - 1)))
            --first;
        beginRemoveRows({}, first, row);
        m_ids.remove(first, row - first + 1);
        m_tasks.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }

    // The kept rows must stand in the new order; otherwise the list starts again.
    const QSet<QString> kept(m_ids.cbegin(), m_ids.cend());
    qsizetype keptIndex = 0;
    bool inOrder = true;
    for (const QString &id : std::as_const(nextIds)) {
        if (!kept.contains(id))
            continue;
        if (keptIndex >= m_ids.size() || m_ids.at(keptIndex) != id) {
            inOrder = false;
            break;
        }
        ++keptIndex;
    }
    if (!inOrder) {
        replaceAll();
        return;
    }

    // New rows come in runs at their places.
    for (int index = 0; index < nextIds.size();) {
        if (kept.contains(nextIds.at(index))) {
            ++index;
            continue;
        }
        int last = index;
        while (last + 1 < nextIds.size() && !kept.contains(nextIds.at(last + 1)))
            ++last;
        beginInsertRows({}, index, last);
        m_ids.insert(index, last - index + 1, QString());
        m_tasks.insert(index, last - index + 1, next.at(index));
        for (int i = index; i <= last; ++i) {
            m_ids[i] = nextIds.at(i);
            m_tasks[i] = next.at(i);
        }
        endInsertRows();
        index = last + 1;
    }
    m_tasks = next;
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
            return &tasks->m_tasks.at(current.row());
        }
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model);
        if (!proxy)
            return nullptr;
        current = proxy->mapToSource(current);
    }
    return nullptr;
}

} // namespace pelorin::board
