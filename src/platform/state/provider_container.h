#pragma once

#include "platform/state/async_value.h"
#include "platform/state/detail/element_base.h"
#include "platform/state/detail/future_element.h"
#include "platform/state/detail/future_waiter.h"
#include "platform/state/detail/notifier_element.h"
#include "platform/state/detail/provider_id.h"
#include "platform/state/detail/value_element.h"
#include "platform/state/lifetime.h"
#include "platform/state/provider_disposed_error.h"
#include "platform/state/ref.h"
#include "platform/state/subscription.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pelorin::platform {

template <typename T>
class Provider;
template <typename T>
class StateProvider;
template <typename T>
class FutureProvider;
template <typename N>
class NotifierProvider;
template <typename Kind, typename Key>
class Family;

/// Owns the values of all holders: each is created on first use, recomputed when stale, and
/// (auto-dispose) dropped once unused. The application owns one and hands it down; tests make
/// their own. Everything runs on the thread that owns the container; change callbacks run
/// synchronously. P stands for any holder (Provider, StateProvider, FutureProvider,
/// NotifierProvider, or a family entry such as boardProvider(id)); P::Value is what watchers see:
/// T, T, AsyncValue<T> and the notifier's State. An auto-dispose holder left without watchers,
/// listeners, awaits or dependents is dropped on the next turn of the event loop, so a screen
/// replaced by another that watches the same holder does not make it load again.
class ProviderContainer : public QObject
{
    Q_OBJECT

public:
    /// An empty container; holders are created on first use.
    explicit ProviderContainer(QObject *parent = nullptr);
    /// Disposes every holder (their onDispose callbacks run); running computations are dropped
    /// and pending awaits of future() end with ProviderDisposedError.
    ~ProviderContainer() override;

    /// The value now, creating or recomputing the holder when needed; no subscription. Throws
    /// what a plain compute function throws.
    template <typename P>
    typename P::Value read(const P &provider);

    /// Calls fn(value) now and on every change until context is destroyed.
    template <typename P, typename Fn>
    Subscription watch(const P &provider, QObject *context, Fn fn);

    /// Calls fn(previous, next) on every change (not now) until context is destroyed.
    template <typename P, typename Fn>
    Subscription listen(const P &provider, QObject *context, Fn fn);

    /// Marks the holder stale: recomputed at once while watched, else at its next use. A future
    /// holder keeps its previous data visible while it reloads. Does nothing to a holder that
    /// does not exist.
    template <typename P>
    void invalidate(const P &provider);

    /// Invalidates every existing entry of family.
    template <typename Kind, typename Key>
    void invalidate(const Family<Kind, Key> &family);

    /// Recomputes now (previous data stays visible); the task gives the new data or throws
    /// the new error.
    template <typename T>
    QCoro::Task<T> refresh(const FutureProvider<T> &provider);

    /// Recomputes a synchronous holder now and returns its new value.
    template <typename P>
    typename P::Value refresh(const P &provider);

    /// Awaits the data of a future holder: the settled outcome, or the one of the running
    /// computation (or of a newer one that replaces it); throws the error.
    template <typename T>
    QCoro::Task<T> future(const FutureProvider<T> &provider);

    /// Replaces the value of a settable holder; watchers hear about it when it differs.
    template <typename T>
    void set(const StateProvider<T> &provider, T value);

    /// Replaces the value of a settable holder by fn(current value).
    template <typename T, typename Fn>
    void update(const StateProvider<T> &provider, Fn fn);

    /// The notifier object of the holder, made first when needed; valid until the holder is
    /// invalidated or disposed.
    template <typename N>
    N &notifier(const NotifierProvider<N> &provider);

    /// Whether the holder currently exists in this container.
    template <typename P>
    bool exists(const P &provider) const;

    /// Replaces the compute function of a holder in this container; call before its first use.
    template <typename P>
    void overrideWith(const P &provider, typename P::Compute compute);

    /// Replaces the compute function of every entry of family; call before their first use.
    template <typename Kind, typename Key>
    void overrideWith(const Family<Kind, Key> &family, typename Family<Kind, Key>::Compute compute);

    /// Fixes the value of a plain holder in this container; call before its first use.
    template <typename T>
    void overrideValue(const Provider<T> &provider, T value);

    /// Fixes the first value of a settable holder in this container; call before its first use.
    template <typename T>
    void overrideValue(const StateProvider<T> &provider, T value);

