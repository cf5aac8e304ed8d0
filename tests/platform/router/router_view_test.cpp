/*
 * Drives a Router through go, push, pop and replacePages with a RouterView attached, and checks
 * which page widgets the view shows, keeps or destroys. The routes come from appLikeRoutes. Most
 * pages are labels that spell out the matched pattern and its parameters, so one text comparison
 * checks both the route and the parsing. Pages that are left are deleted later, so the tests hold
 * them in QPointers and run the deferred deletes before expecting null. The Router is declared
 * before the view, which holds a pointer to it and must be destroyed first.
 */
#include "platform/router/router_view.h"

#include "app_like_routes.h"
#include "platform/router/router.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace pelorin::platform;

namespace {

// The parameters follow the iteration order of pathParams, not the order in the path:
// /reset-password/MTA/c3 gives "token=c3 uid=MTA" although uid comes first in the pattern.
QWidget *labelPage(const RouteState &state, QWidget *parent)
{
    QString text = state.pattern;
    for (auto it = state.pathParams.cbegin(); it != state.pathParams.cend(); ++it)
        text += QStringLiteral(" %1=%2").arg(it.key(), it.value());
    auto *label = new QLabel(text, parent);
    label->setAccessibleName(text);
    return label;
}

// A null page or another widget type yields the marker text, because qobject_cast returns null for
// both. A wrong page then fails the comparison with a readable message instead of crashing the
// test.
QString textOf(QWidget *page)
{
    const auto *label = qobject_cast<QLabel *>(page);
    return label ? label->text() : QStringLiteral("<not a label>");
}

// The null receiver means the pending deletes of all objects. A test body does not return to the
// event loop, so without this call a page given to deleteLater would still exist when its QPointer
// is checked.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// QTest runs the private slots in declaration order, except the one ending in _data, which
// supplies the rows for the slot of the same name. The test object is shared by all of them, so
// m_shellBuilds has to be reset between tests.
class RouterViewTest : public QObject
{
    Q_OBJECT

private slots:
    void goShowsPage();
    void viewBuildsPagesOfEarlierNavigation();
    void pushLaysPageAndPopReturns();
    void shellKeepsFrameBetweenChildRoutes();
    void pagesAreBuiltWhereTheyStay();
    void leavingShellDropsFrame();
    void pushInsideShellUsesShellStack();
    void replacePagesKeepsLocation();
    void errorPage();
    void defaultErrorPage();
    void throwingBuilderShowsErrorPage();
    void navigationFromBuilderIsQueued();
    void unmountedAfterViewIsDeleted();
    void focusInALeavingPageMovesToTheNewPage_data();
    void focusInALeavingPageMovesToTheNewPage();

private:
    RouterConfig signedInRoutes();

