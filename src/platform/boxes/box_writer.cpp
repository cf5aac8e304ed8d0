/*
 * Runs posted jobs one at a time, in posting order, on a single thread started by the constructor.
 * A mutex guards the queue and both flags. A job must not call flush() or destroy the writer, as
 * it would wait for itself.
 */
#include "platform/boxes/box_writer.h"

namespace pelorin::platform {

BoxWriter::BoxWriter()
    : m_thread([this] { run(); })
{}

BoxWriter::~BoxWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void BoxWriter::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void BoxWriter::flush()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_running; });
}

void BoxWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // Pending writes are committed even when stopping: the program waits for them.
        if (m_jobs.empty())
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        // Unlocked while the job runs, so post() never waits for it; m_running keeps flush()
        // waiting for it.
        lock.unlock();
        job();
        lock.lock();
        m_running = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

} // namespace pelorin::platform
