#pragma once

#include "platform/state/async_value.h"
#include "platform/state/detail/future_element.h"
#include "platform/state/detail/provider_handle.h"
#include "platform/state/provider_container.h"

#include <QCoro/QCoroTask>

namespace pelorin::platform {

/// An asynchronous holder: compute is a coroutine (a free function or captureless lambda taking
/// Ref, best by value) and the holder's value is AsyncValue<T>: loading, data or error.
template <typename T>
class FutureProvider : public detail::ProviderHandle<std::function<QCoro::Task<T>(Ref &)>>
{
    using Base = detail::ProviderHandle<std::function<QCoro::Task<T>(Ref &)>>;

public:
    using Value = AsyncValue<T>;
    using Result = QCoro::Task<T>;
    using Element = detail::FutureElement<T>;

    /// Declares the holder name whose data is what compute(ref) co_returns.
    FutureProvider(QString name, typename Base::Compute compute, Lifetime lifetime = KeepAlive)
        : Base(std::move(name), std::move(compute), lifetime)
    {}
    /// Internal: a family entry.
    explicit FutureProvider(std::shared_ptr<const typename Base::Definition> definition)
        : Base(std::move(definition))
    {}
};

} // namespace pelorin::platform
