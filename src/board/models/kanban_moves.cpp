/*
 * Sorts statuses and tasks into columns and works out the result of a drag as a new list, leaving
 * the caller's list as it was. A drop takes two steps: decide turns the target under the pointer
 * into a Drop, and applyDrop builds the shown list from it. rowsByStatus and columnRows give row
 * indexes, not tasks, so their results hold only for the task list they were made from.
 */
#include "kanban_moves.h"

#include "global/models/id_index.h"
#include "platform/json/json_text.h"

#include <algorithm>

namespace pelorin::board {

namespace {

qint64 positionOf(const QJsonObject &status)
{
    const QJsonValue value = status.value(QStringLiteral("position"));
    return value.isDouble() ? qint64(value.toDouble()) : 0;
}

} // namespace

QList<QJsonObject> KanbanMoves::statusColumns(const QList<QJsonObject> &statuses,
                                              const QString &type)
{
    QList<QJsonObject> columns;
    for (const QJsonObject &status : statuses) {
        if (status.value(QStringLiteral("type")).toString() == type)
            columns.append(status);
    }
    std::stable_sort(columns.begin(), columns.end(), [](const auto &a, const auto &b) {
        return positionOf(a) < positionOf(b);
    });
    return columns;
}

QList<int> KanbanMoves::columnRows(const QList<Task> &tasks, const QString &statusId)
{
    // Groups all tasks to pick out one status, so for several columns a single call of
    // rowsByStatus does less work. A status without tasks gives an empty list.
    return rowsByStatus(tasks).value(statusId);
}

QHash<QString, QList<int>> KanbanMoves::rowsByStatus(const QList<Task> &tasks)
{
    // Few statuses, many tasks: each task's status is found among the few with the cheap index.
    QStringList statuses;
    global::IdIndex index;
    QList<QList<int>> rowsOf;
    for (int i = 0; i < tasks.size(); ++i) {
        const QString &status = tasks.at(i).status();
        const quint64 hash = global::IdIndex::hashOf(status);
        qsizetype group = index.find(statuses, status, hash);
        if (group < 0) {
            // The number is taken before the appends, so it is the new entry's place in both
            // statuses and rowsOf. The two lists and the index must grow together.
            group = statuses.size();
            index.add(hash, group);
            statuses.append(status);
            rowsOf.append(QList<int>());
        }
        rowsOf[group].append(i);
    }
    QHash<QString, QList<int>> groups;
    groups.reserve(statuses.size());
    for (qsizetype group = 0; group < statuses.size(); ++group) {
        QList<int> &rows = rowsOf[group];
        // Positions 2, none and 1 in rows 0, 1 and 2 give the order 1, 2, 0.
        std::stable_sort(rows.begin(), rows.end(), [&tasks](int a, int b) {
            return tasks.at(a).position().value_or(0) < tasks.at(b).position().value_or(0);
        });
        groups.insert(statuses.at(group), std::move(rows));
    }
    return groups;
}

KanbanMoves::Drop KanbanMoves::decide(const QString &draggedId,
                                      const QString &statusId,
                                      const QStringList &columnTaskIds,
                                      int cardIndex)
{
    // With cards A, B, C, dropping A on index 2 gives position 2 and card 2; dropping it on itself
    // gives position 3, the count with A still included. The range test comes first because at()
    // needs a valid index.
    if (cardIndex >= 0 && cardIndex < columnTaskIds.size()
        && columnTaskIds.at(cardIndex) != draggedId)
        return {statusId, cardIndex, cardIndex};
    return {statusId, columnTaskIds.size(), std::nullopt};
}

QList<Task> KanbanMoves::applyDrop(const QList<Task> &shown, const Task &task, const Drop &drop)
{
    QList<Task> next;
    next.reserve(shown.size() + 1);
    for (const Task &other : shown) {
        if (other.id() != task.id())
            next.append(other);
    }
    const Task moved = task.copyWith(drop.position, drop.statusId);
    // The list may be one shorter than the one shown, so an index past its end is pulled back to
    // the end.
    if (drop.cardIndex)
        next.insert(std::clamp<qsizetype>(*drop.cardIndex, 0, next.size()), moved);
    else
        next.append(moved);
    return next;
}

QList<QJsonObject> KanbanMoves::reorder(QList<QJsonObject> columns, int from, int to)
{
    if (from < 0 || from >= columns.size())
        return columns;
    const QJsonObject moved = columns.takeAt(from);
    // Taking the item out shifts later places down by one: from 0 to 3 in A, B, C inserts at 2 and
    // gives B, C, A, while from 2 to 0 needs no correction and gives C, A, B.
    const int place = std::clamp(from < to ? to - 1 : to, 0, int(columns.size()));
    columns.insert(place, moved);
    return columns;
}

std::optional<int> KanbanMoves::wheelTarget(int dx, int dy, int value, int minimum, int maximum)
{
    if (dx == 0 || dy != 0)
        return std::nullopt;
    // From 95, a dx of 10 with a maximum of 100 stops at 100. std::clamp requires that minimum
    // does not exceed maximum.
    return std::clamp(value + dx, minimum, maximum);
}

} // namespace pelorin::board
