#include "app_router/route_handover.h"

#include "app_router/startup.h"
#include "global/widgets/focus_rules.h"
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
    // The window may not be active yet: the focus set now is the one it takes when it is.
    const auto *view = window.findChild<platform::RouterView *>();
    if (QWidget *page = view ? view->currentPage() : nullptr)
        global::FocusRules::focusFirstFieldWhenShown(page);
}

} // namespace pelorin::app::RouteHandover
