#pragma once

#include "clock.h"

namespace pelorin::platform {

/// The computer's clock.
class SystemClock : public Clock
{
public:
    /// The current local date-time of the computer.
    QDateTime now() const override;
};

} // namespace pelorin::platform
