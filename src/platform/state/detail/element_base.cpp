/*
 * Runs the life cycle of a holder and spreads changes through the dependency graph. Reads go
 * through ensureBuilt, which computes a stale holder; rebuild first tears down the previous
 * computation, then calls the subclass's build, which registers new dependencies and may publish.
 * publish calls listeners first and then dependencyChanged on dependents, so a change travels on
 * through their own rebuilds. An active holder recomputes at once, while an idle one is only
 * marked stale. The generation number, raised by each teardown, tells current work from outdated
 * work.
 */
#include "platform/state/detail/element_base.h"

#include "platform/state/provider_container.h"
#include "platform/state/provider_disposed_error.h"

#include <QLoggingCategory>
#include <QObject>

#include <algorithm>
#include <stdexcept>
#include <utility>

Q_LOGGING_CATEGORY(lcState, "pelorin.state")

namespace pelorin::platform::detail {

ElementBase::ElementBase(ProviderContainer *container,
                         ProviderId id,
                         QString name,
                         Lifetime lifetime)
    : m_container(container)
    , m_id(std::move(id))
    , m_name(std::move(name))
    , m_lifetime(lifetime)
{}

ElementBase::~ElementBase()
{
    for (const auto &listener : m_listeners)
        QObject::disconnect(listener->connection);
}

bool ElementBase::isActive() const
{
    return !m_listeners.empty() || !m_dependents.empty() || m_waiterCount > 0;
}

void ElementBase::ensureBuilt()
{
    if (m_disposed)
        throw ProviderDisposedError();
    // A build already running has cleared m_stale, so a nested call returns here without starting
    // a second build.
    if (m_stale)
        rebuild(m_pendingReason);
}

void ElementBase::invalidate()
{
    if (m_disposed || !m_built)
        return;
    // Restarting in the middle of a build would tear down the edges it is registering, so the
    // change is noted and rebuild acts on it at the end.
    if (m_building) {
        m_changedWhileBuilding = true;
        return;
    }
    if (isActive()) {
        rebuild(BuildReason::Invalidated);
        return;
    }
    tearDown();
    m_stale = true;
    m_pendingReason = BuildReason::Invalidated;
}

void ElementBase::refresh()
{
    if (m_disposed)
        throw ProviderDisposedError();
    // A holder that was never built reports First even here, so a future holder does not publish a
    // change from nothing.
    rebuild(m_built ? BuildReason::Refreshed : BuildReason::First);
}

void ElementBase::dispose()
{
    if (m_disposed)
        return;
    tearDown();
    // Set before release(), whose releaseWaiters call could otherwise hand this holder to the
    // container for disposal again.
    m_disposed = true;
    m_stale = true;
    for (const auto &listener : m_listeners) {
        // A publish in progress iterates a copy of the list that shares these objects, so the flag
        // stops calls that clearing the list would not.
        listener->active = false;
        QObject::disconnect(listener->connection);
    }
    m_listeners.clear();
    m_dependents.clear();
    release();
}

void ElementBase::rebuild(BuildReason reason)
{
    if (m_building)
        throw std::logic_error("Circular dependency through " + m_name.toStdString());
    tearDown();
    m_stale = false;
    m_building = true;
    try {
        build(reason);
    } catch (...) {
        m_building = false;
        m_stale = true;
        // After a failed build the holder stays stale and the next read retries; DependencyChanged
        // makes a future holder start that retry without its previous data.
        m_pendingReason = m_built ? BuildReason::DependencyChanged : BuildReason::First;
        throw;
    }
    m_building = false;
    m_built = true;
    // Any number of changes noted during the build lead to one further dependencyChanged call,
    // made after m_building is cleared so that it can rebuild.
    if (std::exchange(m_changedWhileBuilding, false))
        dependencyChanged();
}

void ElementBase::tearDown()
{
    // Outdates running work: a coroutine started at generation 1 finds 2 here when it finishes,
    // and its result is dropped.
    ++m_generation;
    m_keptAlive = false;
    // The list is moved out first, so a disposer that registers another one does not alter the
    // vector being iterated.
    const auto disposers = std::exchange(m_disposers, {});
    for (const auto &fn : disposers) {
        try {
            fn();
        } catch (const std::exception &error) {
            qCWarning(lcState) << "Disposal of" << m_name << "failed:" << error.what();
        }
    }
    auto subscriptions = std::exchange(m_refSubscriptions, {});
    for (auto &subscription : subscriptions)
        subscription.cancel();
    const auto dependencies = std::exchange(m_dependencies, {});
    // Dropping the edge may leave an auto-dispose dependency unused, in which case it schedules
    // its own disposal.
    for (ElementBase *dependency : dependencies)
        dependency->removeDependent(this);
    discard();
}

void ElementBase::dependencyChanged()
{
    // A stale holder recomputes on its next read anyway, so further changes add nothing.
    if (m_disposed || m_stale)
        return;
    if (m_building) {
        m_changedWhileBuilding = true;
        return;
    }
    if (!isActive()) {
        tearDown();
        m_stale = true;
        m_pendingReason = BuildReason::DependencyChanged;
        return;
    }
    try {
        rebuild(BuildReason::DependencyChanged);
    } catch (const std::exception &error) {
        // The holder stays stale, so the next reader gets the failure.
        qCWarning(lcState) << "Recomputing" << m_name << "failed:" << error.what();
    }
}

void ElementBase::dependOn(ElementBase &target, bool futureOnly)
{
    if (&target == this)
        throw std::logic_error("A holder cannot depend on itself: " + m_name.toStdString());
    if (std::find(m_dependencies.begin(), m_dependencies.end(), &target) == m_dependencies.end())
        m_dependencies.push_back(&target);
    const auto it =
        std::find_if(target.m_dependents.begin(),
                     target.m_dependents.end(),
                     [this](const Dependent &dependent) { return dependent.element == this; });
    // One edge is kept per pair, and a full dependency wins: futureOnly true followed by false
    // gives false, and a later true leaves it false.
    if (it == target.m_dependents.end())
        target.m_dependents.push_back({this, futureOnly});
    else
        it->futureOnly = it->futureOnly && futureOnly;
}

void ElementBase::removeDependent(ElementBase *element)
{
    const auto it = std::find_if(
        m_dependents.begin(), m_dependents.end(), [element](const Dependent &dependent) {
            return dependent.element == element;
        });
    if (it == m_dependents.end())
        return;
    m_dependents.erase(it);
    maybeScheduleDisposal();
}

quint64 ElementBase::addListener(ListenerFn fn)
{
    auto listener = std::make_shared<Listener>();
    listener->id = m_nextListenerId++;
    listener->fn = std::move(fn);
    m_listeners.push_back(listener);
    return listener->id;
}

void ElementBase::setListenerConnection(quint64 id, QMetaObject::Connection connection)
{
    for (const auto &listener : m_listeners) {
        if (listener->id == id)
            listener->connection = connection;
    }
}

void ElementBase::removeListener(quint64 id)
{
    const auto it = std::find_if(
        m_listeners.begin(), m_listeners.end(), [id](const std::shared_ptr<Listener> &listener) {
            return listener->id == id;
        });
    // An unknown id is ignored, so removing the same listener twice has no further effect.
    if (it == m_listeners.end())
        return;
    (*it)->active = false;
    QObject::disconnect((*it)->connection);
    m_listeners.erase(it);
    maybeScheduleDisposal();
}

bool ElementBase::hasListener(quint64 id) const
{
    return std::any_of(
        m_listeners.begin(), m_listeners.end(), [id](const std::shared_ptr<Listener> &listener) {
            return listener->id == id;
        });
}

void ElementBase::addRefSubscription(Subscription subscription)
{
    m_refSubscriptions.push_back(std::move(subscription));
}

void ElementBase::addDisposer(std::function<void()> fn)
{
    m_disposers.push_back(std::move(fn));
}

void ElementBase::releaseWaiters(int count)
{
    m_waiterCount -= count;
    maybeScheduleDisposal();
}

void ElementBase::maybeScheduleDisposal()
{
    // Called whenever a listener, dependent or waiter goes; only the last one to leave an
    // auto-dispose holder gets past this check.
    if (m_lifetime != AutoDispose || m_disposed || isActive() || isContainerDestroying())
        return;
    m_container->scheduleDisposal(shared_from_this());
}

Ref ElementBase::makeRef()
{
    return Ref(weak_from_this(), m_generation);
}

bool ElementBase::isContainerDestroying() const
{
    return m_container->isDestroying();
}

void ElementBase::publish(const void *previous, const void *next, bool newComputation)
{
    // Callbacks may drop watchers or edges, or recompute other holders; work on copies and
    // keep this holder alive meanwhile.
    const auto self = shared_from_this();
    const auto listeners = m_listeners;
    for (const auto &listener : listeners) {
        if (listener->active)
            listener->fn(previous, next);
    }
    const auto dependents = m_dependents;
    for (const Dependent &dependent : dependents) {
        // A future holder settling passes newComputation as false, so dependents that only use the
        // future are not recomputed for a result they already await.
        if (dependent.futureOnly && !newComputation)
            continue;
        // An earlier callback may have removed this edge, so the live list is searched before the
        // copied pointer is followed.
        const bool stillDependent = std::any_of(
            m_dependents.begin(), m_dependents.end(), [&dependent](const Dependent &current) {
                return current.element == dependent.element;
            });
        if (stillDependent)
            dependent.element->dependencyChanged();
    }
}

} // namespace pelorin::platform::detail
