/*
 * Turns a location text into a RouteMatch by walking a flat table in declaration order. The
 * constructor spreads plain routes and the children of shell routes into one list, so a route
 * index and a shell index are enough to find the declarations again. Resolving alternates matching
 * with the redirects until a location stays put, while matchPage() leaves the redirects out. A
 * location without a usable page comes back as an error match with a negative routeIndex, so
 * callers test isError() before using the route.
 */
#include "route_resolver.h"

#include <stdexcept>

namespace pelorin::platform {

namespace {

// Thrown inside resolve() only, to leave the redirect loop with a reason for the error page.
class RedirectFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace

RouteResolver::RouteResolver(RouterConfig config)
    : m_config(std::move(config))
{
    // Shell children take their place among the plain routes: "/login" followed by a shell with
    // "/home" and "/items/:id" gives route indexes 0, 1 and 2 with shell indexes -1, 0 and 0.
    // Paths are split once here, "/items/:id" into "", "items" and ":id", so matching compares
    // ready segments.
    for (const RouteEntry &entry : std::as_const(m_config.routes)) {
        if (const auto *route = std::get_if<Route>(&entry)) {
            m_routes.append({*route, -1, route->path.split(u'/')});
            continue;
        }
        const auto &shellRoute = std::get<ShellRoute>(entry);
        const int shellIndex = int(m_shells.size());
        m_shells.append(shellRoute);
        for (const Route &child : shellRoute.routes)
            m_routes.append({child, shellIndex, child.path.split(u'/')});
    }
}

RouteMatch RouteResolver::resolve(const QString &location) const
{
    QString current = location.isEmpty() ? QStringLiteral("/") : location;
    QStringList visited;
    try {
        for (;;) {
            RouteMatch found = match(current);
            QString next = runRedirect(m_config.redirect, found.state);
            // The route's own redirect is asked only when the global one stays and a route
            // matched. The global one also runs for unmatched locations and can still lead them
            // elsewhere.
            if ((next.isEmpty() || next == current) && !found.isError())
                next = runRedirect(route(found.routeIndex)->redirect, found.state);
            if (next.isEmpty() || next == current) {
                if (!found.isError() && !route(found.routeIndex)->builder)
                    return errorMatch(current, QStringLiteral("No page for ") + current);
                found.redirected = visited;
                return found;
            }
            // The location being left is recorded before the checks. For "/a" to "/b" to "/a",
            // visited holds "/a" and "/b" when "/a" comes up again, and the loop is found.
            visited.append(current);
            if (visited.contains(next))
                throw RedirectFailure("Redirect loop: " + visited.join(u" -> ").toStdString()
                                      + " -> " + next.toStdString());
            // With a limit of 5, five redirects are followed and the sixth, which makes visited
            // six long, throws.
            if (visited.size() > m_config.redirectLimit)
                throw RedirectFailure("Too many redirects: " + visited.join(u" -> ").toStdString()
                                      + " -> " + next.toStdString());
            current = next;
        }
    } catch (const std::exception &error) {
        // The error match carries the location first asked for, not the one where the chain broke;
        // the way there is in redirected.
        RouteMatch failed = errorMatch(location, QString::fromUtf8(error.what()));
        failed.redirected = visited;
        return failed;
    }
}

RouteMatch RouteResolver::match(const QString &location) const
{
    RouteState state = RouteState::fromLocation(location);
    const QStringList path = state.path.split(u'/');
    // The first match wins, so "/items/new" must be declared before "/items/:id" to be reached.
    for (int index = 0; index < m_routes.size(); ++index) {
        const FlatRoute &candidate = m_routes.at(index);
        // Fresh for each candidate, because a pattern may fill in parameters before it fails on a
        // later segment.
        QMap<QString, QString> params;
        if (!matchSegments(candidate.segments, path, &params))
            continue;
        state.pattern = candidate.route.path;
        state.pathParams = std::move(params);
        RouteMatch found;
        found.state = std::move(state);
        found.routeIndex = index;
        found.shellIndex = candidate.shellIndex;
        return found;
    }
    state.error = QStringLiteral("No route for ") + location;
    RouteMatch missing;
    missing.state = std::move(state);
    return missing;
}

RouteMatch RouteResolver::matchPage(const QString &location) const
{
    RouteMatch found = match(location);
    if (!found.isError() && !route(found.routeIndex)->builder)
        return errorMatch(location, QStringLiteral("No page for ") + location);
    return found;
}

const Route *RouteResolver::route(int index) const
{
    // The pointer leads into the resolver's own list, so it must not outlive the resolver.
    return index >= 0 && index < m_routes.size() ? &m_routes.at(index).route : nullptr;
}

const ShellRoute *RouteResolver::shell(int index) const
{
    return index >= 0 && index < m_shells.size() ? &m_shells.at(index) : nullptr;
}

bool RouteResolver::matchSegments(const QStringList &pattern,
                                  const QStringList &path,
                                  QMap<QString, QString> *params)
{
    // Both start with the empty segment before the leading "/"; equal counts make a trailing
    // slash or an extra segment a different location.
    if (pattern.size() != path.size() || pattern.isEmpty() || !pattern.first().isEmpty()
        || !path.first().isEmpty())
        return false;
    for (qsizetype i = 1; i < pattern.size(); ++i) {
        const QString &expected = pattern.at(i);
        // Decoding after the split keeps an encoded slash inside its segment: "/items/a%2Fb"
        // matches "/items/:id" with id "a/b". A "+" stays a plus in paths.
        const QString decoded = RouteState::decodeComponent(path.at(i), false);
        if (expected.startsWith(u':')) {
            if (path.at(i).isEmpty())
                return false;
            params->insert(expected.mid(1), decoded);
        } else if (decoded != expected) {
            return false;
        }
    }
    return true;
}

RouteMatch RouteResolver::errorMatch(const QString &location, const QString &error)
{
    RouteMatch failed;
    failed.state = RouteState::fromLocation(location);
    failed.state.error = error;
    return failed;
}

QString RouteResolver::runRedirect(const Redirect &redirect, const RouteState &state)
{
    if (!redirect)
        return {};
    try {
        return redirect(state);
    } catch (const std::exception &error) {
        throw RedirectFailure(std::string("Redirect failed: ") + error.what());
    }
}

} // namespace pelorin::platform
