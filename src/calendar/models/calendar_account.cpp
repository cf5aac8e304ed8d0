/*
 * Finds a calendar by a linear search over the list.
 */
#include "calendar_account.h"

namespace pelorin::calendar {

const CalendarAccount &CalendarAccount::byId(const QList<CalendarAccount> &calendars,
                                             const QString &id)
{
    Q_ASSERT(!calendars.isEmpty());
    for (const CalendarAccount &calendar : calendars) {
        if (calendar.id == id)
            return calendar;
    }
    // The reference points into the caller's list and must not outlive it.
    return calendars.first();
}

} // namespace pelorin::calendar
