#pragma once

#include "calendar_view.h"

#include <QDate>
#include <QDateTime>

namespace pelorin::calendar {

/// The date arithmetic of the unified calendar: stepping, slot times and the month grid.
class CalendarNavigation
{
public:
    /// The date the previous button leads to from selected in view.
    static QDateTime previous(const QDateTime &selected, CalendarView view);
    /// The date the next button leads to from selected in view.
    static QDateTime next(const QDateTime &selected, CalendarView view);
    /// Midnight of the day months away from selected, its day of the month kept but at most the
    /// last day of the target month.
    static QDateTime stepMonths(const QDateTime &selected, int months);

    /// True when both lie on the same calendar day.
    static bool isSameDay(const QDateTime &a, const QDateTime &b);
    /// True when both lie in the same hour of the same day.
    static bool isSameHour(const QDateTime &a, const QDateTime &b);

    /// The Monday of the week holding date.
    static QDate weekMonday(QDate date);
    /// Hour hour (0 to 23) of the day of selected: the slot of a day-view row.
    static QDateTime daySlot(const QDateTime &selected, int hour);
    /// Hour hour of the day day (0 Monday to 6 Sunday) of the week of selected: the slot of a
    /// week-view cell.
    static QDateTime weekSlot(const QDateTime &selected, int day, int hour);
    /// Midnight of day dayOfMonth of the month of selected: the slot of a month-view cell.
    static QDateTime monthSlot(const QDateTime &selected, int dayOfMonth);

    /// Blank cells before the first day in the month grid of the month holding date (0 when it
    /// begins on a Monday, 6 on a Sunday).
    static int monthLeadingBlanks(QDate date);
    /// Cells of the month grid of the month holding date: leading blanks plus its days.
    static int monthCellCount(QDate date);

    /// The earliest date the date pickers offer.
    static QDate firstPickableDate() { return {2000, 1, 1}; }
    /// The latest date the date pickers offer.
    static QDate lastPickableDate() { return {2100, 1, 1}; }
};

} // namespace pelorin::calendar
