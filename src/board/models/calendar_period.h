#pragma once

#include "board/models/task.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace pelorin::board {

/// The calendar view's scales.
enum class CalendarViewMode { Day, Week, Month, Quarter };

/// The calendar's periods, cells, header labels and steps for a focus date and a mode. Days are
/// local calendar dates, so a change of daylight-saving time moves nothing.
class CalendarPeriod
{
public:
    /// "day", "week", "month", "quarter".
    static QString modeName(CalendarViewMode mode);
    static QDate periodStart(const QDateTime &focus, CalendarViewMode mode);
    static QDate periodEnd(const QDateTime &focus, CalendarViewMode mode);
    /// The cells in order; an invalid date is an empty cell. One cell in day mode, seven in week
    /// mode, whole weeks from Sunday in month and quarter modes.
    static QList<QDate> cells(const QDateTime &focus, CalendarViewMode mode);
    /// "Sunday, December 13, 2026", "Dec 13 - Dec 19", "December 2026" or "Q4 2026".
    static QString headerLabel(const QDateTime &focus, CalendarViewMode mode);
    /// The focus after the previous and the next period's button.
    static QDateTime previous(const QDateTime &focus, CalendarViewMode mode);
    static QDateTime next(const QDateTime &focus, CalendarViewMode mode);
    /// The abbreviated weekday names from Sunday.
    static QList<QString> weekdayNames();
    /// The indexes of the tasks due on each day, keyed by the day's Julian day number; tasks
    /// without a due date are in none.
    static QHash<qint64, QList<int>> rowsByDay(const QList<Task> &tasks);

private:
    static QDateTime step(const QDateTime &focus, CalendarViewMode mode, int direction);
};

} // namespace pelorin::board
