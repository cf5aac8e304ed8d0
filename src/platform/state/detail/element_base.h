#pragma once

#include "platform/state/detail/provider_id.h"
#include "platform/state/lifetime.h"
#include "platform/state/ref.h"
#include "platform/state/subscription.h"

#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::platform::detail {

/// Why a holder computes (again); a future holder keeps its previous data only after an
/// invalidation or a refresh.
enum class BuildReason {
    First,
    Invalidated,
    DependencyChanged,
    Refreshed,
};

/// One living holder inside a container: its computations (generations), its watchers, and its
/// edges in the dependency graph. The typed subclasses keep the value.
class ElementBase : public std::enable_shared_from_this<ElementBase>
{
public:
    using ListenerFn = std::function<void(const void *previous, const void *next)>;

    ElementBase(ProviderContainer *container, ProviderId id, QString name, Lifetime lifetime);
    virtual ~ElementBase();
    ElementBase(const ElementBase &) = delete;
    ElementBase &operator=(const ElementBase &) = delete;

    ProviderContainer *container() const { return m_container; }
    const ProviderId &id() const { return m_id; }
    const QString &name() const { return m_name; }
    Lifetime lifetime() const { return m_lifetime; }
    quint64 generation() const { return m_generation; }
    bool isDisposed() const { return m_disposed; }
    bool isKeptAlive() const { return m_keptAlive; }
    bool isBuilding() const { return m_building; }
    /// Watched, listened to, awaited, or depended on by another holder.
    bool isActive() const;

    /// Computes the value when there is none yet or it is stale.
    void ensureBuilt();
    /// Recomputes at once while active, else drops the computation and recomputes on next use.
    void invalidate();
    /// Recomputes at once, keeping previous data visible.
    void refresh();
    /// Ends the holder for good; the container has already forgotten it.
    void dispose();

    /// Records that this holder's current computation depends on target.
    void dependOn(ElementBase &target, bool futureOnly);
    quint64 addListener(ListenerFn fn);
    void setListenerConnection(quint64 id, QMetaObject::Connection connection);
    void removeListener(quint64 id);
    bool hasListener(quint64 id) const;
    void addRefSubscription(Subscription subscription);
    void addDisposer(std::function<void()> fn);
    void keepAlive() { m_keptAlive = true; }
    /// Keeps the declaration alive while this holder exists, so its identity is not reused.
    void setAnchor(std::shared_ptr<const void> anchor) { m_anchor = std::move(anchor); }
    void holdWaiter() { ++m_waiterCount; }
    void releaseWaiters(int count);
    /// Hands this holder to the container's disposal check when nothing uses it any more.
    void maybeScheduleDisposal();

protected:
    /// Runs the compute function for a fresh generation and publishes the result.
    virtual void build(BuildReason reason) = 0;
    /// Lets go of what the previous generation made (a notifier object).
    virtual void discard() {}
    /// Lets go of everything at disposal (pending awaits).
    virtual void release() {}

    Ref makeRef();
    bool isContainerDestroying() const;
    /// Tells listeners and dependents about a change; futureOnly dependents only hear about
    /// new computations.
    void publish(const void *previous, const void *next, bool newComputation);

private:
    struct Listener
    {
        quint64 id = 0;
        ListenerFn fn;
        QMetaObject::Connection connection;
        bool active = true;
    };
    struct Dependent
    {
        ElementBase *element = nullptr;
        bool futureOnly = false;
    };

    void rebuild(BuildReason reason);
    void tearDown();
    void dependencyChanged();
    void removeDependent(ElementBase *element);

    ProviderContainer *m_container;
    std::shared_ptr<const void> m_anchor;
    ProviderId m_id;
    QString m_name;
    Lifetime m_lifetime;
    quint64 m_generation = 0;
    quint64 m_nextListenerId = 1;
    BuildReason m_pendingReason = BuildReason::First;
    bool m_stale = true;
    bool m_built = false;
    bool m_building = false;
    bool m_changedWhileBuilding = false;
    bool m_keptAlive = false;
    bool m_disposed = false;
    int m_waiterCount = 0;
    std::vector<std::shared_ptr<Listener>> m_listeners;
    std::vector<Subscription> m_refSubscriptions;
    std::vector<std::function<void()>> m_disposers;
    std::vector<ElementBase *> m_dependencies;
    std::vector<Dependent> m_dependents;
};

/// value == other when the type can tell, else "changed".
template <typename T>
bool sameValue(const T &a, const T &b)
{
    if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return false;
}

} // namespace pelorin::platform::detail
