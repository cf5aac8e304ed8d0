#pragma once

#include <QCoro/QCoroTask>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace pelorin::platform {

class ProviderContainer;
template <typename T>
class FutureProvider;

namespace detail {
class ElementBase;
}

/// A computation's handle into its container, handed to every compute function and notifier.
/// It is a small value: copy it freely, also into coroutines (take it by value there). Once the
/// computation is superseded (recompute, invalidation) or its holder or container is gone, every
/// call except isCurrent() throws ProviderDisposedError, which ends a stale computation early.
class Ref
{
public:
    /// The value of provider now; this holder recomputes whenever provider changes.
    template <typename P>
    typename P::Value watch(const P &provider) const;

    /// The value of provider now, without depending on it.
    template <typename P>
    typename P::Value read(const P &provider) const;

    /// Awaits the data of a future holder (throws its error); this holder recomputes whenever
    /// that one starts a new computation.
    template <typename T>
    QCoro::Task<T> watchFuture(const FutureProvider<T> &provider) const;

    /// Awaits the data of a future holder (throws its error), without depending on it.
    template <typename T>
    QCoro::Task<T> readFuture(const FutureProvider<T> &provider) const;

    /// Calls fn(previous, next) on each change of provider while this computation is current.
    template <typename P, typename Fn>
    void listen(const P &provider, Fn fn) const;

    /// Runs fn when this computation is discarded: recompute, invalidation or disposal.
    void onDispose(std::function<void()> fn) const;

    /// Keeps an auto-dispose holder after its last watcher goes, until it is recomputed.
    void keepAlive() const;

    /// Marks this holder stale, as ProviderContainer::invalidate does.
    void invalidateSelf() const;

    /// Whether this computation is still its holder's current one.
    bool isCurrent() const;

    /// The container that owns this holder.
    ProviderContainer &container() const;

private:
    friend class detail::ElementBase;

    Ref(std::weak_ptr<detail::ElementBase> element, quint64 generation);
    std::shared_ptr<detail::ElementBase> current() const;

    std::weak_ptr<detail::ElementBase> m_element;
    quint64 m_generation = 0;
};

} // namespace pelorin::platform
