#pragma once

#include "platform/state/detail/provider_definition.h"

#include <QString>

#include <memory>
#include <utility>

namespace pelorin::platform::detail {

/// Common part of the holder declarations: a cheap handle on a shared definition, so copies
/// and family entries for equal keys name the same holder.
template <typename ComputeFn>
class ProviderHandle
{
public:
    using Compute = ComputeFn;
    using Definition = ProviderDefinition<Compute>;

    /// The holder's name, for messages.
    const QString &name() const { return m_definition->name; }
    /// Auto-dispose or kept alive.
    Lifetime lifetime() const { return m_definition->lifetime; }
    /// Internal: what the container needs to create the holder.
    const Definition &definition() const { return *m_definition; }
    /// Internal: keeps the definition, hence the holder's identity, alive.
    std::shared_ptr<const void> anchor() const { return m_definition; }

protected:
    ProviderHandle(QString name, Compute compute, Lifetime lifetime)
        : m_definition(makeDefinition(std::move(name), std::move(compute), lifetime))
    {}
    explicit ProviderHandle(std::shared_ptr<const Definition> definition)
        : m_definition(std::move(definition))
    {}

private:
    std::shared_ptr<const Definition> m_definition;
};

} // namespace pelorin::platform::detail
