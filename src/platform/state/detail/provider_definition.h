#pragma once

#include "platform/state/detail/provider_id.h"
#include "platform/state/lifetime.h"

#include <QString>

#include <memory>
#include <utility>

namespace pelorin::platform::detail {

/// What a declared holder (or one entry of a family) is: shared by all copies of its handle.
template <typename Compute>
struct ProviderDefinition
{
    QString name;
    Lifetime lifetime = KeepAlive;
    Compute compute;
    ProviderId id;
};

/// A definition of a holder declared on its own: its identity is the definition itself.
template <typename Compute>
std::shared_ptr<const ProviderDefinition<Compute>>
makeDefinition(QString name, Compute compute, Lifetime lifetime)
{
    auto definition = std::make_shared<ProviderDefinition<Compute>>();
    definition->name = std::move(name);
    definition->lifetime = lifetime;
    definition->compute = std::move(compute);
    definition->id.origin = definition.get();
    return definition;
}

} // namespace pelorin::platform::detail
