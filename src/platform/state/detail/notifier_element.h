#pragma once

#include "platform/state/detail/computed_element.h"
#include "platform/state/detail/notifier_sink.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace pelorin::platform::detail {

/// Holder of a notifier object; its value is the notifier's state.
template <typename N>
class NotifierElement final : public ComputedElement<std::function<std::unique_ptr<N>(Ref &)>>,
                              public NotifierSink
{
    using Base = ComputedElement<std::function<std::unique_ptr<N>(Ref &)>>;

public:
    using State = typename N::State;
    using Base::Base;

    ~NotifierElement() override { delete m_notifier; }

    const State &value() const { return notifier().state(); }

    N &notifier() const
    {
        if (!m_notifier)
            throw std::logic_error("Circular dependency through " + this->name().toStdString());
        return *m_notifier;
    }

    void notifierChanged(const void *previous, const void *next) override
    {
        this->publish(previous, next, false);
    }

protected:
    void build(BuildReason) override
    {
        Ref ref = this->makeRef();
        std::unique_ptr<N> created = this->compute()(ref);
        if (!created)
            throw std::logic_error("No notifier made for " + this->name().toStdString());
        m_notifier = created.release();
        m_notifier->m_sink = this;
        if (auto previous = std::exchange(m_lastState, std::nullopt))
            this->publish(&*previous, &m_notifier->state(), true);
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
        if (this->isContainerDestroying())
            delete old;
        else
            old->deleteLater();
    }

private:
    N *m_notifier = nullptr;
    std::optional<State> m_lastState;
};

} // namespace pelorin::platform::detail
