/*
 * Supplies the current time by asking Qt for the local date-time.
 */
#include "system_clock.h"

namespace pelorin::platform {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace pelorin::platform
