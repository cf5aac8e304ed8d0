#include "task_sort.h"

#include <QStringView>

#include <algorithm>
#include <vector>

namespace pelorin::board {

namespace {

QString detailName(const std::optional<QJsonObject> &detail)
{
    if (!detail)
        return {};
    const QJsonValue name = detail->value(QStringLiteral("name"));
    return name.isString() ? name.toString() : QString();
}

} // namespace

QString TaskSort::textKey(const Task &task, Field field)
{
    switch (field) {
    case Field::Title:
        return task.title();
    case Field::Project:
        return detailName(task.projectDetail());
    case Field::Sprint:
        return detailName(task.sprintDetail());
    case Field::Label:
        return detailName(task.labelDetail());
    case Field::Status:
        return task.status();
    case Field::StatusName:
        return detailName(task.statusDetail());
    case Field::Assignee:
        return task.assignees() ? task.assignees()->join(QStringLiteral(", ")) : QString();
    case Field::DueDate:
        break;
    }
    return {};
}

QDateTime TaskSort::dueKey(const Task &task)
{
    static const QDateTime farAway(QDate(2100, 1, 1), QTime(0, 0));
    return task.dueDate() ? *task.dueDate() : farAway;
}

bool TaskSort::less(const Task &a, const Task &b, Field field)
{
    if (field == Field::DueDate)
        return dueKey(a) < dueKey(b);
    // QString's operator< compares UTF-16 code units, so capitals come before small letters.
    return textKey(a, field) < textKey(b, field);
}

namespace {

template <typename Key>
QList<int> stableOrder(std::vector<std::pair<Key, int>> &keys, bool ascending, QList<int> *runs)
{
    std::stable_sort(keys.begin(), keys.end(), [ascending](const auto &a, const auto &b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    QList<int> rows;
    rows.reserve(qsizetype(keys.size()));
    for (const auto &key : keys)
        rows.append(key.second);
    if (runs) {
        runs->resize(qsizetype(keys.size()));
        for (size_t i = 0; i < keys.size(); ++i)
            (*runs)[qsizetype(i)] =
                i > 0 && keys[i].first == keys[i - 1].first ? (*runs)[qsizetype(i - 1)] : int(i);
    }
    return rows;
}

} // namespace

QList<int>
TaskSort::sortedRows(const QList<Task> &tasks, Field field, bool ascending, QList<int> *runs)
{
    if (field == Field::DueDate) {
        // Local wall-clock keys need no zone lookup per task; they order local times as their
        // instants do. Other time specs take the instant.
        bool allLocal = true;
        for (const Task &task : tasks)
            allLocal = allLocal && (!task.dueDate() || task.dueDate()->timeSpec() == Qt::LocalTime);
        std::vector<std::pair<qint64, int>> keys;
        keys.reserve(size_t(tasks.size()));
        for (int i = 0; i < tasks.size(); ++i) {
            const QDateTime due = dueKey(tasks.at(i));
            keys.emplace_back(allLocal ? due.date().toJulianDay() * 86400000
                                             + due.time().msecsSinceStartOfDay()
                                       : due.toMSecsSinceEpoch(),
                              i);
        }
        return stableOrder(keys, ascending, runs);
    }
    // Keys the task holds are compared in place; others are made once, before sorting.
    std::vector<QString> made;
    std::vector<std::pair<QStringView, int>> keys;
    keys.reserve(size_t(tasks.size()));
    if (field != Field::Title && field != Field::Status)
        made.reserve(size_t(tasks.size()));
    for (int i = 0; i < tasks.size(); ++i) {
        const Task &task = tasks.at(i);
        if (field == Field::Title) {
            keys.emplace_back(task.title(), i);
        } else if (field == Field::Status) {
            keys.emplace_back(task.status(), i);
        } else {
            made.push_back(textKey(task, field));
            keys.emplace_back(made.back(), i);
        }
    }
    return stableOrder(keys, ascending, runs);
}

QList<Task> TaskSort::sorted(const QList<Task> &tasks, Field field, bool ascending)
{
    QList<Task> result;
    result.reserve(tasks.size());
    for (int row : sortedRows(tasks, field, ascending))
        result.append(tasks.at(row));
    return result;
}

} // namespace pelorin::board
