/*
 * Gives each ProviderDisposedError the same fixed message for what().
 */
#include "platform/state/provider_disposed_error.h"

namespace pelorin::platform {

ProviderDisposedError::ProviderDisposedError()
    : std::runtime_error("The state holder was disposed")
{}

} // namespace pelorin::platform
