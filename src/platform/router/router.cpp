/*
 * Keeps the stack of entries and changes it in steps that run one at a time. Navigation methods
 * hand a step to schedule(), which runs it at once when idle and otherwise after those already
 * waiting. A step reads m_entries when it runs, not when it was asked for, builds a new list and
 * passes it to setEntries(), which stores it and emits the signals. Ids from one counter tell a
 * view which widgets it can keep.
 */
#include "router.h"

#include "platform/router/router_view.h"

#include <QScopeGuard>

namespace pelorin::platform {

Router::Router(RouterConfig config, QObject *parent)
    : QObject(parent)
    , m_resolver(std::move(config))
{
    go(m_resolver.config().initialLocation);
}

Router::~Router() = default;

QString Router::currentLocation() const
{
    // An entry always has a page: newEntry() puts one in, and pop() takes a page out only while
    // another remains, dropping the whole entry otherwise. That is why last() needs no check here.
    return m_entries.isEmpty() ? QString() : m_entries.last().pages.last().location;
}

RouteState Router::currentState() const
{
    return m_entries.isEmpty() ? RouteState() : m_entries.last().pages.last().match.state;
}

bool Router::isMounted() const
{
    return !m_view.isNull();
}

RouterView *Router::view() const
{
    return m_view;
}

bool Router::canPop() const
{
    return m_entries.size() > 1 || (!m_entries.isEmpty() && m_entries.last().pages.size() > 1);
}

void Router::go(const QString &location)
{
    schedule([this, location] {
        const RouteMatch match = m_resolver.resolve(location);
        // The location comes from the match, so after a redirect from "/a" to "/b" the router
        // reports "/b".
        setEntries({replacingEntry(match.state.location, match)});
    });
}

void Router::push(const QString &location)
{
    schedule([this, location] {
        const RouteMatch match = m_resolver.resolve(location);
        QList<RouterEntry> entries = m_entries;
        // Only the top entry counts. With a plain page lying over a shell, pushing a route of that
        // shell adds a second entry for it, with its own id and page stack.
        if (match.shellIndex >= 0 && !entries.isEmpty()
            && entries.last().shellIndex == match.shellIndex)
            entries.last().pages.append(newPage(match.state.location, match));
        else
            entries.append(newEntry(match.state.location, match));
        setEntries(std::move(entries));
    });
}

void Router::pop()
{
    schedule([this] {
        if (!canPop())
            return;
        QList<RouterEntry> entries = m_entries;
        if (entries.last().pages.size() > 1)
            entries.last().pages.removeLast();
        else
            entries.removeLast();
        setEntries(std::move(entries));
    });
}

void Router::replacePages(const QString &location)
{
    schedule([this, location] {
        const RouteMatch match = m_resolver.matchPage(location);
        // The page is filed under the old location: at "/a", showing "/b" leaves currentLocation()
        // at "/a" while currentState().location is "/b".
        setEntries({replacingEntry(currentLocation(), match)});
    });
}

void Router::refresh()
{
    schedule([this] {
        const QString location = currentLocation();
        if (m_entries.isEmpty())
            return;
        const RouteMatch match = m_resolver.resolve(location);
        // Staying keeps every page, pushed ones included.
        if (match.state.location == location)
            return;
        setEntries({replacingEntry(match.state.location, match)});
    });
}

void Router::mount(RouterView *view)
{
    // One view shows the pages; an earlier one stops following them.
    if (m_view && m_view != view)
        disconnect(this, nullptr, m_view, nullptr);
    m_view = view;
    // Going through the queue means a view mounted in the middle of a step is told of the pages
    // only after that step.
    schedule([this] { emit pagesChanged(); });
}

void Router::unmount(RouterView *view)
{
    // An earlier view may go after a newer one was mounted, and must not unmount the newer one.
    if (m_view == view)
        m_view = nullptr;
}

void Router::schedule(std::function<void()> step)
{
    m_pending.append(std::move(step));
    if (m_busy)
        return;
    m_busy = true;
    // The guard also runs when a step throws. Otherwise m_busy would stay true and later
    // navigation would only pile up in the queue; steps still waiting at that point are dropped.
    const auto idle = qScopeGuard([this] {
        m_busy = false;
        m_pending.clear();
    });
    while (!m_pending.isEmpty()) {
        // Taken out before it runs, because the step may itself append to m_pending.
        const std::function<void()> next = m_pending.takeFirst();
        next();
    }
}

void Router::setEntries(QList<RouterEntry> entries)
{
    // Read before the list is replaced, to compare afterwards. pagesChanged goes out first, so a
    // directly connected view already shows the new pages when locationChanged arrives.
    const QString before = currentLocation();
    m_entries = std::move(entries);
    emit pagesChanged();
    const QString after = currentLocation();
    if (after != before)
        emit locationChanged(after);
}

RoutePage Router::newPage(const QString &location, const RouteMatch &match)
{
    return RoutePage{m_nextId++, location, match};
}

RouterEntry Router::newEntry(const QString &location, const RouteMatch &match)
{
    RouterEntry entry;
    entry.id = m_nextId++;
    entry.shellIndex = match.shellIndex;
    entry.pages.append(newPage(location, match));
    return entry;
}

RouterEntry Router::replacingEntry(const QString &location, const RouteMatch &match)
{
    RouterEntry entry = newEntry(location, match);
    // Reusing ids keeps the widgets: a shell frame survives a move between its routes, and a
    // page survives going to the location it already shows.
    for (const RouterEntry &old : std::as_const(m_entries)) {
        // Say entry 3 is a shell frame with page 4 at "/home". Going to "/items" in the same shell
        // keeps id 3 with a new page id; going to "/home" again keeps both ids. Plain entries all
        // share shell index -1, so they are reused only for the same page.
        if (old.shellIndex != match.shellIndex)
            continue;
        const RoutePage &oldPage = old.pages.first();
        // The route index is compared too, because replacePages() can leave a page of another
        // route under this location. Error pages are never reused.
        const bool samePage = !match.isError() && oldPage.location == location
                              && oldPage.match.routeIndex == match.routeIndex;
        if (match.shellIndex < 0 && !samePage)
            continue;
        entry.id = old.id;
        if (samePage)
            entry.pages.first().id = oldPage.id;
        break;
    }
    return entry;
}

} // namespace pelorin::platform
