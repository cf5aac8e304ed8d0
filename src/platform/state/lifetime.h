#pragma once

namespace pelorin::platform {

/// How long a holder's value lives once created.
enum Lifetime {
    /// Lives until the container goes (or until it is invalidated, which recomputes it).
    KeepAlive,
    /// Dropped (on the next event-loop turn) once nothing watches, listens to, awaits or depends
    /// on it; its onDispose callbacks run and the next use creates it anew.
    AutoDispose,
};

} // namespace pelorin::platform
