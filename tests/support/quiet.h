#pragma once

#include "global/utils/pending_work.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace pelorin::testing {

namespace quiet {

// Turns of the loop in a row that must find everything quiet.
constexpr int turns = 3;

// A short single-shot timer is a step still to come (a debounce, a deferred refresh); a longer one
// is a display's time-out (a message bar), and a repeating one a clock or a spinner.
constexpr int longestStepMs = 1000;

inline bool animating(const QWidget *window)
{
    const QList<QAbstractAnimation *> animations = window->findChildren<QAbstractAnimation *>();
    for (const QAbstractAnimation *animation : animations) {
        // A spinner turns for ever; only what ends is waited for.
        if (animation->state() == QAbstractAnimation::Running && animation->totalDuration() >= 0)
            return true;
    }
    return false;
}

inline bool stepPending(const QWidget *window)
{
    const QList<QTimer *> timers = window->findChildren<QTimer *>();
    for (const QTimer *timer : timers) {
        if (timer->isActive() && timer->isSingleShot() && timer->interval() <= longestStepMs)
            return true;
    }
    return false;
}

/// Work on workers or in timed waits, or under one of windows an animation that ends or a short
/// single-shot timer.
inline bool busy(const QList<QWidget *> &windows)
{
    if (global::PendingWork::count() > 0)
        return true;
    for (const QWidget *window : windows) {
        if (window && (animating(window) || stepPending(window)))
            return true;
    }
    return false;
}

/// Runs the event loop until running() has been false for a few turns in a row; false when that
/// does not happen within timeout.
[[nodiscard]] inline bool waitWhileBusy(const std::function<bool()> &running,
                                        std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    int quietTurns = 0;
    while (!deadline.hasExpired()) {
        QTest::qWait(10);
        if (running())
            quietTurns = 0;
        else if (++quietTurns >= turns)
            return true;
    }
    return false;
}

} // namespace quiet

/// Runs the event loop until no work counted by global::PendingWork is under way (worker jobs,
/// coroutines' timed waits such as a debounce, picture loads) and no top-level window has an
/// animation that ends or a short single-shot timer running, for a few turns of the loop in a
/// row. Before checking that something did not happen, wait for this rather than for a time.
[[nodiscard]] inline bool
waitUntilQuiet(std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    return quiet::waitWhileBusy([] { return quiet::busy(QApplication::topLevelWidgets()); },
                                timeout);
}

} // namespace pelorin::testing
