#pragma once

#include "global/utils/pending_work.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace pelorin::global {

/// Starts work on a worker thread of the global pool: the one door to the pool, for a caller that
/// keeps the futures itself (a queue that must stay in order). A failure ends the future with no
/// result, so work that can fail catches its own failures. work touches no widget and no holder.
template <typename Work>
QFuture<std::invoke_result_t<Work>> startOnWorker(Work work)
{
    using Result = std::invoke_result_t<Work>;
    // The pool takes copyable jobs only; work may be move-only.
    auto job = std::make_shared<Work>(std::move(work));
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    auto pending = std::make_shared<PendingWork::Scope>();
    QThreadPool::globalInstance()->start([job, promise, pending] {
        try {
            promise->addResult((*job)());
        } catch (...) {
        }
        promise->finish();
    });
    return future;
}

/// Runs work on a worker thread of the global pool and resumes the awaiting coroutine on its
/// own thread with the result. A failure is carried back and rethrown there as it was thrown.
/// work touches no widget and no holder.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work>> onWorker(Work work)
{
    using Result = std::invoke_result_t<Work>;
    // Until the result is back on the caller's thread, or the caller is gone.
    const PendingWork::Scope pending;
    struct Outcome
    {
        std::optional<Result> value;
        std::exception_ptr failure;
    };
    // The pool takes copyable jobs only; work may be move-only.
    auto job = std::make_shared<Work>(std::move(work));
    auto promise = std::make_shared<QPromise<Outcome>>();
    QFuture<Outcome> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([job, promise] {
        Outcome done;
        try {
            done.value.emplace((*job)());
        } catch (...) {
            done.failure = std::current_exception();
        }
        promise->addResult(std::move(done));
        promise->finish();
    });
    // Bound to a variable, never awaited inside a condition: Debian's GCC 12 miscompiles a
    // temporary awaiter there (the coroutine await test shows the crash).
    Outcome outcome = co_await future;
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return std::move(*outcome.value);
}

} // namespace pelorin::global
