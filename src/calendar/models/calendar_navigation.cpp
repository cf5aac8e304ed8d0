/*
 * Computes the dates the calendar steps to and the times its cells stand for, without any state of
 * its own. Month steps go through stepMonths and land on midnight, while week and day steps add
 * milliseconds to the selected time. The slot functions build full hours through atTime.
 */
#include "calendar_navigation.h"

#include <algorithm>

namespace pelorin::calendar {

namespace {

constexpr qint64 dayMSecs = 24LL * 60 * 60 * 1000;

QDateTime atTime(QDate date, int hour)
{
    return QDateTime(date, QTime(hour, 0));
}

} // namespace

QDateTime CalendarNavigation::previous(const QDateTime &selected, CalendarView view)
{
    switch (view) {
    case CalendarView::Month:
        return stepMonths(selected, -1);
    case CalendarView::Week:
        return selected.addMSecs(-7 * dayMSecs);
    case CalendarView::Day:
        // Day leaves the switch for the return below, so every path returns a value.
        break;
    }
    return selected.addMSecs(-dayMSecs);
}

QDateTime CalendarNavigation::next(const QDateTime &selected, CalendarView view)
{
    switch (view) {
    case CalendarView::Month:
        return stepMonths(selected, 1);
    case CalendarView::Week:
        return selected.addMSecs(7 * dayMSecs);
    case CalendarView::Day:
        break;
    }
    return selected.addMSecs(dayMSecs);
}

QDateTime CalendarNavigation::stepMonths(const QDateTime &selected, int months)
{
    const QDate date = selected.date();
    // Stepping from the 1st keeps the target month exact before the day is limited: 31 January
    // plus one month gives 28 February, or 29 in a leap year. A further step starts from that day,
    // so it gives 28 March, not 31.
    const QDate firstOfTarget = QDate(date.year(), date.month(), 1).addMonths(months);
    const int day = std::min(date.day(), firstOfTarget.daysInMonth());
    return atTime(QDate(firstOfTarget.year(), firstOfTarget.month(), day), 0);
}

bool CalendarNavigation::isSameDay(const QDateTime &a, const QDateTime &b)
{
    return a.date() == b.date();
}

bool CalendarNavigation::isSameHour(const QDateTime &a, const QDateTime &b)
{
    return isSameDay(a, b) && a.time().hour() == b.time().hour();
}

QDate CalendarNavigation::weekMonday(QDate date)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Sunday goes back six days.
    return date.addDays(-(date.dayOfWeek() - 1));
}

QDateTime CalendarNavigation::daySlot(const QDateTime &selected, int hour)
{
    return atTime(selected.date(), hour);
}

QDateTime CalendarNavigation::weekSlot(const QDateTime &selected, int day, int hour)
{
    return atTime(weekMonday(selected.date()).addDays(day), hour);
}

QDateTime CalendarNavigation::monthSlot(const QDateTime &selected, int dayOfMonth)
{
    const QDate date = selected.date();
    // dayOfMonth has to exist in the month: 31 in April makes an invalid date.
    return atTime(QDate(date.year(), date.month(), dayOfMonth), 0);
}

int CalendarNavigation::monthLeadingBlanks(QDate date)
{
    return QDate(date.year(), date.month(), 1).dayOfWeek() - 1;
}

int CalendarNavigation::monthCellCount(QDate date)
{
    // A 30-day month that begins on a Wednesday has 2 + 30 = 32 cells; the last week is not
    // padded.
    return monthLeadingBlanks(date) + date.daysInMonth();
}

} // namespace pelorin::calendar
