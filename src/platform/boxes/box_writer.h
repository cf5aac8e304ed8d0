#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace pelorin::platform {

/// One thread that commits the boxes' writes in the order they were made, so a durable commit
/// never holds up the window. Jobs must not throw.
class BoxWriter
{
public:
    BoxWriter();
    /// Waits for every pending write, then ends the thread.
    ~BoxWriter();
    BoxWriter(const BoxWriter &) = delete;
    BoxWriter &operator=(const BoxWriter &) = delete;

    void post(std::function<void()> job);
    /// Returns once every job posted before the call has run.
    void flush();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace pelorin::platform
