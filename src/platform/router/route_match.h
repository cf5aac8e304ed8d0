#pragma once

#include "platform/router/route_state.h"

#include <QStringList>

namespace pelorin::platform {

/// Where a location ends after its redirects: a route of the table or the error page.
struct RouteMatch
{
    RouteState state;
    int routeIndex = -1;    // into RouteResolver::route(); -1 for the error page
    int shellIndex = -1;    // into RouteResolver::shell(); -1 when not inside a shell route
    QStringList redirected; // the locations left on the way, in order

    bool isError() const { return routeIndex < 0; }
};

} // namespace pelorin::platform
