#pragma once

#include <stdexcept>

namespace pelorin::platform {

/// Thrown when a box cannot be opened, read or written; what() is the text to show. It never
/// carries a key or a stored value.
class BoxError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace pelorin::platform
