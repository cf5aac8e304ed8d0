#pragma once

#include "platform/router/route_match.h"

#include <QList>
#include <QString>

namespace pelorin::platform {

/// One page of a navigator. Pages keep their id while they stay, so a view keeps their widgets.
struct RoutePage
{
    int id = 0;
    QString location; // what the router reports while this page is on top
    RouteMatch match; // what the page shows
};

/// One page of the root navigator: a plain page, or a shell frame with its own page stack.
struct RouterEntry
{
    int id = 0;
    int shellIndex = -1;    // >= 0: a shell frame whose navigator holds `pages`
    QList<RoutePage> pages; // one page for a plain entry; bottom to top for a shell
};

} // namespace pelorin::platform
