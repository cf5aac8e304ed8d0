#pragma once

#include "platform/router/route.h"

#include <QList>

#include <functional>

class QWidget;

namespace pelorin::platform {

/// Builds the page that frames a shell's child pages. `navigator` is the shell's own page stack,
/// already showing the matched child page; place it in the returned page's layout. It is built
/// once and kept while the router moves between the shell's routes; only the child page changes.
using ShellBuilder = std::function<QWidget *(const RouteState &state, QWidget *navigator)>;

/// Routes whose pages are shown inside one shared frame with its own page stack.
struct ShellRoute
{
    ShellBuilder builder;
    QList<Route> routes;
};

} // namespace pelorin::platform
