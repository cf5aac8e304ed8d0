#pragma once

#include "global/widgets/app_frame.h"

namespace pelorin::platform {
class Clock;
}

namespace pelorin::calendar {

class UnifiedCalendarScreen;

/// The calendar's nested application frame, titled "Enhanced Pelorin Calendar", in a light
/// indigo theme with English (United States) as its locale; its sheets and message bars stay
/// inside it.
class PelorinCalendarApp : public global::AppFrame
{
    Q_OBJECT

public:
    explicit PelorinCalendarApp(const platform::Clock &clock, QWidget *parent = nullptr);

    /// The frame's home screen.
    UnifiedCalendarScreen *screen() const { return m_screen; }

private:
    UnifiedCalendarScreen *m_screen = nullptr;
};

} // namespace pelorin::calendar
