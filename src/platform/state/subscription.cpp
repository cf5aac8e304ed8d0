/*
 * Ends or queries one listener, found by its id in an element held only weakly, so a handle never
 * keeps its element alive.
 */
#include "platform/state/subscription.h"

#include "platform/state/detail/element_base.h"

#include <utility>

namespace pelorin::platform {

Subscription::Subscription(std::weak_ptr<detail::ElementBase> element, quint64 id)
    : m_element(std::move(element))
    , m_id(id)
{}

void Subscription::cancel()
{
    // Once the element is gone there is nothing to remove.
    if (auto element = m_element.lock())
        element->removeListener(m_id);
    m_element.reset();
}

bool Subscription::isActive() const
{
    auto element = m_element.lock();
    return element && element->hasListener(m_id);
}

} // namespace pelorin::platform
