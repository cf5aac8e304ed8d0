#pragma once

#include "platform/state/detail/notifier_element.h"
#include "platform/state/detail/provider_handle.h"
#include "platform/state/notifier.h"
#include "platform/state/provider_container.h"

#include <concepts>
#include <memory>

namespace pelorin::platform {

/// A holder of a notifier object N (derived from Notifier<State>): made by create(ref) on first
/// use, its value is N's state. An invalidation replaces the notifier by a fresh one.
template <typename N>
class NotifierProvider : public detail::ProviderHandle<std::function<std::unique_ptr<N>(Ref &)>>
{
    using Base = detail::ProviderHandle<std::function<std::unique_ptr<N>(Ref &)>>;

public:
    using Value = typename N::State;
    using Result = std::unique_ptr<N>;
    using Element = detail::NotifierElement<N>;

    /// Declares the holder name whose notifier is create(ref).
    NotifierProvider(QString name, typename Base::Compute create, Lifetime lifetime = KeepAlive)
        : Base(std::move(name), std::move(create), lifetime)
    {}
    /// Declares the holder name whose notifier is N(ref).
    explicit NotifierProvider(
        QString name, Lifetime lifetime = KeepAlive) requires std::constructible_from<N, Ref>
        : Base(
              std::move(name), [](Ref &ref) { return std::make_unique<N>(ref); }, lifetime)
    {}
    /// Internal: a family entry.
    explicit NotifierProvider(std::shared_ptr<const typename Base::Definition> definition)
        : Base(std::move(definition))
    {}
};

} // namespace pelorin::platform
