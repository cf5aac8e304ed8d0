#pragma once

#include "calendar_account.h"
#include "calendar_event.h"

#include <QDate>
#include <QList>

namespace pelorin::calendar {

/// The two calendars and three events the unified calendar starts with.
struct CalendarDemoData
{
    QList<CalendarAccount> calendars;
    QList<CalendarEvent> events;

    /// The data around today: an event today, one tomorrow and one the day after tomorrow.
    static CalendarDemoData create(QDate today);
};

} // namespace pelorin::calendar
