#pragma once

#include "platform/router/route_state.h"

#include <QString>

#include <functional>

class QWidget;

namespace pelorin::platform {

/// Builds a new page for a location as a child of parent, the page stack that will show it: a
/// page made elsewhere and moved in is styled and polished a second time, all its widgets
/// over. The router view owns the page.
using PageBuilder = std::function<QWidget *(const RouteState &state, QWidget *parent)>;

/// Returns the location to go to instead, or an empty text (or the same location) to stay.
using Redirect = std::function<QString(const RouteState &state)>;

/// One path of the route table: a page, a redirect, or both (the redirect is asked first).
struct Route
{
    QString path; // absolute, "/" separated; a ":name" segment matches any non-empty segment
    PageBuilder builder;
    Redirect redirect;
};

} // namespace pelorin::platform
