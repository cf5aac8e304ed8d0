#pragma once

#include "platform/state/detail/element_base.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace pelorin::platform::detail {

/// Holder of a plain or settable value computed synchronously.
template <typename T>
class ValueElement final : public ElementBase
{
public:
    using Compute = std::function<T(Ref &)>;

    ValueElement(ProviderContainer *container,
                 ProviderId id,
                 QString name,
                 Lifetime lifetime,
                 Compute compute)
        : ElementBase(container, std::move(id), std::move(name), lifetime)
        , m_compute(std::move(compute))
    {}

    const T &value() const
    {
        if (!m_value)
            throw std::logic_error("Circular dependency through " + name().toStdString());
        return *m_value;
    }

    void set(T next)
    {
        if (m_value && sameValue(*m_value, next))
            return;
        std::optional<T> previous = std::exchange(m_value, std::move(next));
        if (previous)
            publish(&*previous, &*m_value, false);
    }

protected:
    void build(BuildReason) override
    {
        Ref ref = makeRef();
        T next = m_compute(ref);
        if (m_value && sameValue(*m_value, next))
            return;
        std::optional<T> previous = std::exchange(m_value, std::move(next));
        if (previous)
            publish(&*previous, &*m_value, true);
    }

private:
    Compute m_compute;
    std::optional<T> m_value;
};

} // namespace pelorin::platform::detail
