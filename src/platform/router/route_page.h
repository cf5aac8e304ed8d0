#pragma once

#include "platform/router/route_match.h"

#include <QString>

namespace pelorin::platform {

/// One page of a navigator. Pages keep their id while they stay, so a view keeps their widgets.
struct RoutePage
{
    int id = 0;
    QString location; // what the router reports while this page is on top
    RouteMatch match; // what the page shows
};

} // namespace pelorin::platform
