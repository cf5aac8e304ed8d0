/*
 * Keeps the untyped side of the container: the map of live elements, the overrides looked up when
 * one is created, and the deferred removal of unused auto-dispose elements. The header's templates
 * find or insert elements here and cast them back to their typed form. Elements that may be unused
 * are queued by scheduleDisposal, and sweep tests each again before dropping it.
 */
#include "platform/state/provider_container.h"

#include <QTimer>

#include <algorithm>

namespace pelorin::platform {

ProviderContainer::ProviderContainer(QObject *parent)
    : QObject(parent)
{}

ProviderContainer::~ProviderContainer()
{
    // Set first: from here scheduleDisposal returns early and obtain throws for a holder not yet
    // in the map, so disposal callbacks cannot create new ones through it.
    m_destroying = true;
    std::vector<std::shared_ptr<detail::ElementBase>> elements;
    elements.reserve(m_elements.size());
    for (const auto &[id, element] : m_elements)
        elements.push_back(element);
    // Every holder is still alive while the others run their disposal, so edges between them
    // stay valid; only then are they freed.
    for (const auto &element : elements)
        element->dispose();
    m_elements.clear();
}

std::shared_ptr<detail::ElementBase> ProviderContainer::find(const detail::ProviderId &id) const
{
    const auto it = m_elements.find(id);
    return it == m_elements.end() ? nullptr : it->second;
}

std::shared_ptr<const void> ProviderContainer::findOverride(const detail::ProviderId &id) const
{
    // An exact override wins over a family one. A null result makes obtain use the definition's
    // own compute.
    if (const auto it = m_overrides.find(id); it != m_overrides.end())
        return it->second;
    if (id.key) {
        if (const auto it = m_familyOverrides.find(id.origin); it != m_familyOverrides.end())
            return it->second(*id.key);
    }
    return nullptr;
}

void ProviderContainer::insert(std::shared_ptr<detail::ElementBase> element)
{
    // Copied out first because the next call moves from element.
    const detail::ProviderId id = element->id();
    m_elements.emplace(id, std::move(element));
}

void ProviderContainer::setOverride(const detail::ProviderId &id,
                                    std::shared_ptr<const void> compute)
{
    Q_ASSERT_X(!m_elements.contains(id), "ProviderContainer", "override after first use");
    m_overrides[id] = std::move(compute);
}

void ProviderContainer::setFamilyOverride(const void *origin, OverrideMaker maker)
{
    m_familyOverrides[origin] = std::move(maker);
}

std::vector<std::shared_ptr<detail::ElementBase>>
ProviderContainer::entriesOf(const void *origin) const
{
    std::vector<std::shared_ptr<detail::ElementBase>> entries;
    for (const auto &[id, element] : m_elements) {
        if (id.origin == origin)
            entries.push_back(element);
    }
    return entries;
}

Subscription ProviderContainer::subscribe(const std::shared_ptr<detail::ElementBase> &element,
                                          QObject *context,
                                          detail::ElementBase::ListenerFn fn)
{
    const quint64 id = element->addListener(std::move(fn));
    std::weak_ptr<detail::ElementBase> weak = element;
    if (context) {
        // The weak pointer lets a context outlive the element without keeping it alive. With a
        // null context, as from Ref::listen, no such connection is made.
        element->setListenerConnection(id, connect(context, &QObject::destroyed, this, [weak, id] {
                                           if (auto alive = weak.lock())
                                               alive->removeListener(id);
                                       }));
    }
    return Subscription(weak, id);
}

void ProviderContainer::scheduleDisposal(const std::shared_ptr<detail::ElementBase> &element)
{
    if (m_destroying)
        return;
    m_disposalCandidates.push_back(element);
    // Deferred to the event loop, so a screen replaced by another that watches the same holder
    // in the same turn does not make it load again.
    if (!m_sweepScheduled && !m_sweeping) {
        m_sweepScheduled = true;
        QTimer::singleShot(0, this, &ProviderContainer::sweep);
    }
}

void ProviderContainer::sweep()
{
    m_sweepScheduled = false;
    m_sweeping = true;
    while (!m_disposalCandidates.empty()) {
        // Swapped out so that elements queued during this pass go to an empty list and leave the
        // iteration intact. If disposing A frees B, B is queued and handled by the next pass.
        const auto candidates = std::exchange(m_disposalCandidates, {});
        for (const auto &weak : candidates) {
            auto element = weak.lock();
            // Checked again because the element may have gained a watcher, or been disposed
            // through a duplicate entry, since it was queued.
            if (!element || element->isDisposed() || element->lifetime() != AutoDispose
                || element->isKeptAlive() || element->isActive()) {
                continue;
            }
            const auto it = m_elements.find(element->id());
            // Erased before disposal, so a lookup made by a dispose callback does not find the
            // dying element; the local pointer keeps it alive until then.
            if (it != m_elements.end() && it->second == element)
                m_elements.erase(it);
            // Disposal drops its own dependencies, which may become candidates of this loop.
            element->dispose();
        }
    }
    m_sweeping = false;
}

} // namespace pelorin::platform
