#pragma once

#include <QtGlobal>

#include <memory>

namespace pelorin::platform {

class ProviderContainer;

namespace detail {
class ElementBase;
}

/// Handle of one watch or listen. Dropping the handle does not stop it: the subscription ends
/// with its context object, or earlier through cancel().
class Subscription
{
public:
    /// An empty handle.
    Subscription() = default;

    /// Stops the callbacks; an auto-dispose holder without other watchers is then dropped.
    void cancel();

    /// Whether the callbacks still run.
    bool isActive() const;

private:
    friend class ProviderContainer;

    Subscription(std::weak_ptr<detail::ElementBase> element, quint64 id);

    std::weak_ptr<detail::ElementBase> m_element;
    quint64 m_id = 0;
};

} // namespace pelorin::platform
