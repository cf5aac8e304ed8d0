#pragma once

#include "calendar/models/calendar_account.h"
#include "calendar/models/calendar_event.h"
#include "calendar/models/calendar_state.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace pelorin::platform {
class Clock;
}

namespace pelorin::calendar {

class CalendarEventModel;
class CalendarFilterModel;
class CalendarGridView;
class CalendarHeader;
class EventModal;
class HourGridView;
class MonthGridView;

/// The unified calendar: the header over the month, week or day view of the demonstration
/// events, which live in this screen only and are dropped with it.
class UnifiedCalendarScreen : public QWidget
{
    Q_OBJECT

public:
    explicit UnifiedCalendarScreen(const platform::Clock &clock, QWidget *parent = nullptr);
    ~UnifiedCalendarScreen() override;

    const CalendarState &state() const { return m_state; }
    const QList<CalendarAccount> &calendars() const { return m_calendars; }
    CalendarEventModel *eventModel() const { return m_events; }
    CalendarFilterModel *filteredEvents() const { return m_filtered; }
    CalendarHeader *header() const { return m_header; }
    MonthGridView *monthView() const { return m_monthView; }
    HourGridView *weekView() const { return m_weekView; }
    HourGridView *dayView() const { return m_dayView; }
    /// The view shown now.
    CalendarGridView *currentGridView() const;

    /// Opens the editor sheet on event, or on a new event at prefill; returns the editor.
    EventModal *showEventModal(const std::optional<CalendarEvent> &event,
                               const std::optional<QDateTime> &prefill = std::nullopt);
    /// Moves the event with eventId to start at slot, keeping its length.
    void onEventDropped(const QString &eventId, const QDateTime &slot);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void connectView(CalendarGridView *view);
    void applyState();
    void onEventSaved(const std::optional<QString> &editedId, const CalendarEvent &event);
    QCoro::Task<> showDatePicker();

    const platform::Clock &m_clock;
    CalendarState m_state;
    QList<CalendarAccount> m_calendars;
    CalendarEventModel *m_events = nullptr;
    CalendarFilterModel *m_filtered = nullptr;
    CalendarHeader *m_header = nullptr;
    QStackedWidget *m_stack = nullptr;
    bool m_openedOnce = false;
    MonthGridView *m_monthView = nullptr;
    HourGridView *m_weekView = nullptr;
    HourGridView *m_dayView = nullptr;
};

} // namespace pelorin::calendar
