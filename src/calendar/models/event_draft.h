#pragma once

#include "calendar_account.h"
#include "calendar_event.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace pelorin::calendar {

/// What the event editor holds until it is saved: a copy of the edited event's values, or the
/// values of a new event. The stored event is never touched through it.
class EventDraft
{
public:
    /// The draft of an existing event (its guest list copied).
    static EventDraft forEvent(const CalendarEvent &event);
    /// The draft of a new event starting at prefill (else now) and lasting one hour, in the
    /// first calendar of calendars, held in Pelorin.
    static EventDraft forNew(const std::optional<QDateTime> &prefill,
                             const QDateTime &now,
                             const QList<CalendarAccount> &calendars);

    /// The id of a new event made at nowMSecs (milliseconds since the epoch): that number as
    /// text, or the next larger number not among takenIds.
    static QString newEventId(qint64 nowMSecs, const QSet<QString> &takenIds);

    bool isEditing() const { return m_editedId.has_value(); }
    const QList<Guest> &guests() const { return m_guests; }
    MeetingType meetingType() const { return m_meetingType; }
    QDateTime startTime() const { return m_startTime; }
    QDateTime endTime() const { return m_endTime; }
    QString calendarId() const { return m_calendarId; }

    /// Appends the guest made from typed text (see Guest::fromText).
    void addGuest(const QString &text);
    /// Removes the guest at index; an index out of range changes nothing.
    void removeGuest(qsizetype index);
    void setMeetingType(MeetingType type) { m_meetingType = type; }
    /// Sets the calendar; an empty id is ignored.
    void setCalendarId(const QString &id);
    /// Moves the start to date at its old hour and minute; the end follows when it would lie
    /// before the start.
    void pickStartDate(QDate date);
    /// Moves the end to date at its old hour and minute, then as pickStartDate.
    void pickEndDate(QDate date);

    /// The finished event with the given texts; a new event takes its id from newEventId,
    /// and the link is kept only for an external meeting.
    CalendarEvent toEvent(const QString &title,
                          const QString &description,
                          const QString &location,
                          const QString &externalLink,
                          qint64 nowMSecs,
                          const QSet<QString> &takenIds) const;

private:
    static QDateTime onDate(QDate date, const QDateTime &old);
    void keepEndAfterStart();

    std::optional<QString> m_editedId;
    QList<Guest> m_guests;
    MeetingType m_meetingType = MeetingType::Pelorin;
    QDateTime m_startTime;
    QDateTime m_endTime;
    QString m_calendarId;
};

} // namespace pelorin::calendar
