/*
 * Holds an event's guests, meeting type, times and calendar while they are edited, and builds the
 * finished event from them. A draft begins in forEvent or forNew, and the presence of an edited id
 * is what tells the two kinds apart later. The title, description, location and link are not held
 * here: toEvent receives them at the end. Picking a date passes through onDate and then
 * keepEndAfterStart, so a picked date never leaves the end before the start.
 */
#include "event_draft.h"

namespace pelorin::calendar {

namespace {
constexpr qint64 hourSecs = 60 * 60;
}

EventDraft EventDraft::forEvent(const CalendarEvent &event)
{
    EventDraft draft;
    draft.m_editedId = event.id;
    draft.m_guests = event.guests;
    draft.m_meetingType = event.meetingType;
    draft.m_startTime = event.start;
    draft.m_endTime = event.end;
    draft.m_calendarId = event.calendarId;
    return draft;
}

EventDraft EventDraft::forNew(const std::optional<QDateTime> &prefill,
                              const QDateTime &now,
                              const QList<CalendarAccount> &calendars)
{
    EventDraft draft;
    draft.m_startTime = prefill.value_or(now);
    draft.m_endTime = draft.m_startTime.addSecs(hourSecs);
    // Without calendars the id stays empty; setCalendarId can fill it later.
    if (!calendars.isEmpty())
        draft.m_calendarId = calendars.first().id;
    return draft;
}

// Counts upwards until the text is free: with nowMSecs 1000 and "1000" and "1001" taken, the
// result is "1002". The id is only as unique as takenIds is complete.
QString EventDraft::newEventId(qint64 nowMSecs, const QSet<QString> &takenIds)
{
    qint64 id = nowMSecs;
    while (takenIds.contains(QString::number(id)))
        ++id;
    return QString::number(id);
}

void EventDraft::addGuest(const QString &text)
{
    m_guests.append(Guest::fromText(text));
}

void EventDraft::removeGuest(qsizetype index)
{
    if (index >= 0 && index < m_guests.size())
        m_guests.removeAt(index);
}

void EventDraft::setCalendarId(const QString &id)
{
    if (!id.isEmpty())
        m_calendarId = id;
}

// Seconds and milliseconds are dropped: 14:35:20 becomes 14:35:00 on the new date.
QDateTime EventDraft::onDate(QDate date, const QDateTime &old)
{
    return QDateTime(date, QTime(old.time().hour(), old.time().minute()));
}

void EventDraft::keepEndAfterStart()
{
    // Equal times are left alone. With a start of 3 March 14:30 and an end of 15:30, moving the
    // start to 5 March puts the end at 5 March 15:30.
    if (m_endTime < m_startTime)
        m_endTime = m_startTime.addSecs(hourSecs);
}

void EventDraft::pickStartDate(QDate date)
{
    m_startTime = onDate(date, m_startTime);
    keepEndAfterStart();
}

void EventDraft::pickEndDate(QDate date)
{
    m_endTime = onDate(date, m_endTime);
    keepEndAfterStart();
}

CalendarEvent EventDraft::toEvent(const QString &title,
                                  const QString &description,
                                  const QString &location,
                                  const QString &externalLink,
                                  qint64 nowMSecs,
                                  const QSet<QString> &takenIds) const
{
    CalendarEvent event;
    // An edited event keeps its id, so nowMSecs and takenIds matter only for a new one.
    event.id = m_editedId ? *m_editedId : newEventId(nowMSecs, takenIds);
    event.title = title;
    event.description = description;
    event.location = location;
    event.guests = m_guests;
    event.start = m_startTime;
    event.end = m_endTime;
    event.calendarId = m_calendarId;
    event.meetingType = m_meetingType;
    if (m_meetingType == MeetingType::External)
        event.externalLink = externalLink;
    return event;
}

} // namespace pelorin::calendar
