#pragma once

#include <QCoroTask>

#include <chrono>

class QObject;

namespace pelorin::global {

/// Waits for duration on the owner's thread; true when the time passed with the owner still
/// there. When the owner is destroyed first the wait ends at once with false, so a coroutine
/// that waits for its widget ends with it instead of staying suspended for ever:
///     const bool alive = co_await sleepWhileAlive(this, delay);
///     if (!alive) co_return;   // touch nothing of this
QCoro::Task<bool> sleepWhileAlive(QObject *owner, std::chrono::milliseconds duration);

} // namespace pelorin::global
