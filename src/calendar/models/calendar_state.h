#pragma once

#include "calendar_view.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace pelorin::calendar {

/// Where the unified calendar stands: the selected date, the view and the calendar filter.
/// Views and the header are drawn from it; it knows no widget.
class CalendarState
{
public:
    /// Starts at now (with its time of day), in the month view, showing every calendar.
    explicit CalendarState(const QDateTime &now);

    QDateTime selectedDate() const { return m_selectedDate; }
    CalendarView currentView() const { return m_currentView; }
    QString selectedCalendar() const { return m_selectedCalendar; }

    /// Steps back by the current view's unit (month, week or day).
    void goToPrevious();
    /// Steps forward by the current view's unit.
    void goToNext();
    /// Shows now, with its time of day.
    void goToToday(const QDateTime &now);
    /// Selects midnight of date (a date picked in "Pick Date").
    void pickDate(QDate date);
    /// Switches the view; the date and the filter stay.
    void setCurrentView(CalendarView view);
    /// Sets the calendar filter; an empty value is ignored. Returns true when it changed.
    bool setSelectedCalendar(const QString &value);

private:
    QDateTime m_selectedDate;
    CalendarView m_currentView = CalendarView::Month;
    QString m_selectedCalendar;
};

} // namespace pelorin::calendar
