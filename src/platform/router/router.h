#pragma once

#include "platform/router/route_resolver.h"
#include "platform/router/router_config.h"
#include "platform/router/router_entry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace pelorin::platform {

class RouterView;

/// Navigation state of the program: the current location and the stack of pages that shows it.
/// Reachable from non-widget code (an HTTP interceptor) to navigate and to ask whether a view is
/// mounted. Navigation asked for while the router is busy (inside a redirect, a page builder or
/// a handler of its signals) is queued and runs once the current step has finished.
class Router : public QObject
{
    Q_OBJECT

public:
    /// Resolves the initial location at once; its pages are built when a view is mounted.
    explicit Router(RouterConfig config, QObject *parent = nullptr);
    ~Router() override;

    /// The location of the top page, query included; kept by replacePages().
    QString currentLocation() const;

    /// What the top page shows: its route, path and query parameters; empty before navigation.
    RouteState currentState() const;

    /// The root navigator's pages, bottom to top.
    const QList<RouterEntry> &entries() const { return m_entries; }

    /// The route table and its redirects, for matching without navigating.
    const RouteResolver &resolver() const { return m_resolver; }

    /// Whether pop() would remove a page.
    bool canPop() const;

    /// Whether a RouterView shows this router's pages.
    bool isMounted() const;

    /// The mounted view, or nullptr.
    RouterView *view() const;

    /// Runs the redirects again for the current location whenever `signal` of `sender` fires.
    template <typename Sender, typename Signal>
    QMetaObject::Connection refreshOn(const Sender *sender, Signal signal)
    {
        return connect(sender, signal, this, &Router::refresh);
    }

public slots:
    /// Replaces the location and all pages with the page the location resolves to.
    void go(const QString &location);

    /// Lays the page of a location over the current ones; inside the same shell it goes on the
    /// shell's own stack.
    void push(const QString &location);

    /// Removes the top page, returning to the one below; does nothing on the last page.
    void pop();

    /// Shows the page of a location's route in place of all pages, without its redirects, and
    /// keeps the current location.
    void replacePages(const QString &location);

    /// Runs the redirects again for the current location; goes elsewhere only if they lead away.
    void refresh();

signals:
    /// The current location changed.
    void locationChanged(const QString &location);

    /// entries() changed; a mounted view rebuilds what changed.
    void pagesChanged();

private:
    friend class RouterView;

    void mount(RouterView *view);
    void unmount(RouterView *view);
    void schedule(std::function<void()> step);
    void setEntries(QList<RouterEntry> entries);
    RoutePage newPage(const QString &location, const RouteMatch &match);
    RouterEntry newEntry(const QString &location, const RouteMatch &match);
    RouterEntry replacingEntry(const QString &location, const RouteMatch &match);

    RouteResolver m_resolver;
    QList<RouterEntry> m_entries;
    QPointer<RouterView> m_view;
    QList<std::function<void()>> m_pending;
    bool m_busy = false;
    int m_nextId = 1;
};

} // namespace pelorin::platform
