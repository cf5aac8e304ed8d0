/*
 * Derives rescheduled events as copies, leaving the original untouched.
 */
#include "calendar_event.h"

namespace pelorin::calendar {

CalendarEvent CalendarEvent::copyWith(const QDateTime &newStart, const QDateTime &newEnd) const
{
    CalendarEvent copy = *this;
    copy.start = newStart;
    copy.end = newEnd;
    return copy;
}

CalendarEvent CalendarEvent::movedTo(const QDateTime &slot) const
{
    // An event from 10:00 to 11:30 moved to 14:00 ends at 15:30.
    const qint64 length = start.msecsTo(end);
    return copyWith(slot, slot.addMSecs(length));
}

} // namespace pelorin::calendar
