/*
 * Mirrors the router's entries as widgets in a stacked widget. Each pagesChanged runs sync(),
 * which pairs mounted entries with the router's by id, reuses those whose widget still exists,
 * builds the others and discards what is left over. syncChildren() does the same one level down,
 * for the pages inside a shell frame. A page builder that returns null or throws a std::exception
 * leads to an error page instead. Widgets are held through QPointer, so one deleted elsewhere
 * reads as null and is built anew.
 */
#include "router_view.h"

#include "platform/router/router.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace pelorin::platform {

RouterView::RouterView(Router *router, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_stack(new QStackedWidget(this))
{
    setAccessibleName(QStringLiteral("Pages"));
    m_stack->setAccessibleName(QStringLiteral("Page stack"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    // Connected before mounting, because mount() schedules the pagesChanged that builds the first
    // pages. On an idle router they exist when the constructor returns; on a busy one they follow
    // later.
    connect(router, &Router::pagesChanged, this, &RouterView::sync);
    router->mount(this);
}

RouterView::~RouterView()
{
    // Null when the router was destroyed before the view.
    if (m_router)
        m_router->unmount(this);
}

QWidget *RouterView::currentRootPage() const
{
    return m_mounted.isEmpty() ? nullptr : m_mounted.last().page.data();
}

QWidget *RouterView::currentPage() const
{
    if (m_mounted.isEmpty())
        return nullptr;
    const MountedEntry &top = m_mounted.last();
    // A shell whose frame could not be built is mounted with shell index -1, so its error page is
    // returned below.
    if (top.shellIndex >= 0 && !top.children.isEmpty())
        return top.children.last().widget;
    return top.page;
}

Router *RouterView::routerOf(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (const auto *view = qobject_cast<const RouterView *>(at))
            return view->router();
    }
    return nullptr;
}

void RouterView::sync()
{
    if (!m_router)
        return;
    QList<MountedEntry> previous = std::move(m_mounted);
    m_mounted.clear();
    for (const RouterEntry &entry : m_router->entries()) {
        // Both id and shell index must agree, and the widget must still be alive; otherwise the
        // entry is built again.
        const auto kept = std::find_if(previous.begin(), previous.end(), [&](const auto &old) {
            return old.id == entry.id && old.shellIndex == entry.shellIndex && old.page;
        });
        if (kept == previous.end()) {
            m_mounted.append(buildEntry(entry));
            continue;
        }
        // Copied before the erase, which invalidates the iterator. Whatever remains in previous
        // after the loop has left the router and is discarded.
        MountedEntry mounted = *kept;
        previous.erase(kept);
        if (mounted.shellIndex >= 0)
            syncChildren(&mounted, entry);
        m_mounted.append(mounted);
    }
    QList<QWidget *> pages;
    for (const MountedEntry &mounted : std::as_const(m_mounted))
        pages.append(mounted.page);
    // Leaving pages go once the new top shows: the stack then hands focus held in the old page
    // to the new one, where hiding it first would drop it on whatever follows in the window.
    placeInStack(m_stack, pages);
    for (const MountedEntry &old : std::as_const(previous))
        discard(m_stack, old.page);
}

RouterView::MountedEntry RouterView::buildEntry(const RouterEntry &entry)
{
    MountedEntry mounted;
    mounted.id = entry.id;
    mounted.shellIndex = entry.shellIndex;
    // Plain entries have shell index -1, for which shell() returns nullptr.
    const ShellRoute *shell = m_router->resolver().shell(entry.shellIndex);
    if (!shell) {
        mounted.page = buildPage(entry.pages.first().match, m_stack);
        return mounted;
    }

    // The frame first, then the child pages inside its navigator: each is built where it stays.
    auto *navigator = new QStackedWidget;
    navigator->setAccessibleName(QStringLiteral("Shell page stack"));
    const RouteMatch &first = entry.pages.first().match;
    QWidget *frame = nullptr;
    try {
        frame = shell->builder ? shell->builder(first.state, navigator, m_stack) : nullptr;
    } catch (const std::exception &error) {
        delete navigator;
        // This no longer equals the router's shell index, so the next sync() finds no match,
        // discards the error page and tries the shell builder again.
        mounted.shellIndex = -1;
        mounted.page = buildErrorPage(first, QString::fromUtf8(error.what()), m_stack);
        return mounted;
    }
    if (!frame || frame == navigator) {
        // No frame: the navigator itself is the page.
        navigator->setParent(m_stack);
        frame = navigator;
    } else if (!navigator->parent()) {
        // The builder returned a frame but left the navigator without a parent. Giving it to the
        // frame ties its lifetime to the frame, and hiding it keeps it from covering the frame's
        // content.
        navigator->setParent(frame);
        navigator->hide();
    }
    mounted.navigator = navigator;
    mounted.page = frame;
    syncChildren(&mounted, entry);
    return mounted;
}

void RouterView::syncChildren(MountedEntry *mounted, const RouterEntry &entry)
{
    QList<MountedPage> previous = std::move(mounted->children);
    mounted->children.clear();
    QList<QWidget *> pages;
    for (const RoutePage &page : entry.pages) {
        // A kept widget is not told about the new match; the same id has to mean the same content.
        // When pages 4 and 7 become just 4 after a pop, 4 keeps its widget and 7 stays in previous
        // to be discarded.
        const auto kept = std::find_if(previous.begin(), previous.end(), [&](const auto &old) {
            return old.id == page.id && old.widget;
        });
        MountedPage child;
        if (kept != previous.end()) {
            child = *kept;
            previous.erase(kept);
        } else {
            child = MountedPage{page.id, buildPage(page.match, mounted->navigator)};
        }
        mounted->children.append(child);
        pages.append(child.widget);
    }
    placeInStack(mounted->navigator, pages);
    for (const MountedPage &old : std::as_const(previous))
        discard(mounted->navigator, old.widget);
}

QWidget *RouterView::buildPage(const RouteMatch &match, QWidget *parent)
{
    if (match.isError())
        return buildErrorPage(match, match.state.error, parent);
    const Route *route = m_router->resolver().route(match.routeIndex);
    try {
        // A missing route, an empty builder and a null result all end at the error page below.
        if (QWidget *page = route && route->builder ? route->builder(match.state, parent) : nullptr)
            return page;
        return buildErrorPage(match, QStringLiteral("No page for ") + match.state.location, parent);
    } catch (const std::exception &error) {
        return buildErrorPage(match, QString::fromUtf8(error.what()), parent);
    }
}

QWidget *RouterView::buildErrorPage(const RouteMatch &match, const QString &error, QWidget *parent)
{
    RouteState state = match.state;
    // Set on a copy, so the error builder can read the reason even when the route matched and its
    // builder was what failed.
    state.error = error;
    const PageBuilder &builder = m_router->resolver().config().errorBuilder;
    try {
        if (QWidget *page = builder ? builder(state, parent) : nullptr)
            return page;
    } catch (const std::exception &) {
        // Fall through to the plain page below: the error page must not fail.
    }
    // Used when there is no error builder, or it returned null or threw. The reason is not shown
    // here; only the error builder receives it.
    auto *label = new QLabel(QStringLiteral("Page not found"), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(QStringLiteral("Page not found"));
    return label;
}

void RouterView::placeInStack(QStackedWidget *stack, const QList<QWidget *> &pages)
{
    // Positions before index are already right, and moving a page forward does not disturb them.
    // With A and B in the stack and only B wanted, B moves to 0 and A slips behind it until
    // discard() removes it. A newly built page is not in the stack yet, so indexOf() gives -1 and
    // it is inserted.
    for (int index = 0; index < pages.size(); ++index) {
        QWidget *page = pages.at(index);
        if (stack->indexOf(page) == index)
            continue;
        stack->removeWidget(page);
        stack->insertWidget(index, page);
    }
    // The last page is the top one, and the stack shows only its current widget.
    if (!pages.isEmpty())
        stack->setCurrentWidget(pages.last());
}

void RouterView::discard(QStackedWidget *stack, QWidget *widget)
{
    // Null when the widget was already deleted elsewhere.
    if (!widget)
        return;
    if (stack)
        stack->removeWidget(widget);
    // Removal from the stack leaves the widget a child of it until the event loop deletes it, so
    // it must not be visible meanwhile.
    widget->hide();
    // Later, since the page may be the one whose handler asked for this navigation.
    widget->deleteLater();
}

} // namespace pelorin::platform
