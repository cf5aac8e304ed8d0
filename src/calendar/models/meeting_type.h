#pragma once

namespace pelorin::calendar {

/// Where an event's meeting is held: in Pelorin, or elsewhere behind the event's external link.
enum class MeetingType { Pelorin, External };

} // namespace pelorin::calendar
