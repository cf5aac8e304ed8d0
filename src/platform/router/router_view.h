#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace pelorin::platform {

class Router;
struct RouteMatch;
struct RouterEntry;

/// Shows a router's pages in the window and owns their widgets. Pages are built when they first
/// appear and deleted (later, so a page may navigate from its own handler) when they leave; a
/// shell frame is kept while the router moves between its routes and only its child page
/// changes.
class RouterView : public QWidget
{
    Q_OBJECT

public:
    /// Mounts the view on a router and builds its current pages.
    explicit RouterView(Router *router, QWidget *parent = nullptr);
    ~RouterView() override;

    /// The router shown, or nullptr once it is gone.
    Router *router() const { return m_router; }

    /// The top page of the root navigator: for a shell route, the shell's frame.
    QWidget *currentRootPage() const;

    /// The page of the current location: inside a shell, the shell's top child page.
    QWidget *currentPage() const;

    /// The router of the nearest RouterView at or above a widget, or nullptr.
    static Router *routerOf(const QWidget *widget);

private:
    struct MountedPage
    {
        int id = 0;
        QPointer<QWidget> widget;
    };

    struct MountedEntry
    {
        int id = 0;
        int shellIndex = -1;
        QPointer<QWidget> page;
        QPointer<QStackedWidget> navigator;
        QList<MountedPage> children;
    };

    void sync();
    MountedEntry buildEntry(const RouterEntry &entry);
    void syncChildren(MountedEntry *mounted, const RouterEntry &entry);
    QWidget *buildPage(const RouteMatch &match, QWidget *parent);
    QWidget *buildErrorPage(const RouteMatch &match, const QString &error, QWidget *parent);
    static void placeInStack(QStackedWidget *stack, const QList<QWidget *> &pages);
    static void discard(QStackedWidget *stack, QWidget *widget);

    QPointer<Router> m_router;
    QStackedWidget *m_stack = nullptr;
    QList<MountedEntry> m_mounted;
};

} // namespace pelorin::platform
