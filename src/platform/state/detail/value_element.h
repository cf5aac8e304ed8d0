/*
 * Computes a value synchronously and keeps it in an optional. Both build() and set() end in
 * store(), which ignores a value equal to the held one and otherwise publishes old and new; the
 * first value is stored silently.
 */
#pragma once

#include "platform/state/detail/computed_element.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace pelorin::platform::detail {

/// Holder of a plain or settable value computed synchronously.
template <typename T>
class ValueElement final : public ComputedElement<std::function<T(Ref &)>>
{
    using Base = ComputedElement<std::function<T(Ref &)>>;

public:
    using Base::Base;

    const T &value() const
    {
        // Still empty while the first compute runs, so a read from inside it throws.
        if (!m_value)
            throw std::logic_error("Circular dependency through " + this->name().toStdString());
        return *m_value;
    }

    void set(T next) { store(std::move(next), false); }

protected:
    void build(BuildReason) override
    {
        Ref ref = this->makeRef();
        store(this->compute()(ref), true);
    }

private:
    void store(T next, bool rebuilt)
    {
        if (m_value && sameValue(*m_value, next))
            return;
        // The old value stays in a local so that publish gets two valid pointers.
        std::optional<T> previous = std::exchange(m_value, std::move(next));
        if (previous)
            this->publish(&*previous, &*m_value, rebuilt);
    }

    std::optional<T> m_value;
};

} // namespace pelorin::platform::detail
