#pragma once

namespace pelorin::calendar {

/// The three views of the unified calendar, in the order the header offers them.
enum class CalendarView { Month, Week, Day };

} // namespace pelorin::calendar
