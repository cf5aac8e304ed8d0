#pragma once

#include <QString>

class QWidget;

namespace pelorin::platform {
class Router;
}

namespace pelorin::app {

/// What the running window does with a route a later start handed over: it moves there (only a
/// route of ours moves it), comes to the front, and the page shown takes the keyboard at its
/// start once it has laid it out (FocusLanding, from anywhere in the window, unless the user moves
/// the focus first), rather than the first control of the window. A start without a route only
/// brings the window to the front.
namespace RouteHandover {

/// Takes route (the empty text: only come to the front) in window, whose pages router shows.
void take(QWidget &window, platform::Router *router, const QString &route);

} // namespace RouteHandover

} // namespace pelorin::app
