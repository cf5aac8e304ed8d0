#pragma once

#include <stdexcept>

namespace pelorin::platform {

/// Thrown when the environment file cannot be loaded; what() is the text to show.
class EnvError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace pelorin::platform
