#include "app_router/route_handover.h"

#include "app_router/startup.h"
#include "global/widgets/focus_landing.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"

#include <QWidget>

namespace pelorin::app::RouteHandover {

void take(QWidget &window, platform::Router *router, const QString &route)
{
    // Read as outside input: only a route of ours moves the window.
    const QString checked = Startup::routeFromArgument(route);
    if (!checked.isEmpty() && router)
        router->go(checked);
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    window.activateWindow();
    // A start without a route only brings the window to the front: the keyboard stays where
    // the user left it.
    if (checked.isEmpty() || !router)
        return;
    // The page takes the keyboard from wherever it is in the window once it has laid out a
    // control; a later handover's page is the one that takes it.
    const auto *view = window.findChild<platform::RouterView *>();
    if (QWidget *page = view ? view->currentPage() : nullptr)
        global::FocusLanding::land(
            page, global::FocusLanding::Start::Page, global::FocusLanding::From::Window);
}

} // namespace pelorin::app::RouteHandover
