#pragma once

#include "platform/state/detail/element_base.h"
#include "platform/state/detail/notifier_sink.h"
#include "platform/state/notifier_base.h"

#include <utility>

namespace pelorin::platform {

/// Base of the objects a NotifierProvider holds: an immutable State replaced whole through
/// setState, and public methods (declared by the subclass) that change it. Get the object with
/// ProviderContainer::notifier(); watchers see state(). What the constructor watches through
/// ref() rebuilds the notifier on change; methods use ref().read or ref().listen instead.
template <typename S>
class Notifier : public NotifierBase
{
public:
    using State = S;

    /// The current state.
    const S &state() const { return m_state; }

protected:
    /// A notifier starting with initial; ref is the one its holder handed to the factory.
    Notifier(Ref ref, S initial)
        : NotifierBase(std::move(ref))
        , m_state(std::move(initial))
    {}

    /// Replaces the state; watchers hear about it when it differs from the current one.
    void setState(S next)
    {
        if (detail::sameValue(m_state, next))
            return;
        S previous = std::exchange(m_state, std::move(next));
        if (auto *target = sink())
            target->notifierChanged(&previous, &m_state);
    }

    /// Replaces the state by fn(current state).
    template <typename Fn>
    void updateState(Fn fn)
    {
        setState(fn(m_state));
    }

private:
    S m_state;
};

} // namespace pelorin::platform
