/*
 * Keeps one date-time and converts it to local time at each reading, so it may be set in any zone.
 */
#include "fixed_clock.h"

#include <utility>

namespace pelorin::platform {

FixedClock::FixedClock(QDateTime now)
    : m_now(std::move(now))
{}

QDateTime FixedClock::now() const
{
    return m_now.toLocalTime();
}

void FixedClock::setNow(QDateTime now)
{
    m_now = std::move(now);
}

void FixedClock::advanceMSecs(qint64 msecs)
{
    m_now = m_now.addMSecs(msecs);
}

} // namespace pelorin::platform
