#pragma once

#include "board/models/task.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelorin::board {

/// The kanban's decisions, free of widgets: which statuses are columns, which tasks a column
/// shows, where a dropped task goes, what the shown list becomes, the new column order and the
/// sideways wheel rule.
class KanbanMoves
{
public:
    /// Where a dropped task is sent: its new status and position.
    struct Drop
    {
        QString statusId;
        qint64 position = 0;
        /// The card it was dropped on, or none for a drop on the column.
        std::optional<int> cardIndex;

        friend bool operator==(const Drop &, const Drop &) = default;
    };

    /// The statuses of type (the kanban's columns are those of "task"), by ascending "position"
    /// (absent counts as 0), stably.
    static QList<QJsonObject> statusColumns(const QList<QJsonObject> &statuses,
                                            const QString &type = QStringLiteral("task"));
    /// The indexes of the tasks of a status, by ascending position (absent counts as 0), stably.
    static QList<int> columnRows(const QList<Task> &tasks, const QString &statusId);
    /// The same for every status at once, keyed by status id.
    static QHash<QString, QList<int>> rowsByStatus(const QList<Task> &tasks);
    /// A task dropped on a column whose cards (as last built) are columnTaskIds, over the card at
    /// cardIndex or over no card (-1). A card does not take its own task: that drop goes to the
    /// column, at the column's count.
    static Drop decide(const QString &draggedId,
                       const QString &statusId,
                       const QStringList &columnTaskIds,
                       int cardIndex);
    /// The shown tasks after a drop: without the task, then its moved copy appended (column
    /// drop) or inserted at the card index (card drop).
    static QList<Task> applyDrop(const QList<Task> &shown, const Task &task, const Drop &drop);
    /// The columns (or a status manager's rows) after moving the one at from to the place
    /// reported as to (counted before the removal): inserted at to - 1 when from is smaller, else
    /// at to.
    static QList<QJsonObject> reorder(QList<QJsonObject> columns, int from, int to);
    /// Whether moving from to to changes the order.
    static bool reorderChanges(int from, int to) { return to != from && to != from + 1; }
    /// The new scroll value for a pointer scroll of (dx, dy) over the row: moved by dx within
    /// [minimum, maximum] when dx is not zero and dy is; none otherwise (left to the row).
    static std::optional<int> wheelTarget(int dx, int dy, int value, int minimum, int maximum);
};

} // namespace pelorin::board
