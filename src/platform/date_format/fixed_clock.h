#pragma once

#include "clock.h"

namespace pelorin::platform {

/// A clock that shows a set time until it is moved; for tests.
class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime now);

    /// The set time, in local time.
    QDateTime now() const override;
    /// Sets the time the clock shows.
    void setNow(QDateTime now);
    /// Moves the shown time forward (or back, for a negative amount).
    void advanceMSecs(qint64 msecs);

private:
    QDateTime m_now;
};

} // namespace pelorin::platform
