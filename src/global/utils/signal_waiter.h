#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <functional>

namespace pelorin::global {

/// Awaitable that resumes when a signal of an object is emitted or the object is destroyed,
/// whichever comes first; co_await yields true for the signal. Unlike qCoro(object, signal),
/// a destroyed object does not leave the awaiting coroutine suspended for ever. The coroutine
/// resumes from the event loop, never inside the emitting call.
/// Bind the result to a variable (`const bool fired = co_await ...`): Debian's GCC 12 miscompiles
/// a temporary awaiter awaited inside an if condition, resuming a handle it no longer holds.
class SignalWaiter
{
public:
    template <typename T, typename Signal>
    SignalWaiter(T *object, Signal signal)
        : m_object(object)
    {
        m_connect = [object, signal](std::function<void()> slot) {
            return QObject::connect(object, signal, object, std::move(slot));
        };
    }
    // Movable only until awaited (the compiler may move the temporary into the frame); the
    // connections made in await_suspend point at the final address.
    SignalWaiter(SignalWaiter &&) = default;
    SignalWaiter(const SignalWaiter &) = delete;
    SignalWaiter &operator=(const SignalWaiter &) = delete;
    ~SignalWaiter() { disconnectAll(); }

    /// Ready at once (yielding false) when the object is already gone.
    bool await_ready() const noexcept { return m_object.isNull(); }
    /// Connects to the signal and to destroyed().
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_handle = handle;
        m_signalConnection = m_connect([this]() { finish(true); });
        m_destroyedConnection =
            QObject::connect(m_object.data(), &QObject::destroyed, [this]() { finish(false); });
    }
    /// True when the signal came, false when the object was destroyed.
    bool await_resume() const noexcept { return m_fired; }

private:
    void finish(bool fired)
    {
        if (m_done)
            return;
        m_done = true;
        m_fired = fired;
        disconnectAll();
        const auto handle = m_handle;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle]() { handle.resume(); }, Qt::QueuedConnection);
    }
    void disconnectAll()
    {
        QObject::disconnect(m_signalConnection);
        QObject::disconnect(m_destroyedConnection);
    }

    QPointer<QObject> m_object;
    std::function<QMetaObject::Connection(std::function<void()>)> m_connect;
    QMetaObject::Connection m_signalConnection;
    QMetaObject::Connection m_destroyedConnection;
    std::coroutine_handle<> m_handle;
    bool m_fired = false;
    bool m_done = false;
};

} // namespace pelorin::global
