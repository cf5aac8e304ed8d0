#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace pelorin::slot {

/// One booking of the booking module: what it is called, when, how long, who takes part and
/// its status text ("Completed", "Confirmed", "Pending" in the demonstration data).
struct Booking
{
    QString title;
    QDateTime date;
    QString duration;
    QStringList participants;
    QString status;

    /// The three demonstration bookings, dated relative to now (minus 2 days, plus 1 day, plus
    /// 3 days, keeping now's time of day), in the order the module lists them.
    static QList<Booking> demoBookings(const QDateTime &now);

    friend bool operator==(const Booking &, const Booking &) = default;
};

} // namespace pelorin::slot