    // Shell frames built since the last call of signedInRoutes. Comparing it tells a frame that
    // was kept from one that was built again.
    int m_shellBuilds = 0;
};

// Also restarts the shell count, so call it before the view is made and not again while a test
// still relies on the count. The shell builder captures this, so a router made from the config
// must not outlive the test object.
RouterConfig RouterViewTest::signedInRoutes()
{
    m_shellBuilds = 0;
    RouterConfig config =
        testing::appLikeRoutes([] { return QStringLiteral("t0k"); },
                               labelPage,
                               [this](const RouteState &, QWidget *navigator, QWidget *parent) {
                                   ++m_shellBuilds;
                                   auto *frame = new QWidget(parent);
                                   frame->setObjectName(QStringLiteral("shell"));
                                   auto *layout = new QVBoxLayout(frame);
                                   layout->addWidget(new QLabel(QStringLiteral("Side navigation")));
                                   // Adding the navigator to the frame's layout also makes the
                                   // frame its parent. That is why the frame is an ancestor of the
                                   // child pages shown in the navigator.
                                   layout->addWidget(navigator);
                                   return frame;
                               });
    // Puts the reason into the label, so a test can tell an unmatched path from a builder that
    // threw.
    config.errorBuilder = [](const RouteState &state, QWidget *parent) {
        return new QLabel(QStringLiteral("Page not found: ") + state.error, parent);
    };
    return config;
}

void RouterViewTest::goShowsPage()
{
    Router router(signedInRoutes());
    RouterView view(&router);

    router.go(QStringLiteral("/reset-password/MTA/c3"));

    QCOMPARE(textOf(view.currentPage()),
             QStringLiteral("/reset-password/:uid/:token token=c3 uid=MTA"));
    // This route lies outside the shell, so the outermost page and the innermost page are the same
    // widget. Inside the shell the first is the frame and the second the child page.
    QCOMPARE(view.currentRootPage(), view.currentPage());
    // The view itself is never shown here, so isVisible would be false for any page. isVisibleTo
    // asks whether the page would show if the view did.
    QVERIFY(view.currentPage()->isVisibleTo(&view));
    QVERIFY(router.isMounted());
    QCOMPARE(router.view(), &view);
    QCOMPARE(RouterView::routerOf(view.currentPage()), &router);
}

// The router keeps its stack of pages without a view. A view attached afterwards shows the top
// one, and a pop still finds the page beneath it.
void RouterViewTest::viewBuildsPagesOfEarlierNavigation()
{
    Router router(signedInRoutes());
    router.go(QStringLiteral("/login"));
    router.push(QStringLiteral("/join/42"));

    RouterView view(&router);

    QCOMPARE(textOf(view.currentPage()), QStringLiteral("/join/:meetingId meetingId=42"));
    router.pop();
    QCOMPARE(textOf(view.currentPage()), QStringLiteral("/login"));
}

void RouterViewTest::pushLaysPageAndPopReturns()
{
    Router router(signedInRoutes());
    RouterView view(&router);
    router.go(QStringLiteral("/login"));
    // A QPointer turns null when its widget is deleted, so it can prove both that a page survived
    // and that it went.
    const QPointer<QWidget> login = view.currentPage();

    router.push(QStringLiteral("/forgot-password"));
    const QPointer<QWidget> forgot = view.currentPage();
    QCOMPARE(textOf(forgot), QStringLiteral("/forgot-password"));
    // The covered page stays alive but hidden, so whatever the user left in it is still there
    // after the pop.
    QVERIFY(login);
    QVERIFY(!login->isVisibleTo(&view));

    router.pop();
    runDeferredDeletes();

    // Comparing pointers, not texts, proves that the old widget came back and was not built anew.
    QCOMPARE(view.currentPage(), login.data());
    QVERIFY(login->isVisibleTo(&view));
    QVERIFY(!forgot);
    QCOMPARE(router.currentLocation(), QStringLiteral("/login"));
}

void RouterViewTest::shellKeepsFrameBetweenChildRoutes()
{
    Router router(signedInRoutes());
    RouterView view(&router);
    // No go was called: with this config the router starts at /chat, which lies in the shell.
    QCOMPARE(router.currentLocation(), QStringLiteral("/chat"));
    const QPointer<QWidget> frame = view.currentRootPage();
    const QPointer<QWidget> chat = view.currentPage();
    QCOMPARE(frame->objectName(), QStringLiteral("shell"));
    QCOMPARE(textOf(chat), QStringLiteral("/chat"));
    QVERIFY(frame->isAncestorOf(chat));

    router.go(QStringLiteral("/meet"));
    runDeferredDeletes();

    // Going from /chat to /meet swaps the child page inside the same frame. The frame pointer is
    // unchanged and the count stays at 1, while the old child is deleted.
    QCOMPARE(view.currentRootPage(), frame.data());
    QCOMPARE(m_shellBuilds, 1);
    QCOMPARE(textOf(view.currentPage()), QStringLiteral("/meet"));
    QVERIFY(frame->isAncestorOf(view.currentPage()));
    QVERIFY(view.currentPage()->isVisibleTo(&view));
    QVERIFY(!chat);
}

void RouterViewTest::pagesAreBuiltWhereTheyStay()
{
    // Each page is made inside the stack that shows it; a shell's child page inside the shell's
    // frame, which is made first.
    QStringList built;
    RouterConfig config = testing::appLikeRoutes(
        [] { return QStringLiteral("t0k"); },
        [&built](const RouteState &state, QWidget *parent) {
            bool inShell = false;
            // The walk finds "shell" only if the navigator already sits in the frame when the
            // child page is built. If the frame were made after its child, /chat would report
            // shell=0.
            for (const QWidget *at = parent; at; at = at->parentWidget())
                inShell |= at->objectName() == QLatin1String("shell");
            // The flags are formatted as 1 or 0, so a child page built in the shell's stack reads
            // "/chat stack=1 shell=1".
            built << QStringLiteral("%1 stack=%2 shell=%3")
                         .arg(state.pattern)
                         .arg(qobject_cast<QStackedWidget *>(parent) != nullptr)
                         .arg(inShell);
            return labelPage(state, parent);
        },
        [](const RouteState &, QWidget *navigator, QWidget *parent) {
            auto *frame = new QWidget(parent);
            frame->setObjectName(QStringLiteral("shell"));
            auto *layout = new QVBoxLayout(frame);
            layout->addWidget(navigator);
            return frame;
        });
    Router router(config);
    RouterView view(&router);
    const QPointer<QWidget> chat = view.currentPage();
    // /login is outside the shell, so its page goes into the outer stack and covers the whole
    // frame. The push keeps /chat alive beneath it, which the ancestor check below relies on.
    router.push(QStringLiteral("/login"));

    QCOMPARE(built, (QStringList{"/chat stack=1 shell=1", "/login stack=1 shell=0"}));
    QVERIFY(view.isAncestorOf(chat));
    QVERIFY(view.isAncestorOf(view.currentPage()));
}

void RouterViewTest::leavingShellDropsFrame()
{
    Router router(signedInRoutes());
    RouterView view(&router);
    const QPointer<QWidget> frame = view.currentRootPage();

    router.go(QStringLiteral("/login"));
    runDeferredDeletes();
    QVERIFY(!frame);

    router.go(QStringLiteral("/board"));
    // The first frame was destroyed on the way to /login, so coming back to a shell route needs a
    // second one.
    QCOMPARE(m_shellBuilds, 2);
    QCOMPARE(textOf(view.currentPage()), QStringLiteral("/board"));
}

// /board belongs to the shell, so pushing it from /chat lays it on the stack inside the frame. The
// root page stays the same frame throughout, and the pop uncovers the same /chat widget.
void RouterViewTest::pushInsideShellUsesShellStack()
{
    Router router(signedInRoutes());
    RouterView view(&router);
    const QPointer<QWidget> frame = view.currentRootPage();
    const QPointer<QWidget> chat = view.currentPage();

    router.push(QStringLiteral("/board"));

    QCOMPARE(view.currentRootPage(), frame.data());
    QCOMPARE(textOf(view.currentPage()), QStringLiteral("/board"));
    QVERIFY(!chat->isVisibleTo(&view));

    router.pop();
    runDeferredDeletes();
    QCOMPARE(view.currentPage(), chat.data());
    QVERIFY(chat->isVisibleTo(&view));
    QCOMPARE(m_shellBuilds, 1);
}

// replacePages changes what is shown but not the reported location. The former page is deleted and
// not kept underneath, so there is nothing to pop.
void RouterViewTest::replacePagesKeepsLocation()
{
    Router router(signedInRoutes());
    RouterView view(&router);
    router.go(QStringLiteral("/reset-password/MTA/c3"));
    const QPointer<QWidget> reset = view.currentPage();

    router.replacePages(QStringLiteral("/login"));
    runDeferredDeletes();

    QCOMPARE(textOf(view.currentPage()), QStringLiteral("/login"));
    QCOMPARE(router.currentLocation(), QStringLiteral("/reset-password/MTA/c3"));
    QVERIFY(!reset);
    QVERIFY(!router.canPop());
}

void RouterViewTest::errorPage()
{
    Router router(signedInRoutes());
    RouterView view(&router);

    router.go(QStringLiteral("/nowhere"));

    // The part after the prefix is the router's own message, taken from state.error. The location
    // still holds the path that was asked for.
    QCOMPARE(textOf(view.currentPage()), QStringLiteral("Page not found: No route for /nowhere"));
    QCOMPARE(router.currentLocation(), QStringLiteral("/nowhere"));
}

void RouterViewTest::defaultErrorPage()
{
    RouterConfig config = signedInRoutes();
    // An empty builder makes the view fall back to its own error page, a label without the reason.
    // The path used below shows that the /chat route does not match longer paths.
    config.errorBuilder = {};
    Router router(config);
    RouterView view(&router);

    router.go(QStringLiteral("/chat/general"));

    QCOMPARE(textOf(view.currentPage()), QStringLiteral("Page not found"));
}

void RouterViewTest::throwingBuilderShowsErrorPage()
{
    RouterConfig config = signedInRoutes();
    config.routes.append(Route{.path = QStringLiteral("/broken"),
                               .builder = [](const RouteState &, QWidget *) -> QWidget * {
                                   throw std::runtime_error("cannot build");
                               },
                               .redirect = {}});
    Router router(config);
    RouterView view(&router);

    router.go(QStringLiteral("/broken"));

    // The exception's what() text arrives in state.error, so a failed build takes the same way to
    // the error page as an unknown path.
    QCOMPARE(textOf(view.currentPage()), QStringLiteral("Page not found: cannot build"));
}

void RouterViewTest::navigationFromBuilderIsQueued()
{
    // The builder needs the router, but the router is made from the config that holds the builder.
    // The lambda therefore captures this pointer by reference, and it must be set before /bounce
    // is built.
    Router *self = nullptr;
    RouterConfig config = signedInRoutes();
    config.routes.append(Route{.path = QStringLiteral("/bounce"),
                               .builder =
                                   [&self](const RouteState &state, QWidget *parent) {
                                       self->go(QStringLiteral("/login"));
                                       return labelPage(state, parent);
                                   },
                               .redirect = {}});
    Router router(config);
    self = &router;
    RouterView view(&router);
    QStringList seen;
    // Connected after the view is made and before the go, so the list holds just the two locations
    // of this navigation. Their order shows that the go made inside the builder takes effect after
    // /bounce has been announced.
    connect(&router, &Router::locationChanged, this, [&](const QString &at) { seen << at; });

    router.go(QStringLiteral("/bounce"));
    runDeferredDeletes();

    QCOMPARE(seen, (QStringList{"/bounce", "/login"}));
    QCOMPARE(textOf(view.currentPage()), QStringLiteral("/login"));
}

void RouterViewTest::unmountedAfterViewIsDeleted()
{
    Router router(signedInRoutes());
    // On the heap so that it can be deleted while the router lives on. The later go must still
    // change the location without touching the deleted view.
    auto *view = new RouterView(&router);
    QVERIFY(router.isMounted());

    delete view;

    QVERIFY(!router.isMounted());
    router.go(QStringLiteral("/login"));
    QCOMPARE(router.currentLocation(), QStringLiteral("/login"));
}

// The rows cover a child swap within one frame, leaving the shell, and entering it. The last
// starts on a plain label, so there the page itself holds the focus and not a field.
void RouterViewTest::focusInALeavingPageMovesToTheNewPage_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("betweenShellPages") << "/chat"
                                       << "/meet";
    QTest::newRow("outOfTheShell") << "/chat"
                                   << "/login";
    QTest::newRow("intoTheShell") << "/login"
                                  << "/board";
}

