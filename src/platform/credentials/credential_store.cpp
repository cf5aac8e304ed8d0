/*
 * Defines the interface's virtual destructor, so implementations can be deleted through it.
 */
#include "platform/credentials/credential_store.h"

namespace pelorin::platform {

CredentialStore::~CredentialStore() = default;

} // namespace pelorin::platform
