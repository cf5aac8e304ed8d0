#pragma once

#include "platform/router/route_match.h"
#include "platform/router/router_config.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pelorin::platform {

/// Decides where a location leads: runs the global and per-route redirects and matches paths.
/// Pure logic: it builds no widget and holds no navigation state.
class RouteResolver
{
public:
    explicit RouteResolver(RouterConfig config);

    /// Follows the redirects from a location and matches the final one. An unmatched location,
    /// a redirect loop, a chain longer than the limit, a throwing redirect or a route without a
    /// page give an error match whose state carries the reason.
    RouteMatch resolve(const QString &location) const;

    /// Matches a location's path against the table, first route first, without redirects.
    RouteMatch match(const QString &location) const;

    /// Like match(), but a route without a page gives an error match.
    RouteMatch matchPage(const QString &location) const;

    /// The route at a match's routeIndex, or nullptr.
    const Route *route(int index) const;

    /// The shell route at a match's shellIndex, or nullptr.
    const ShellRoute *shell(int index) const;

    /// The table as declared.
    const RouterConfig &config() const { return m_config; }

private:
    struct FlatRoute
    {
        Route route;
        int shellIndex = -1;
        QStringList segments;
    };

    static bool matchSegments(const QStringList &pattern,
                              const QStringList &path,
                              QMap<QString, QString> *params);
    static RouteMatch errorMatch(const QString &location, const QString &error);
    static QString runRedirect(const Redirect &redirect, const RouteState &state);

    RouterConfig m_config;
    QList<FlatRoute> m_routes;
    QList<ShellRoute> m_shells;
};

} // namespace pelorin::platform
