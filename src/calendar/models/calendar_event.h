#pragma once

#include "guest.h"
#include "meeting_type.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace pelorin::calendar {

/// One event of the unified calendar; a change replaces the whole record in the event list.
struct CalendarEvent
{
    QString id;
    QString title;
    QDateTime start;
    QDateTime end;
    QString calendarId;
    QString location;
    QString description;
    QList<Guest> guests;
    MeetingType meetingType = MeetingType::Pelorin;
    std::optional<QString> externalLink;

    /// The same event at new times; every other field (the guest list included) is kept.
    CalendarEvent copyWith(const QDateTime &newStart, const QDateTime &newEnd) const;
    /// The event moved to start at slot with its length kept (end minus start).
    CalendarEvent movedTo(const QDateTime &slot) const;

    bool operator==(const CalendarEvent &) const = default;
};

} // namespace pelorin::calendar

Q_DECLARE_METATYPE(pelorin::calendar::CalendarEvent)
