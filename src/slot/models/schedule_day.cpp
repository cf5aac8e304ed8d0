/*
 * Supplies the starting state of a weekly schedule as a new list that the caller owns and may
 * edit.
 */
#include "schedule_day.h"

namespace pelorin::slot {

QList<ScheduleDay> ScheduleDay::workWeek()
{
    return {
        {QStringLiteral("Monday"), true},
        {QStringLiteral("Tuesday"), false},
        {QStringLiteral("Wednesday"), true},
        {QStringLiteral("Thursday"), true},
        {QStringLiteral("Friday"), true},
    };
}

} // namespace pelorin::slot
