#pragma once

#include "calendar/models/calendar_account.h"
#include "calendar/models/calendar_event.h"
#include "calendar/models/event_draft.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pelorin::platform {
class Clock;
}

namespace pelorin::calendar {

class GuestChipList;
class GuestListModel;

/// The sheet in which an event is created or edited: title, description, location, guests,
/// meeting type with its link, start and end dates, calendar, the suggested times and save.
/// Nothing reaches the calendar before a save; a save emits saved() and closes the sheet.
class EventModal : public QWidget
{
    Q_OBJECT

public:
    /// Opens on event (editing) or on a new event at prefill (else the clock's now). takenIds
    /// are the ids already in the calendar, which a new event's id must avoid.
    EventModal(const std::optional<CalendarEvent> &event,
               const std::optional<QDateTime> &prefill,
               const QList<CalendarAccount> &calendars,
               const QSet<QString> &takenIds,
               const platform::Clock &clock,
               QWidget *parent = nullptr);

    /// The values held by the sheet.
    const EventDraft &draft() const { return m_draft; }

    QLabel *heading() const { return m_heading; }
    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QLineEdit *locationField() const { return m_location; }
    QLineEdit *guestField() const { return m_guestField; }
    QPushButton *addGuestButton() const { return m_addGuest; }
    GuestChipList *guestList() const { return m_guestList; }
    QComboBox *meetingTypeBox() const { return m_meetingType; }
    QLineEdit *externalLinkField() const { return m_link; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *endButton() const { return m_end; }
    QComboBox *calendarBox() const { return m_calendar; }
    QPushButton *findAvailabilityButton() const { return m_findAvailability; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *joinButton() const { return m_join; }
    /// True while the external link field is shown.
    bool isLinkShown() const;
    /// True while "Join Meeting" is shown.
    bool isJoinShown() const;

    /// Applies a picked start (start true) or end date as the date picker would.
    void applyPickedDate(bool start, QDate date);
    /// Builds the event, emits saved() and closes the sheet.
    void save();

Q_SIGNALS:
    /// The finished event.
    void saved(const pelorin::calendar::CalendarEvent &event);

private:
    QWidget *labelled(const QString &caption, QWidget *field);
    void addGuest();
    void removeGuest(int row);
    void updateMeetingType();
    void updateTimes();
    void showAvailability();
    QCoro::Task<> pickDate(bool start);

    const platform::Clock &m_clock;
    EventDraft m_draft;
    QSet<QString> m_takenIds;

    QLabel *m_heading = nullptr;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_location = nullptr;
    GuestListModel *m_guests = nullptr;
    GuestChipList *m_guestList = nullptr;
    QLineEdit *m_guestField = nullptr;
    QPushButton *m_addGuest = nullptr;
    QComboBox *m_meetingType = nullptr;
    QWidget *m_linkRow = nullptr;
    QLineEdit *m_link = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_end = nullptr;
    QComboBox *m_calendar = nullptr;
    QPushButton *m_findAvailability = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_join = nullptr;
};

} // namespace pelorin::calendar
