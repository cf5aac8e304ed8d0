#pragma once

#include <QList>
#include <QString>

namespace pelorin::slot {

/// One day of the weekly availability schedule: its name and whether it can be booked.
struct ScheduleDay
{
    QString day;
    bool enabled = false;

    /// Monday to Friday, every day on except Tuesday.
    static QList<ScheduleDay> workWeek();

    friend bool operator==(const ScheduleDay &, const ScheduleDay &) = default;
};

} // namespace pelorin::slot
