#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace pelorin::global {

/// Starts work on a worker thread of the global pool: the one door to the pool, for a caller that
/// keeps the futures itself (a queue that must stay in order). work touches no widget and no
/// holder.
template <typename Work>
QFuture<std::invoke_result_t<Work>> startOnWorker(Work work)
{
    return QtConcurrent::run(std::move(work));
}

/// Runs work on a worker thread of the global pool and resumes the awaiting coroutine on its
/// own thread with the result. A failure is carried back and rethrown there as it was thrown
/// (the pool would wrap exceptions that are not QException). work touches no widget and no
/// holder.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work>> onWorker(Work work)
{
    using Result = std::invoke_result_t<Work>;
    struct Outcome
    {
        std::optional<Result> value;
        std::exception_ptr failure;
    };
    // No temporaries inside a co_await expression: GCC 12 may destroy them twice.
    QFuture<Outcome> future = startOnWorker([work = std::move(work)]() mutable {
        Outcome done;
        try {
            done.value.emplace(work());
        } catch (...) {
            done.failure = std::current_exception();
        }
        return done;
    });
    Outcome outcome = co_await future;
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return std::move(*outcome.value);
}

} // namespace pelorin::global
