#pragma once

#include "platform/state/detail/provider_handle.h"
#include "platform/state/detail/value_element.h"
#include "platform/state/provider_container.h"

namespace pelorin::platform {

/// A settable value holder: starts as initial(ref), then takes what ProviderContainer::set or
/// update gives it; an invalidation puts it back to initial(ref).
template <typename T>
class StateProvider : public detail::ProviderHandle<std::function<T(Ref &)>>
{
    using Base = detail::ProviderHandle<std::function<T(Ref &)>>;

public:
    using Value = T;
    using Result = T;
    using Element = detail::ValueElement<T>;

    /// Declares the holder name whose first value is initial(ref).
    StateProvider(QString name, typename Base::Compute initial, Lifetime lifetime = KeepAlive)
        : Base(std::move(name), std::move(initial), lifetime)
    {}
    /// Internal: a family entry.
    explicit StateProvider(std::shared_ptr<const typename Base::Definition> definition)
        : Base(std::move(definition))
    {}
};

} // namespace pelorin::platform
