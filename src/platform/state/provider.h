#pragma once

#include "platform/state/detail/provider_handle.h"
#include "platform/state/detail/value_element.h"
#include "platform/state/provider_container.h"

namespace pelorin::platform {

/// A plain value holder: its value is compute(ref), computed on first use and again whenever a
/// holder it watches changes. Declare one at namespace scope:
/// `inline const Provider<int> answerProvider{"answer", [](Ref &) { return 42; }};`
template <typename T>
class Provider : public detail::ProviderHandle<std::function<T(Ref &)>>
{
    using Base = detail::ProviderHandle<std::function<T(Ref &)>>;

public:
    using Value = T;
    using Result = T;
    using Element = detail::ValueElement<T>;

    /// Declares the holder name whose value is compute(ref).
    Provider(QString name, typename Base::Compute compute, Lifetime lifetime = KeepAlive)
        : Base(std::move(name), std::move(compute), lifetime)
    {}
    /// Internal: a family entry.
    explicit Provider(std::shared_ptr<const typename Base::Definition> definition)
        : Base(std::move(definition))
    {}
};

} // namespace pelorin::platform
