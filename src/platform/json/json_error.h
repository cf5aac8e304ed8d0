#pragma once

#include <QString>

#include <stdexcept>

namespace pelorin::platform {

/// A JSON text that cannot be read, or holds another shape than the one asked for.
class JsonError : public std::runtime_error
{
public:
    explicit JsonError(const QString &message);
    /// A text that holds no JSON value, or more than one (an empty body, a body that did not
    /// arrive readable).
    static JsonError notOneValue();
};

} // namespace pelorin::platform
