/*
 * Compares and hashes holder identities so that equal ids name the same holder; without a key, the
 * origin alone decides.
 */
#include "platform/state/detail/provider_id.h"

namespace pelorin::platform::detail {

bool ProviderId::operator==(const ProviderId &other) const
{
    if (origin != other.origin)
        return false;
    if (!key || !other.key)
        return !key && !other.key;
    // Reached only with equal origins, which KeyHolder relies on when it casts the other key
    // unchecked.
    return key->equals(*other.key);
}

std::size_t ProviderIdHash::operator()(const ProviderId &id) const
{
    const std::size_t originHash = std::hash<const void *>{}(id.origin);
    return id.key
               ? originHash ^ (id.key->hash() + 0x9e3779b9u + (originHash << 6) + (originHash >> 2))
               : originHash;
}

} // namespace pelorin::platform::detail
