/*
 * Builds a fixed set of sample bookings around one moment passed in by the caller, so the entries
 * of a list keep their distances to each other.
 */
#include "booking.h"

namespace pelorin::slot {

namespace {
// In seconds, as addSecs() expects: -48 * hour is -172800, two days back.
constexpr qint64 hour = 3600;
} // namespace

QList<Booking> Booking::demoBookings(const QDateTime &now)
{
    return {
        {QStringLiteral("Product Demo"),
         now.addSecs(-48 * hour),
         QStringLiteral("45 min"),
         {QStringLiteral("Maya Lindqvist"), QStringLiteral("Tomas Okafor")},
         QStringLiteral("Completed")},
        {QStringLiteral("Team Sync"),
         now.addSecs(24 * hour),
         QStringLiteral("60 min"),
         {QStringLiteral("Team Alpha")},
         QStringLiteral("Confirmed")},
        {QStringLiteral("Client Meeting"),
         now.addSecs(72 * hour),
         QStringLiteral("30 min"),
         {QStringLiteral("Priya Raman"), QStringLiteral("Jonas Weber")},
         QStringLiteral("Pending")},
    };
}

} // namespace pelorin::slot
