#pragma once

namespace pelorin::global {

/// Counts work under way that no widget shows: jobs on worker threads until their result is
/// back, timed waits of coroutines and pictures being fetched. A test waits until it is zero
/// instead of guessing a time; the program itself never reads it.
class PendingWork
{
public:
    /// Work started and not yet ended, on any thread.
    static int count();

    /// Counts one piece of work for as long as it lives.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };
};

} // namespace pelorin::global
