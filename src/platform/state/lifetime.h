#pragma once

namespace pelorin::platform {

/// How long a holder's value lives once created.
enum Lifetime {
    /// Lives until the container goes (or until it is invalidated, which recomputes it).
    KeepAlive,
    /// Dropped once nothing watches, listens to or awaits it; the next use creates it anew.
    AutoDispose,
};

} // namespace pelorin::platform
