/*
 * Hands out one clock for the whole process: a replacement it does not own, or else a system clock
 * built on first use.
 */
#include "clock.h"

#include "system_clock.h"

namespace pelorin::platform {

namespace {

const Clock *g_replacement = nullptr;

} // namespace

const Clock &Clock::current()
{
    static const SystemClock system;
    return g_replacement ? *g_replacement : system;
}

void Clock::setCurrent(const Clock *clock)
{
    g_replacement = clock;
}

} // namespace pelorin::platform
