#pragma once

#include "platform/router/route_page.h"

#include <QList>

namespace pelorin::platform {

/// One page of the root navigator: a plain page, or a shell frame with its own page stack.
struct RouterEntry
{
    int id = 0;
    int shellIndex = -1;    // >= 0: a shell frame whose navigator holds `pages`
    QList<RoutePage> pages; // one page for a plain entry; bottom to top for a shell
};

} // namespace pelorin::platform
