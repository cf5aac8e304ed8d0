#pragma once

#include <chrono>

class QWidget;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::testing {

/// Runs the event loop until every request of the container's HTTP clients has been answered
/// and handled, no work counted by global::PendingWork is under way (worker jobs, coroutines'
/// timed waits such as a debounce, picture loads), and under window no finite animation runs and
/// no short single-shot timer waits, for a few turns of the loop in a row (a reply that asks for
/// more counts as unsettled). False when that does not happen within
/// timeout. What a page shows after loading is then on screen: no fixed wait guesses it.
[[nodiscard]] bool waitUntilSettled(QWidget *window,
                                    platform::ProviderContainer &container,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(10));

/// The same over every top-level window: for a test whose widgets are not under one window.
/// Before checking that something did not happen, wait for this rather than for a time.
[[nodiscard]] bool waitUntilSettled(platform::ProviderContainer &container,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace pelorin::testing
