#include "app_router/route_handover.h"

#include "app_router/startup.h"
#include "global/widgets/focus_rules.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace pelorin::app::RouteHandover {

namespace {

// Gives the shown page the window's keyboard at its first field. The window may not be active
// yet: the focus set now is the one it takes when it is. False while the page has no control
// to take it yet.
bool focusShownPage(QWidget *window)
{
    const auto *view = window->findChild<platform::RouterView *>();
    QWidget *page = view ? view->currentPage() : nullptr;
    if (!page || !page->isVisible())
        return false;
    const QWidget *focused = window->focusWidget();
    if (focused && page->isAncestorOf(focused))
        return true;
    return global::FocusRules::focusFirstField(page);
}

// Asks the shown page to take the keyboard now, and again each time a widget of the window is
// shown or lays out its children, until it has: a page still loading has no control yet, and
// lays it out when its data comes. The user's own key or click in the window ends the wait, and
// so does the window's end.
class FocusWhenLaidOut : public QObject
{
public:
    explicit FocusWhenLaidOut(QWidget &window)
        : QObject(&window)
        , m_window(&window)
    {
        QCoreApplication::instance()->installEventFilter(this);
        askSoon();
    }

    /// Stops waiting; the object goes at the next turn.
    void end()
    {
        // Once.
        if (m_ended)
            return;
        m_ended = true;
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::LayoutRequest:
            if (isInWindow(watched))
                askSoon();
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            if (isInWindow(watched))
                end();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool isInWindow(QObject *watched) const
    {
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        return widget == m_window || m_window->isAncestorOf(widget);
    }

    // After the event at hand is handled: a layout asked for is laid out by then.
    void askSoon()
    {
        if (m_asked)
            return;
        m_asked = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_asked = false;
                if (!m_ended && focusShownPage(m_window))
                    end();
            },
            Qt::QueuedConnection);
    }

    QWidget *m_window;
    bool m_asked = false;
    bool m_ended = false;
};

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
    // A start without a route only brings the window to the front: the keyboard stays where
    // the user left it.
    if (checked.isEmpty() || !router)
        return;
    // A later handover's page is the one that takes the keyboard.
    static QPointer<FocusWhenLaidOut> waiting;
    if (waiting)
        waiting->end();
    waiting = new FocusWhenLaidOut(window);
}

} // namespace pelorin::app::RouteHandover