    /// Makes a future holder give data value at once; call before its first use.
    template <typename T>
    void overrideValue(const FutureProvider<T> &provider, T value);

private:
    friend class Ref;
    friend class detail::ElementBase;

    using OverrideMaker = std::function<std::shared_ptr<const void>(const detail::KeyBase &)>;

    template <typename P>
    std::shared_ptr<typename P::Element> obtain(const P &provider);

    template <typename T>
    static QCoro::Task<T> awaitOutcome(const std::shared_ptr<detail::FutureElement<T>> &element);

    std::shared_ptr<detail::ElementBase> find(const detail::ProviderId &id) const;
    std::shared_ptr<const void> findOverride(const detail::ProviderId &id) const;
    void insert(std::shared_ptr<detail::ElementBase> element);
    void setOverride(const detail::ProviderId &id, std::shared_ptr<const void> compute);
    void setFamilyOverride(const void *origin, OverrideMaker maker);
    std::vector<std::shared_ptr<detail::ElementBase>> entriesOf(const void *origin) const;
    Subscription subscribe(const std::shared_ptr<detail::ElementBase> &element,
                           QObject *context,
                           detail::ElementBase::ListenerFn fn);
    void scheduleDisposal(const std::shared_ptr<detail::ElementBase> &element);
    void sweep();
    bool isDestroying() const { return m_destroying; }

    std::unordered_map<detail::ProviderId,
                       std::shared_ptr<detail::ElementBase>,
                       detail::ProviderIdHash>
        m_elements;
    std::unordered_map<detail::ProviderId, std::shared_ptr<const void>, detail::ProviderIdHash>
        m_overrides;
    std::unordered_map<const void *, OverrideMaker> m_familyOverrides;
    std::vector<std::weak_ptr<detail::ElementBase>> m_disposalCandidates;
    bool m_sweepScheduled = false;
    bool m_sweeping = false;
    bool m_destroying = false;
};

template <typename P>
std::shared_ptr<typename P::Element> ProviderContainer::obtain(const P &provider)
{
    using Element = typename P::Element;
    const auto &definition = provider.definition();
    if (auto existing = find(definition.id))
        return std::static_pointer_cast<Element>(existing);
    if (m_destroying)
        throw ProviderDisposedError();
    auto compute = definition.compute;
    if (auto replaced = findOverride(definition.id))
        compute = *std::static_pointer_cast<const typename P::Compute>(replaced);
    auto element = std::make_shared<Element>(
        this, definition.id, definition.name, definition.lifetime, std::move(compute));
    element->setAnchor(provider.anchor());
    insert(element);
    return element;
}

template <typename T>
QCoro::Task<T>
ProviderContainer::awaitOutcome(const std::shared_ptr<detail::FutureElement<T>> &element)
{
    auto waiter = std::make_shared<detail::FutureWaiter<T>>();
    element->addWaiter(waiter);
    return detail::awaitWaiter<T>(std::move(waiter));
}

template <typename P>
typename P::Value ProviderContainer::read(const P &provider)
{
    auto element = obtain(provider);
    element->ensureBuilt();
    typename P::Value value = element->value();
    element->maybeScheduleDisposal();
    return value;
}

template <typename P, typename Fn>
Subscription ProviderContainer::watch(const P &provider, QObject *context, Fn fn)
{
    using Value = typename P::Value;
    Q_ASSERT(context);
    auto element = obtain(provider);
    element->ensureBuilt();
    auto subscription = subscribe(element, context, [fn](const void *, const void *next) {
        fn(*static_cast<const Value *>(next));
    });
    const Value current = element->value();
    fn(current);
    return subscription;
}

template <typename P, typename Fn>
Subscription ProviderContainer::listen(const P &provider, QObject *context, Fn fn)
{
    using Value = typename P::Value;
    Q_ASSERT(context);
    auto element = obtain(provider);
    element->ensureBuilt();
    return subscribe(element, context, [fn](const void *previous, const void *next) {
        fn(*static_cast<const Value *>(previous), *static_cast<const Value *>(next));
    });
}

template <typename P>
void ProviderContainer::invalidate(const P &provider)
{
    if (auto element = find(provider.definition().id))
        element->invalidate();
}

template <typename Kind, typename Key>
void ProviderContainer::invalidate(const Family<Kind, Key> &family)
{
    for (const auto &element : entriesOf(family.origin()))
        element->invalidate();
}

