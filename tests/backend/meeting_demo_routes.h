#pragma once

namespace pelorin::testing {

class DemoData;

/// Serves the demo account's meetings statefully: a personal room and more rooms than one page,
/// members in each role, meetings today and later (one weekly, one in a password room), a
/// history longer than one page with recordings, participants and insights, and the start and
/// join calls, which answer with a small conference page on the same loopback server that asks
/// for the camera and the microphone.
void installMeetingDemoRoutes(DemoData &demo);

} // namespace pelorin::testing
