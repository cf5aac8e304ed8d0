#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::platform::testing {

/// A manually completed wait, so tests decide in which order computations finish.
class Gate
{
public:
    void open(int value)
    {
        m_value = value;
        resume();
    }
    void fail(const std::string &message)
    {
        m_error = std::make_exception_ptr(std::runtime_error(message));
        resume();
    }

    bool await_ready() const noexcept { return m_value.has_value() || m_error; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { m_handle = handle; }
    int await_resume()
    {
        if (m_error)
            std::rethrow_exception(m_error);
        return *m_value;
    }

private:
    void resume()
    {
        if (auto handle = std::exchange(m_handle, {}))
            handle.resume();
    }

    std::optional<int> m_value;
    std::exception_ptr m_error;
    std::coroutine_handle<> m_handle;
};

/// Gates of the computations started so far, oldest first.
inline std::vector<std::shared_ptr<Gate>> &gates()
{
    static std::vector<std::shared_ptr<Gate>> all;
    return all;
}

inline QCoro::Task<int> passGate(std::shared_ptr<Gate> gate)
{
    const int value = co_await *gate;
    co_return value;
}

/// Waits at a fresh gate and gives what it is opened with.
inline QCoro::Task<int> waitAtNewGate()
{
    auto gate = std::make_shared<Gate>();
    gates().push_back(gate);
    return passGate(gate);
}

} // namespace pelorin::platform::testing