// A page change made from inside the page (its field had the focus) leaves the focus in the page
// that shows, not on a control beside the pages.
void RouterViewTest::focusInALeavingPageMovesToTheNewPage()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    RouterConfig config = signedInRoutes();
    // Each page has a field except /meet, /board and /login, which are plain texts.
    const PageBuilder withField = [](const RouteState &state, QWidget *parent) -> QWidget * {
        if (state.location != u"/chat")
            return labelPage(state, parent);
        auto *page = new QWidget(parent);
        auto *layout = new QVBoxLayout(page);
        auto *field = new QLineEdit(page);
        field->setObjectName(QStringLiteral("field"));
        layout->addWidget(field);
        return page;
    };
    config = testing::appLikeRoutes([] { return QStringLiteral("t0k"); },
                                    withField,
                                    [](const RouteState &, QWidget *navigator, QWidget *parent) {
                                        auto *frame = new QWidget(parent);
                                        auto *layout = new QVBoxLayout(frame);
                                        layout->addWidget(navigator);
                                        return frame;
                                    });
    // Without the config's redirect, from and to are not sent elsewhere by it.
    config.redirect = {};
    Router router(std::move(config));
    // Focus needs a real, active window, unlike the other tests, where the view is never shown.
    // The window is declared after the router, so it deletes its child view while the router still
    // exists.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *view = new RouterView(&router, &window);
    layout->addWidget(view);
    // A focusable neighbour. Qt passes the focus to the next widget in the chain when the focused
    // one is hidden, and this button is where it could land by mistake.
    auto *beside = new QPushButton(QStringLiteral("Settings"), &window);
    layout->addWidget(beside);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    router.go(from);
    QWidget *start = view->currentPage();
    if (auto *field = start->findChild<QLineEdit *>())
        field->setFocus();
    else
        start->setFocus();
    QTRY_VERIFY(start->hasFocus() || start->isAncestorOf(QApplication::focusWidget()));

    router.go(to);
    runDeferredDeletes();

    // Into a shell the frame takes it when its page has nothing to focus.
    QWidget *focused = QApplication::focusWidget();
    // The root page and not the current one, so that focus on the shell's frame also passes. With
    // no focus widget at all the check fails, since isAncestorOf is false for null.
    QWidget *page = view->currentRootPage();
    QVERIFY(focused != beside);
    QVERIFY2(focused == page || page->isAncestorOf(focused),
             qPrintable(focused ? focused->metaObject()->className() : QStringLiteral("none")));
}

// Creates a QApplication, which widgets require.
QTEST_MAIN(RouterViewTest)
#include "router_view_test.moc"
