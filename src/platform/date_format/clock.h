#pragma once

#include <QDateTime>

namespace pelorin::platform {

/// Where the program reads the current time, so tests can fix it.
class Clock
{
public:
    virtual ~Clock() = default;

    /// The current date-time in local time.
    virtual QDateTime now() const = 0;

    /// The clock used where none is handed down: the system clock unless a test replaced it.
    static const Clock &current();
    /// Makes `clock` the current one (the caller keeps ownership and must outlive its use);
    /// nullptr restores the system clock.
    static void setCurrent(const Clock *clock);
};

} // namespace pelorin::platform
