#pragma once

#include "platform/state/provider_disposed_error.h"

#include <QCoro/QCoroTask>
#include <QString>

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
    bool isDone() const { return m_value.has_value() || m_error; }
    void fail(const std::string &message)
    {
        m_error = std::make_exception_ptr(std::runtime_error(message));
        resume();
    }

    /// What co_await uses; QCoro may copy it, so it only points at the gate.
    class Awaiter
    {
    public:
        explicit Awaiter(std::shared_ptr<Gate> gate)
            : m_gate(std::move(gate))
        {}
        bool await_ready() const noexcept { return m_gate->m_value.has_value() || m_gate->m_error; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { m_gate->m_handle = handle; }
        int await_resume()
        {
            if (m_gate->m_error)
                std::rethrow_exception(m_gate->m_error);
            return *m_gate->m_value;
        }

    private:
        std::shared_ptr<Gate> m_gate;
    };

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
    const int value = co_await Gate::Awaiter(gate);
    co_return value;
}

/// Waits at a fresh gate and gives what it is opened with.
inline QCoro::Task<int> waitAtNewGate()
{
    auto gate = std::make_shared<Gate>();
    gates().push_back(gate);
    return passGate(gate);
}

/// Lets every computation still waiting finish (its holder is gone by then), so no coroutine
/// frame outlives the test.
inline void openRemainingGates()
{
    const auto remaining = std::exchange(gates(), {});
    for (const auto &gate : remaining) {
        if (!gate->isDone())
            gate->open(0);
    }
}

/// How an awaited computation ended. QCoro::waitFor never returns when the awaited task throws,
/// so tests await through capture().
struct Outcome
{
    int value = 0;
    QString error;
    bool disposed = false;
};

inline QCoro::Task<Outcome> capture(QCoro::Task<int> task)
{
    Outcome outcome;
    try {
        outcome.value = co_await task;
    } catch (const ProviderDisposedError &) {
        outcome.disposed = true;
    } catch (const std::exception &error) {
        outcome.error = QString::fromUtf8(error.what());
    }
    co_return outcome;
}

} // namespace pelorin::platform::testing