template <typename T>
QCoro::Task<T> ProviderContainer::refresh(const FutureProvider<T> &provider)
{
    auto element = obtain(provider);
    element->refresh();
    return awaitOutcome<T>(element);
}

template <typename P>
typename P::Value ProviderContainer::refresh(const P &provider)
{
    auto element = obtain(provider);
    element->refresh();
    typename P::Value value = element->value();
    element->maybeScheduleDisposal();
    return value;
}

template <typename T>
QCoro::Task<T> ProviderContainer::future(const FutureProvider<T> &provider)
{
    auto element = obtain(provider);
    element->ensureBuilt();
    auto task = awaitOutcome<T>(element);
    element->maybeScheduleDisposal();
    return task;
}

template <typename T>
void ProviderContainer::set(const StateProvider<T> &provider, T value)
{
    auto element = obtain(provider);
    element->ensureBuilt();
    element->set(std::move(value));
    element->maybeScheduleDisposal();
}

template <typename T, typename Fn>
void ProviderContainer::update(const StateProvider<T> &provider, Fn fn)
{
    auto element = obtain(provider);
    element->ensureBuilt();
    element->set(fn(element->value()));
    element->maybeScheduleDisposal();
}

template <typename N>
N &ProviderContainer::notifier(const NotifierProvider<N> &provider)
{
    auto element = obtain(provider);
    element->ensureBuilt();
    element->maybeScheduleDisposal();
    return element->notifier();
}

template <typename P>
bool ProviderContainer::exists(const P &provider) const
{
    return find(provider.definition().id) != nullptr;
}

template <typename P>
void ProviderContainer::overrideWith(const P &provider, typename P::Compute compute)
{
    setOverride(provider.definition().id,
                std::make_shared<const typename P::Compute>(std::move(compute)));
}

template <typename Kind, typename Key>
void ProviderContainer::overrideWith(const Family<Kind, Key> &family,
                                     typename Family<Kind, Key>::Compute compute)
{
    setFamilyOverride(family.origin(), [compute](const detail::KeyBase &key) {
        const Key &typed = static_cast<const detail::KeyHolder<Key> &>(key).key();
        return std::static_pointer_cast<const void>(std::make_shared<const typename Kind::Compute>(
            Family<Kind, Key>::bind(compute, typed)));
    });
}

template <typename T>
void ProviderContainer::overrideValue(const Provider<T> &provider, T value)
{
    overrideWith(provider, [value](Ref &) { return value; });
}

template <typename T>
void ProviderContainer::overrideValue(const StateProvider<T> &provider, T value)
{
    overrideWith(provider, [value](Ref &) { return value; });
}

template <typename T>
void ProviderContainer::overrideValue(const FutureProvider<T> &provider, T value)
{
    // Not a coroutine itself: it hands the value to one.
    overrideWith(provider, [value](Ref &) { return detail::readyTask<T>(value); });
}

template <typename P>
typename P::Value Ref::watch(const P &provider) const
{
    auto self = current();
    auto target = self->container()->obtain(provider);
    target->ensureBuilt();
    self->dependOn(*target, false);
    return target->value();
}

template <typename P>
typename P::Value Ref::read(const P &provider) const
{
    auto self = current();
    auto target = self->container()->obtain(provider);
    target->ensureBuilt();
    typename P::Value value = target->value();
    target->maybeScheduleDisposal();
    return value;
}

template <typename T>
QCoro::Task<T> Ref::watchFuture(const FutureProvider<T> &provider) const
{
    auto self = current();
    auto target = self->container()->obtain(provider);
    target->ensureBuilt();
    self->dependOn(*target, true);
    return ProviderContainer::awaitOutcome<T>(target);
}

template <typename T>
QCoro::Task<T> Ref::readFuture(const FutureProvider<T> &provider) const
{
    auto self = current();
    auto target = self->container()->obtain(provider);
    target->ensureBuilt();
    auto task = ProviderContainer::awaitOutcome<T>(target);
    target->maybeScheduleDisposal();
    return task;
}

template <typename P, typename Fn>
void Ref::listen(const P &provider, Fn fn) const
{
    using Value = typename P::Value;
    auto self = current();
    auto target = self->container()->obtain(provider);
    target->ensureBuilt();
    self->addRefSubscription(
        self->container()->subscribe(target, nullptr, [fn](const void *previous, const void *next) {
            fn(*static_cast<const Value *>(previous), *static_cast<const Value *>(next));
        }));
}

} // namespace pelorin::platform
