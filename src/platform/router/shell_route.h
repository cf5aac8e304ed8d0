#pragma once

#include "platform/router/route.h"

#include <QList>

#include <functional>

class QWidget;

namespace pelorin::platform {

/// Builds the page that frames a shell's child pages, as a child of parent (as a PageBuilder
/// does). `navigator` is the shell's own page stack, still empty: place it in the returned page;
/// the matched child page is built into it right after, in place. The frame is built once and
/// kept while the router moves between the shell's routes; only the child page changes.
using ShellBuilder =
    std::function<QWidget *(const RouteState &state, QWidget *navigator, QWidget *parent)>;

/// Routes whose pages are shown inside one shared frame with its own page stack.
struct ShellRoute
{
    ShellBuilder builder;
    QList<Route> routes;
};

} // namespace pelorin::platform
