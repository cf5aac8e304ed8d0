#include "app_router/route_handover.h"

#include "app_router/startup.h"
#include "global/widgets/focus_rules.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace pelorin::app::RouteHandover {

namespace {

// How often and how long a page still laying out its controls is asked again.
constexpr int retryMs = 100;
constexpr int tries = 30;

// Gives the shown page the window's keyboard at its first field. The window may not be active
// yet: the focus set now is the one it takes when it is. A page still loading has no control
// yet: it is asked again a while later.
void focusShownPage(const QPointer<QWidget> &window, int triesLeft)
{
    if (!window)
        return;
    const auto *view = window->findChild<platform::RouterView *>();
    QWidget *page = view ? view->currentPage() : nullptr;
    if (page && page->isVisible()) {
        const QWidget *focused = window->focusWidget();
        if (focused && page->isAncestorOf(focused))
            return;
        if (global::FocusRules::focusFirstField(page))
            return;
    }
    if (triesLeft > 0) {
        QTimer::singleShot(
            retryMs, window, [window, triesLeft] { focusShownPage(window, triesLeft - 1); });
    }
}

} // namespace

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
    // After the router has shown the page.
    const QPointer<QWidget> shown(&window);
    QTimer::singleShot(0, &window, [shown] { focusShownPage(shown, tries); });
}

} // namespace pelorin::app::RouteHandover
