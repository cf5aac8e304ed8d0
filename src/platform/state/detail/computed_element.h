#pragma once

#include "platform/state/detail/element_base.h"

#include <utility>

namespace pelorin::platform::detail {

/// An element whose value comes from the provider's compute function, kept for every rebuild.
template <typename ComputeFn>
class ComputedElement : public ElementBase
{
public:
    using Compute = ComputeFn;

    ComputedElement(ProviderContainer *container,
                    ProviderId id,
                    QString name,
                    Lifetime lifetime,
                    Compute compute)
        : ElementBase(container, std::move(id), std::move(name), lifetime)
        , m_compute(std::move(compute))
    {}

protected:
    const Compute &compute() const { return m_compute; }

private:
    Compute m_compute;
};

} // namespace pelorin::platform::detail
