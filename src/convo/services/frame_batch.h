#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace pelorin::convo {

/// Hands frames over in the order they came, in batches: the frames added in one turn of the
/// event loop together at its next turn, and those held from workers at most once every
/// interval, however fast they come, since each hand-over costs its watchers about the same
/// whatever it brings. A batch goes out as runs: consecutive frames of one key form one run, a
/// frame without a key is a run of its own.
template <typename Frame>
class FrameBatch
{
public:
    using KeyOf = std::function<std::optional<QString>(const Frame &)>;
    using Deliver = std::function<void(const QList<QList<Frame>> &runs)>;

    FrameBatch(KeyOf keyOf, Deliver deliver, std::chrono::milliseconds interval)
        : m_keyOf(std::move(keyOf))
        , m_deliver(std::move(deliver))
        , m_interval(interval)
    {
        m_later.setSingleShot(true);
        // A coarse timer may fire a little early: the interval is a floor.
        m_later.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_later, &QTimer::timeout, &m_context, [this] { deliverNow(); });
    }

    /// Holds frame and hands it over at the next turn of the event loop.
    void add(Frame frame)
    {
        m_waiting.append(std::move(frame));
        if (m_turnQueued)
            return;
        m_turnQueued = true;
        QMetaObject::invokeMethod(
            &m_context, [this] { deliverNow(); }, Qt::QueuedConnection);
    }
    /// Holds frame for the next hand-over.
    void hold(Frame frame) { m_waiting.append(std::move(frame)); }
    /// Hands over now, or once interval has passed since the last hand-over.
    void deliverSoon()
    {
        const auto since =
            m_last.isValid() ? std::chrono::milliseconds(m_last.elapsed()) : m_interval;
        if (since >= m_interval)
            deliverNow();
        else if (!m_later.isActive())
            m_later.start(m_interval - since);
    }
    /// How many frames wait for the next hand-over.
    qsizetype waiting() const { return m_waiting.size(); }

private:
    void deliverNow()
    {
        m_turnQueued = false;
        m_later.stop();
        m_last.start();
        const QList<Frame> frames = std::exchange(m_waiting, {});
        if (frames.isEmpty())
            return;
        QList<QList<Frame>> runs;
        std::optional<QString> runKey;
        for (const Frame &frame : frames) {
            const std::optional<QString> key = m_keyOf(frame);
            if (!key || !runKey || *key != *runKey)
                runs.append(QList<Frame>());
            runs.last().append(frame);
            runKey = key;
        }
        m_deliver(runs);
    }

    KeyOf m_keyOf;
    Deliver m_deliver;
    std::chrono::milliseconds m_interval;
    // Owns the queued calls and the timer's connection: they go with the batch.
    QObject m_context;
    QTimer m_later;
    QElapsedTimer m_last;
    QList<Frame> m_waiting;
    bool m_turnQueued = false;
};

} // namespace pelorin::convo
