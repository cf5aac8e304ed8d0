#pragma once

#include <stdexcept>

namespace pelorin::platform {

/// Thrown by a Ref whose computation was superseded or whose holder or container is gone, and
/// by awaits of a holder that went away; a superseded computation simply stops there.
class ProviderDisposedError : public std::runtime_error
{
public:
    ProviderDisposedError();
};

} // namespace pelorin::platform
