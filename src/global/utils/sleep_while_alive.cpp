#include "global/utils/sleep_while_alive.h"

#include "global/utils/pending_work.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <memory>

namespace pelorin::global {

namespace {

class OwnedTimerAwaiter
{
public:
    OwnedTimerAwaiter(QObject *owner, std::chrono::milliseconds duration)
        : m_owner(owner)
        , m_duration(duration)
    {}

    bool await_ready() const noexcept { return m_owner.isNull(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        // A child of the owner, so it goes with it; the owner's destroyed() comes first.
        auto *timer = new QTimer(m_owner.data());
        timer->setSingleShot(true);
        // Cut on timeout: the owner may go before the timer's deferred deletion, and the
        // coroutine must not be resumed twice.
        auto ownerGone = std::make_shared<QMetaObject::Connection>();
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, waiting, ownerGone] {
            m_elapsed = true;
            timer->disconnect();
            QObject::disconnect(*ownerGone);
            timer->deleteLater();
            waiting.resume();
        });
        *ownerGone = QObject::connect(m_owner.data(), &QObject::destroyed, timer, [timer, waiting] {
            timer->disconnect();
            waiting.resume();
        });
        timer->start(m_duration);
    }

    bool await_resume() const noexcept { return m_elapsed; }

private:
    QPointer<QObject> m_owner;
    std::chrono::milliseconds m_duration;
    bool m_elapsed = false;
};

} // namespace

QCoro::Task<bool> sleepWhileAlive(QObject *owner, std::chrono::milliseconds duration)
{
    const PendingWork::Scope pending;
    OwnedTimerAwaiter wait(owner, duration);
    const bool elapsed = co_await wait;
    co_return elapsed;
}

} // namespace pelorin::global
