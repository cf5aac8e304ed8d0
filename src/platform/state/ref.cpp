/*
 * Ties a Ref to one computation through a weak pointer and the generation it was made with. The
 * other calls go through current(), which throws when either no longer matches, while isCurrent()
 * makes the same test and returns false.
 */
#include "platform/state/ref.h"

#include "platform/state/detail/element_base.h"
#include "platform/state/provider_disposed_error.h"

#include <utility>

namespace pelorin::platform {

Ref::Ref(std::weak_ptr<detail::ElementBase> element, quint64 generation)
    : m_element(std::move(element))
    , m_generation(generation)
{}

std::shared_ptr<detail::ElementBase> Ref::current() const
{
    auto element = m_element.lock();
    // A Ref made at generation 3 throws once the element is at 4.
    if (!element || element->isDisposed() || element->generation() != m_generation)
        throw ProviderDisposedError();
    return element;
}

void Ref::onDispose(std::function<void()> fn) const
{
    current()->addDisposer(std::move(fn));
}

void Ref::keepAlive() const
{
    current()->keepAlive();
}

void Ref::invalidateSelf() const
{
    current()->invalidate();
}

bool Ref::isCurrent() const
{
    auto element = m_element.lock();
    return element && !element->isDisposed() && element->generation() == m_generation;
}

ProviderContainer &Ref::container() const
{
    return *current()->container();
}

} // namespace pelorin::platform
