#pragma once

#include "platform/router/route_state.h"

#include <QString>

#include <functional>

class QWidget;

namespace pelorin::platform {

/// Builds a new page for a location; the router view takes ownership of the widget.
using PageBuilder = std::function<QWidget *(const RouteState &state)>;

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
