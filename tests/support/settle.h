#pragma once

#include <chrono>

class QWidget;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::testing {

/// Runs the event loop until every request of the container's HTTP clients has been answered
/// and handled and no finite animation under window runs, for a few turns of the loop in a row
/// (a reply that asks for more counts as unsettled). False when that does not happen within
/// timeout. What a page shows after loading is then on screen: no fixed wait guesses it.
bool waitUntilSettled(QWidget *window,
                      platform::ProviderContainer &container,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace pelorin::testing
