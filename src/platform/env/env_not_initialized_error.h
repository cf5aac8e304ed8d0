#pragma once

#include "platform/env/env_error.h"

namespace pelorin::platform {

/// Thrown when the environment is read before a successful load.
class EnvNotInitializedError : public EnvError
{
public:
    EnvNotInitializedError()
        : EnvError("The environment has not been loaded")
    {}
};

} // namespace pelorin::platform
