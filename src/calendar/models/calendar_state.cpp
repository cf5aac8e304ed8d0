/*
 * Keeps the selected date, the view and the calendar filter, starting from the month view and the
 * unified filter. The view set last decides how far the previous and next steps move the date. No
 * signal is sent, so a caller redraws after each change.
 */
#include "calendar_state.h"

#include "calendar_filter.h"
#include "calendar_navigation.h"

namespace pelorin::calendar {

CalendarState::CalendarState(const QDateTime &now)
    : m_selectedDate(now)
    , m_selectedCalendar(CalendarFilter::unified())
{}

void CalendarState::goToPrevious()
{
    m_selectedDate = CalendarNavigation::previous(m_selectedDate, m_currentView);
}

void CalendarState::goToNext()
{
    m_selectedDate = CalendarNavigation::next(m_selectedDate, m_currentView);
}

void CalendarState::goToToday(const QDateTime &now)
{
    m_selectedDate = now;
}

// The time is set to 0:00, unlike goToToday, which keeps the time of day.
void CalendarState::pickDate(QDate date)
{
    m_selectedDate = QDateTime(date, QTime(0, 0));
}

void CalendarState::setCurrentView(CalendarView view)
{
    m_currentView = view;
}

bool CalendarState::setSelectedCalendar(const QString &value)
{
    // The filter's current value also returns false, so a caller can skip needless work.
    if (value.isEmpty() || value == m_selectedCalendar)
        return false;
    m_selectedCalendar = value;
    return true;
}

} // namespace pelorin::calendar
