/*
 * Works out what a calendar shows for a focus moment and a scale. periodStart is the base:
 * periodEnd adds the period's length to it, and cells and the week label build on both. step moves
 * the focus into a neighbouring period, not necessarily to its first day, since periodStart aligns
 * it when the period is next asked for. Nothing is stored between calls, so the methods can be
 * used in any order.
 */
#include "calendar_period.h"

#include "platform/date_format/date_format.h"

namespace pelorin::board {

namespace {

QDate quarterStart(QDate date)
{
    // Integer division drops the months already passed in the quarter: November gives 10 / 3 * 3 +
    // 1 = 10, so 1 October.
    return {date.year(), (date.month() - 1) / 3 * 3 + 1, 1};
}

// The month grid: whole weeks from the Sunday on or before first, covering days days.
QList<QDate> grid(QDate first, int days)
{
    // Qt numbers Monday 1 and Sunday 7; modulo 7 turns Sunday into 0, which makes this the number
    // of empty cells before first.
    const int leading = first.dayOfWeek() % 7;
    // Adding 6 before dividing rounds up to whole weeks. December 2026 starts on a Tuesday, so 2 +
    // 31 + 6 = 39 gives 5 weeks or 35 cells, the last two empty.
    const int count = (leading + days + 6) / 7 * 7;
    QList<QDate> cells;
    cells.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int day = i - leading;
        cells.append(day < 0 || day >= days ? QDate() : first.addDays(day));
    }
    return cells;
}

} // namespace

QString CalendarPeriod::modeName(CalendarViewMode mode)
{
    switch (mode) {
    case CalendarViewMode::Day:
        return QStringLiteral("day");
    case CalendarViewMode::Week:
        return QStringLiteral("week");
    case CalendarViewMode::Month:
        return QStringLiteral("month");
    case CalendarViewMode::Quarter:
        return QStringLiteral("quarter");
    }
    return {};
}

QDate CalendarPeriod::periodStart(const QDateTime &focus, CalendarViewMode mode)
{
    const QDate date = focus.date();
    switch (mode) {
    case CalendarViewMode::Day:
        return date;
    case CalendarViewMode::Week:
        // Wednesday 16 December 2026 goes back 3 days to the 13th; a Sunday goes back 0 days and
        // stays.
        return date.addDays(-(date.dayOfWeek() % 7));
    case CalendarViewMode::Month:
        return {date.year(), date.month(), 1};
    case CalendarViewMode::Quarter:
        return quarterStart(date);
    }
    return date;
}

QDate CalendarPeriod::periodEnd(const QDateTime &focus, CalendarViewMode mode)
{
    const QDate start = periodStart(focus, mode);
    switch (mode) {
    case CalendarViewMode::Day:
        return start;
    case CalendarViewMode::Week:
        return start.addDays(6);
    case CalendarViewMode::Month:
        // Stepping back one day from the next month's first finds the last day whatever the
        // month's length, leap years included.
        return start.addMonths(1).addDays(-1);
    case CalendarViewMode::Quarter:
        return start.addMonths(3).addDays(-1);
    }
    return start;
}

QList<QDate> CalendarPeriod::cells(const QDateTime &focus, CalendarViewMode mode)
{
    const QDate start = periodStart(focus, mode);
    switch (mode) {
    case CalendarViewMode::Day:
        return {start};
    case CalendarViewMode::Week: {
        QList<QDate> days;
        for (int i = 0; i < 7; ++i)
            days.append(start.addDays(i));
        return days;
    }
    case CalendarViewMode::Month:
    case CalendarViewMode::Quarter:
        // daysTo leaves out one end, hence the + 1: 1 and 31 December are 30 days apart but need
        // 31 cells.
        return grid(start, int(start.daysTo(periodEnd(focus, mode))) + 1);
    }
    return {};
}

QString CalendarPeriod::headerLabel(const QDateTime &focus, CalendarViewMode mode)
{
    using platform::DateFormat;
    switch (mode) {
    case CalendarViewMode::Day:
        return DateFormat::formatSkeleton(focus.date(), QStringLiteral("yMMMMEEEEd"));
    case CalendarViewMode::Week:
        return DateFormat::formatSkeleton(periodStart(focus, mode), QStringLiteral("MMMd"))
               + QStringLiteral(" - ")
               + DateFormat::formatSkeleton(periodEnd(focus, mode), QStringLiteral("MMMd"));
    case CalendarViewMode::Month:
        return DateFormat::formatSkeleton(focus.date(), QStringLiteral("yMMMM"));
    case CalendarViewMode::Quarter:
        return QStringLiteral("Q%1 %2")
            .arg((focus.date().month() - 1) / 3 + 1)
            .arg(focus.date().year());
    }
    return {};
}

QDateTime CalendarPeriod::step(const QDateTime &focus, CalendarViewMode mode, int direction)
{
    switch (mode) {
    case CalendarViewMode::Day:
        return focus.addDays(direction);
    case CalendarViewMode::Week:
        return focus.addDays(7 * direction);
    case CalendarViewMode::Month:
    case CalendarViewMode::Quarter: {
        // Counting from the first keeps addMonths from shortening the day, as 31 January plus one
        // month would become the end of February. A quarter step from November 2026 lands on 1
        // February 2027, which periodStart takes back to 1 January. The time of day becomes
        // midnight here, while day and week steps keep it.
        const QDate first(focus.date().year(), focus.date().month(), 1);
        const int months = mode == CalendarViewMode::Month ? 1 : 3;
        return QDateTime(first.addMonths(months * direction), QTime(0, 0));
    }
    }
    return focus;
}

QDateTime CalendarPeriod::previous(const QDateTime &focus, CalendarViewMode mode)
{
    return step(focus, mode, -1);
}

QDateTime CalendarPeriod::next(const QDateTime &focus, CalendarViewMode mode)
{
    return step(focus, mode, 1);
}

QList<QString> CalendarPeriod::weekdayNames()
{
    // 5 January 2020 is a Sunday, so adding 0 to 6 days gives the names in the same order as the
    // columns of cells.
    QList<QString> names;
    for (int i = 0; i < 7; ++i)
        names.append(
            platform::DateFormat::format(QDate(2020, 1, 5).addDays(i), QStringLiteral("E")));
    return names;
}

QHash<qint64, QList<int>> CalendarPeriod::rowsByDay(const QList<Task> &tasks)
{
    QHash<qint64, QList<int>> days;
    // Walking the rows in order leaves each day's list ascending. A day on which nothing is due
    // has no key at all.
    for (int row = 0; row < tasks.size(); ++row) {
        if (tasks.at(row).dueDate())
            days[tasks.at(row).dueDay().toJulianDay()].append(row);
    }
    return days;
}

} // namespace pelorin::board
