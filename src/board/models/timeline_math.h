#pragma once

#include "board/models/task.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace pelorin::board {

/// The timeline's scales.
enum class TimelineMode { Day, Week, Month, Quarter };

/// The timeline's arithmetic, free of widgets. Days are calendar days between local dates, so
/// no bar or cell shifts across a change of daylight-saving time.
class TimelineMath
{
public:
    struct Range
    {
        QDateTime start;
        QDateTime end;
    };

    /// "day", "week", "month", "quarter".
    static QString modeName(TimelineMode mode);
    /// Pixels per unit: 80, 100, 150, 200.
    static double unitWidth(TimelineMode mode);
    /// A bar's length in units: three days on the mode's scale.
    static double barLength(TimelineMode mode);

    /// The start of the mode's unit holding date, at 00:00 local time.
    static QDateTime adjustToModeStart(const QDateTime &date, TimelineMode mode);
    /// Units from start to date.
    static double computeOffset(const QDateTime &date, const QDateTime &start, TimelineMode mode);
    static int monthDifference(const QDateTime &a, const QDateTime &b);
    static int quarterDifference(const QDateTime &a, const QDateTime &b);
    /// The label of header cell index.
    static QString getHeaderLabel(const QDateTime &start, int index, TimelineMode mode);

    /// The chart's range for the sorted tasks (a task without a due date counts as now).
    static Range computeRange(const QList<Task> &tasks, const QDateTime &now, TimelineMode mode);
    /// How many header cells the range needs: its whole days in day mode, else the units up to
    /// the one holding the end.
    static int cellCount(const Range &range, TimelineMode mode);
    /// The chart's scroll target that centres today.
    static double
    todayTarget(const QDateTime &now, const QDateTime &start, TimelineMode mode, int windowWidth);
    /// The chart's scroll target of a task's bar.
    static double
    taskTarget(const Task &task, const QDateTime &start, TimelineMode mode, int windowWidth);
};

} // namespace pelorin::board
