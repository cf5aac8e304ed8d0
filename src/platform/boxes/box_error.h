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

/// A BoxError about the box's file itself: damaged, unreadable, read-only, or not opened by the
/// key. The store can move such a file aside and start the box anew.
class BoxFileError : public BoxError
{
public:
    using BoxError::BoxError;
};

} // namespace pelorin::platform
