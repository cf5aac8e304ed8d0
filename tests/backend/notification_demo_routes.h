#pragma once

namespace pelorin::testing {

class DemoData;

/// Serves the demo account's notifications: the list of the demo Corvale (or of no Corvale),
/// and the mark-read calls, which change the list for the rest of the run.
void installNotificationDemoRoutes(DemoData &demo);

} // namespace pelorin::testing
