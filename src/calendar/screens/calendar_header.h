#pragma once

#include "calendar/models/calendar_account.h"
#include "calendar/models/calendar_view.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace pelorin::calendar {

/// The calendar's app bar: previous and next around the month and year of the selected date,
/// the "Month", "Week" and "Day" buttons, the calendar filter, "Pick Date" and "Today".
class CalendarHeader : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarHeader(QWidget *parent = nullptr);

    /// Shows the month and year of selected ("MMM yyyy").
    void setSelectedDate(const QDateTime &selected);
    /// Fills the filter: "Unified", then one entry per calendar.
    void setCalendars(const QList<CalendarAccount> &calendars);
    /// Shows value ("unified" or a calendar id) in the filter.
    void setSelectedCalendar(const QString &value);

    /// The title text shown.
    QString title() const;
    QComboBox *calendarFilter() const { return m_filter; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QToolButton *pickDateButton() const { return m_pickDate; }
    QToolButton *todayButton() const { return m_today; }
    /// The button switching to view.
    QPushButton *viewButton(CalendarView view) const;

Q_SIGNALS:
    void previousRequested();
    void nextRequested();
    void viewRequested(pelorin::calendar::CalendarView view);
    /// An entry of the filter was chosen; value is "unified" or a calendar id.
    void calendarChosen(const QString &value);
    void pickDateRequested();
    void todayRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *makeIconButton(const QString &icon, const QString &name, bool withTooltip);

    QToolButton *m_previous = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_next = nullptr;
    QList<QPushButton *> m_viewButtons;
    QComboBox *m_filter = nullptr;
    QToolButton *m_pickDate = nullptr;
    QToolButton *m_today = nullptr;
};

} // namespace pelorin::calendar
