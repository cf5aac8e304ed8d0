#pragma once

#include "platform/state/async_value.h"
#include "platform/state/detail/computed_element.h"
#include "platform/state/detail/future_waiter.h"
#include "platform/state/provider_disposed_error.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pelorin::platform::detail {

template <typename T>
QCoro::Task<> runFutureComputation(std::weak_ptr<ElementBase> element,
                                   quint64 generation,
                                   Ref ref,
                                   std::function<QCoro::Task<T>(Ref &)> compute);

/// Holder of an asynchronous value: each computation is a coroutine; only the newest one
/// publishes its outcome.
template <typename T>
class FutureElement final : public ComputedElement<std::function<QCoro::Task<T>(Ref &)>>
{
    using Base = ComputedElement<std::function<QCoro::Task<T>(Ref &)>>;

public:
    using Base::Base;

    const AsyncValue<T> &value() const { return m_state; }

    /// Resolves waiter with the current outcome when settled, else with the next one.
    void addWaiter(std::shared_ptr<FutureWaiter<T>> waiter)
    {
        if (!m_state.isLoading()) {
            if (m_state.hasError())
                waiter->resolve(std::nullopt, m_state.exception());
            else
                waiter->resolve(m_state.value(), nullptr);
            return;
        }
        m_waiters.push_back(std::move(waiter));
        this->holdWaiter();
    }

    void complete(quint64 generation, std::optional<T> value, std::exception_ptr error)
    {
        if (this->isDisposed() || generation != this->generation())
            return;
        auto waiters = std::exchange(m_waiters, {});
        AsyncValue<T> previous = std::exchange(
            m_state, error ? AsyncValue<T>::error(error) : AsyncValue<T>::data(*value));
        this->publish(&previous, &m_state, false);
        this->releaseWaiters(static_cast<int>(waiters.size()));
        // Only locals from here on: a resumed waiter may change or drop this holder.
        for (auto &waiter : waiters)
            waiter->resolve(value, error);
    }

protected:
    void build(BuildReason reason) override
    {
        const bool keepPrevious =
            reason == BuildReason::Invalidated || reason == BuildReason::Refreshed;
        AsyncValue<T> previous = m_state;
        m_state = keepPrevious && (m_state.hasValue() || m_state.hasError()) ? m_state.reloading()
                                                                             : AsyncValue<T>();
        const quint64 current = this->generation();
        if (reason != BuildReason::First)
            this->publish(&previous, &m_state, true);
        // A watcher may have restarted this holder meanwhile; that run is the newest then.
        if (current == this->generation())
            runFutureComputation<T>(
                this->weak_from_this(), current, this->makeRef(), this->compute());
    }

    void release() override
    {
        auto waiters = std::exchange(m_waiters, {});
        if (waiters.empty())
            return;
        this->releaseWaiters(static_cast<int>(waiters.size()));
        // Resumed later: the container may be in the middle of its destructor now.
        if (auto *application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                application,
                [waiters] {
                    for (auto &waiter : waiters)
                        waiter->resolve(std::nullopt,
                                        std::make_exception_ptr(ProviderDisposedError()));
                },
                Qt::QueuedConnection);
        }
    }

private:
    AsyncValue<T> m_state;
    std::vector<std::shared_ptr<FutureWaiter<T>>> m_waiters;
};

template <typename T>
QCoro::Task<> runFutureComputation(std::weak_ptr<ElementBase> element,
                                   quint64 generation,
                                   Ref ref,
                                   std::function<QCoro::Task<T>(Ref &)> compute)
{
    // ref lives in this frame until the computation ends, so compute may take it by reference.
    std::optional<T> value;
    std::exception_ptr error;
    try {
        value.emplace(co_await compute(ref));
    } catch (...) {
        error = std::current_exception();
    }
    if (auto alive = std::static_pointer_cast<FutureElement<T>>(element.lock()))
        alive->complete(generation, std::move(value), error);
}

} // namespace pelorin::platform::detail
