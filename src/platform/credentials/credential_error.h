#pragma once

#include <stdexcept>

namespace pelorin::platform {

/// Thrown when the credential store cannot be read or written; what() is the text to show and
/// never carries a secret.
class CredentialError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace pelorin::platform
