/*
 * Narrows an event list to one calendar by comparing ids.
 */
#include "calendar_filter.h"

namespace pelorin::calendar {

bool CalendarFilter::accepts(const CalendarEvent &event, const QString &selected)
{
    return selected == unified() || event.calendarId == selected;
}

QList<CalendarEvent> CalendarFilter::apply(const QList<CalendarEvent> &events,
                                           const QString &selected)
{
    // The reserved value skips the loop and hands back the full list; an id that no event carries
    // ends in an empty one.
    if (selected == unified())
        return events;
    QList<CalendarEvent> result;
    for (const CalendarEvent &event : events) {
        if (accepts(event, selected))
            result.append(event);
    }
    return result;
}

} // namespace pelorin::calendar
