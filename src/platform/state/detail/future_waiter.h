#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace pelorin::platform::detail {

/// One await of a future holder: resolved with the data or error of the computation that
/// settles next.
template <typename T>
class FutureWaiter
{
public:
    /// What co_await uses; QCoro may copy it, so it only points at the waiter.
    class Awaiter
    {
    public:
        explicit Awaiter(std::shared_ptr<FutureWaiter> waiter)
            : m_waiter(std::move(waiter))
        {}
        bool await_ready() const noexcept { return m_waiter->m_done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { m_waiter->m_handle = handle; }
        T await_resume()
        {
            if (m_waiter->m_error)
                std::rethrow_exception(m_waiter->m_error);
            return std::move(*m_waiter->m_value);
        }

    private:
        std::shared_ptr<FutureWaiter> m_waiter;
    };

    void resolve(std::optional<T> value, std::exception_ptr error)
    {
        m_value = std::move(value);
        m_error = std::move(error);
        m_done = true;
        if (auto handle = std::exchange(m_handle, {}))
            handle.resume();
    }

private:
    std::optional<T> m_value;
    std::exception_ptr m_error;
    std::coroutine_handle<> m_handle;
    bool m_done = false;
};

template <typename T>
QCoro::Task<T> awaitWaiter(std::shared_ptr<FutureWaiter<T>> waiter)
{
    T result = co_await typename FutureWaiter<T>::Awaiter(waiter);
    co_return result;
}

template <typename T>
QCoro::Task<T> readyTask(T value)
{
    co_return value;
}

} // namespace pelorin::platform::detail
