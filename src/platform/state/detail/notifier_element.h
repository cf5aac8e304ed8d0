#pragma once

#include "platform/state/detail/element_base.h"
#include "platform/state/detail/notifier_sink.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace pelorin::platform::detail {

/// Holder of a notifier object; its value is the notifier's state.
template <typename N>
class NotifierElement final : public ElementBase, public NotifierSink
{
public:
    using State = typename N::State;
    using Compute = std::function<std::unique_ptr<N>(Ref &)>;

    NotifierElement(ProviderContainer *container,
                    ProviderId id,
                    QString name,
                    Lifetime lifetime,
                    Compute compute)
        : ElementBase(container, std::move(id), std::move(name), lifetime)
        , m_compute(std::move(compute))
    {}

    ~NotifierElement() override { delete m_notifier; }

    const State &value() const { return notifier().state(); }

    N &notifier() const
    {
        if (!m_notifier)
            throw std::logic_error("Circular dependency through " + name().toStdString());
        return *m_notifier;
    }

    void notifierChanged(const void *previous, const void *next) override
    {
        publish(previous, next, false);
    }

protected:
    void build(BuildReason) override
    {
        Ref ref = makeRef();
        std::unique_ptr<N> created = m_compute(ref);
        if (!created)
            throw std::logic_error("No notifier made for " + name().toStdString());
        m_notifier = created.release();
        m_notifier->m_sink = this;
        if (auto previous = std::exchange(m_lastState, std::nullopt))
            publish(&*previous, &m_notifier->state(), true);
    }

    void discard() override
    {
        N *old = std::exchange(m_notifier, nullptr);
        if (!old)
            return;
        m_lastState = old->state();
        old->m_sink = nullptr;
        // One of its own methods may be on the stack (setState reached a watcher that
        // invalidated this holder), so it goes later unless the container itself is going.
        if (isContainerDestroying())
            delete old;
        else
            old->deleteLater();
    }

private:
    Compute m_compute;
    N *m_notifier = nullptr;
    std::optional<State> m_lastState;
};

} // namespace pelorin::platform::detail
