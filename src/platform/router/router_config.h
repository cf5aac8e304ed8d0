#pragma once

#include "platform/router/route.h"
#include "platform/router/shell_route.h"

#include <QList>
#include <QString>

#include <variant>

namespace pelorin::platform {

/// One line of the route table, in matching order.
using RouteEntry = std::variant<Route, ShellRoute>;

/// Everything a router is declared with.
struct RouterConfig
{
    QList<RouteEntry> routes;
    QString initialLocation = QStringLiteral("/");
    Redirect redirect;        // runs for every new location, before the route's own redirect
    PageBuilder errorBuilder; // for unmatched locations and failed redirects; a default if empty
    int redirectLimit = 5;    // redirects followed for one navigation before the error page
};

} // namespace pelorin::platform
