/*
 * Checks the Router's navigation state: its stack of entries, the current location and the signals
 * that announce changes. An entry holds a plain page or a shell with its own stack of pages, so a
 * push can grow either the outer list or the pages inside a shell. Ids of entries and pages reveal
 * what was kept and what was rebuilt. No test attaches a view; they read entries() and count
 * signals with QSignalSpy, which is created after the setup steps so that it sees only the
 * navigation under test.
 */
#include "platform/router/router.h"

#include "app_like_routes.h"

#include <QSignalSpy>
#include <QTest>

using namespace pelorin::platform;

namespace {

// Stands in for the store's change signal that the program connects to refresh().
class Notifier : public QObject
{
    Q_OBJECT

signals:
    void changed(const QString &key);
};

} // namespace

class RouterTest : public QObject
{
    Q_OBJECT

private slots:
    void initialLocationIsResolved();
    void goReplacesPages();
    void pushLaysPageAndPopReturns();
    void pushInsideShellStaysOnShellStack();
    void pushOfShellRouteOverPlainPageAddsShell();
    void goBetweenShellRoutesKeepsShell();
    void goToShownLocationKeepsPage();
    void replacePagesKeepsLocation();
    void refreshOnNotification_data();
    void refreshOnNotification();
    void refreshKeepsPushedPages();
    void navigationInsideRedirectIsQueued();
    void navigationFromLocationHandlerIsQueued();
    void notMountedWithoutView();

private:
    // Read by the redirect in refreshOnNotification each time it runs, so changing it signs the
    // user in or out under a live router.
    QString m_token;
};

void RouterTest::initialLocationIsResolved()
{
    Router signedOut(testing::appLikeRoutes([] { return QString(); }));
    Router signedIn(testing::appLikeRoutes([] { return QStringLiteral("t0k"); }));

    // The constructor alone must settle the location, redirects included; nothing navigates before
    // these checks.
    QCOMPARE(signedOut.currentLocation(), QStringLiteral("/login"));
    QCOMPARE(signedIn.currentLocation(), QStringLiteral("/chat"));
    QCOMPARE(signedIn.entries().size(), 1);
    QCOMPARE(signedIn.entries().first().shellIndex, 0);
}

void RouterTest::goReplacesPages()
{
    Router router(testing::appLikeRoutes([] { return QStringLiteral("t0k"); }));
    // Puts a plain page over the shell, so that go has two entries to replace. The spy is created
    // afterwards and does not count this push.
    router.push(QStringLiteral("/join/42"));
    QSignalSpy locations(&router, &Router::locationChanged);

    router.go(QStringLiteral("/reset-password/MTA/c3"));

    QCOMPARE(router.currentLocation(), QStringLiteral("/reset-password/MTA/c3"));
    QCOMPARE(router.entries().size(), 1);
    QCOMPARE(router.currentState().pathParams.value("token"), QStringLiteral("c3"));
    QCOMPARE(router.currentState().pattern, QStringLiteral("/reset-password/:uid/:token"));
    // Replacing the whole stack is announced once, not once per removed entry.
    QCOMPARE(locations.size(), 1);
    QCOMPARE(locations.first().first().toString(), QStringLiteral("/reset-password/MTA/c3"));
    QVERIFY(!router.canPop());
}

void RouterTest::pushLaysPageAndPopReturns()
{
    Router router(testing::appLikeRoutes([] { return QString(); }));
    QSignalSpy locations(&router, &Router::locationChanged);

    router.push(QStringLiteral("/forgot-password"));
    QCOMPARE(router.entries().size(), 2);
    QCOMPARE(router.currentLocation(), QStringLiteral("/forgot-password"));
    QVERIFY(router.canPop());

    router.pop();
    QCOMPARE(router.entries().size(), 1);
    QCOMPARE(router.currentLocation(), QStringLiteral("/login"));
    QVERIFY(!router.canPop());

    // The last page cannot be popped. The call changes nothing and emits nothing, so the spy still
    // holds two signals: one from the push and one from the first pop.
    router.pop();
    QCOMPARE(router.entries().size(), 1);
    QCOMPARE(locations.size(), 2);
}

void RouterTest::pushInsideShellStaysOnShellStack()
{
    Router router(testing::appLikeRoutes([] { return QStringLiteral("t0k"); }));
    // The initial entry is the shell around "/chat"; its id must survive the push, or the shell
    // would have been rebuilt.
    const int shellId = router.entries().first().id;

    router.push(QStringLiteral("/meet"));

    QCOMPARE(router.entries().size(), 1);
    QCOMPARE(router.entries().first().id, shellId);
    // "/meet" belongs to the same shell as "/chat", so it is stacked inside the existing entry and
    // the number of entries stays 1.
    QCOMPARE(router.entries().first().pages.size(), 2);
    QCOMPARE(router.currentLocation(), QStringLiteral("/meet"));

    router.pop();
    QCOMPARE(router.entries().first().pages.size(), 1);
    QCOMPARE(router.currentLocation(), QStringLiteral("/chat"));
}

void RouterTest::pushOfShellRouteOverPlainPageAddsShell()
{
    Router router(testing::appLikeRoutes([] { return QStringLiteral("t0k"); }));
    // With a token "/login" is not redirected, so this leaves a plain page, not a shell, on top.
    router.go(QStringLiteral("/login"));

    router.push(QStringLiteral("/board"));

    // There is no shell on top to join, so "/board" brings its own as a second entry.
    QCOMPARE(router.entries().size(), 2);
    QCOMPARE(router.entries().last().shellIndex, 0);
}

void RouterTest::goBetweenShellRoutesKeepsShell()
{
    Router router(testing::appLikeRoutes([] { return QStringLiteral("t0k"); }));
    // A copy, because the router's entry changes with the next navigation.
    const RouterEntry before = router.entries().first();

    router.go(QStringLiteral("/board"));

    const RouterEntry after = router.entries().first();
    QCOMPARE(after.id, before.id);
    QCOMPARE(after.pages.size(), 1);
    // Only the shell is reused: the page inside it is replaced, so it gets a new id while the
    // entry keeps its own.
    QVERIFY(after.pages.first().id != before.pages.first().id);
    QCOMPARE(after.pages.first().match.state.pattern, QStringLiteral("/board"));

    router.go(QStringLiteral("/login"));
    // Leaving the shell's routes ends the reuse, and the plain page comes with a new entry id.
    QVERIFY(router.entries().first().id != before.id);
}

void RouterTest::goToShownLocationKeepsPage()
{
    Router router(testing::appLikeRoutes([] { return QString(); }));
    const RouterEntry before = router.entries().first();
    QSignalSpy locations(&router, &Router::locationChanged);

    router.go(QStringLiteral("/login"));

    QCOMPARE(router.entries().first().id, before.id);
    // Going to the location already shown must keep the page itself, not build an equal one, and
    // must stay silent.
    QCOMPARE(router.entries().first().pages.first().id, before.pages.first().id);
    QCOMPARE(locations.size(), 0);
}

void RouterTest::replacePagesKeepsLocation()
{
    Router router(testing::appLikeRoutes([] { return QString(); }));
    router.go(QStringLiteral("/reset-password/MTA/c3"));
    QSignalSpy locations(&router, &Router::locationChanged);
    QSignalSpy pages(&router, &Router::pagesChanged);

    router.replacePages(QStringLiteral("/login"));

    // The shown page and the location part ways here: the location still names the reset page
    // while the pages come from "/login". Hence one pagesChanged and no locationChanged.
    QCOMPARE(router.currentLocation(), QStringLiteral("/reset-password/MTA/c3"));
    QCOMPARE(router.entries().size(), 1);
    QCOMPARE(router.entries().first().pages.first().match.state.pattern, QStringLiteral("/login"));
    QCOMPARE(locations.size(), 0);
    QCOMPARE(pages.size(), 1);

    // The location still decides a refresh: the reset page's location is public.
    router.refresh();
    // Signed out, "/reset-password/MTA/c3" is not redirected, and the refresh leaves the login
    // page in place instead of bringing the reset page back.
    QCOMPARE(router.entries().first().pages.first().match.state.pattern, QStringLiteral("/login"));
}

void RouterTest::refreshOnNotification_data()
{
    QTest::addColumn<QString>("tokenBefore");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("tokenAfter");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tokenDeletedOnModulePage") << "t0k"
                                              << "/board"
                                              << ""
                                              << "/login";
    QTest::newRow("tokenDeletedOnQuestionnaire") << "t0k"
                                                 << "/questionnaire"
                                                 << ""
                                                 << "/login";
    // The join page is public, so losing the token does not move the user, and the query has to
    // survive the refresh.
    QTest::newRow("tokenDeletedOnJoinPage") << "t0k"
                                            << "/join/42?password=p"
                                            << ""
                                            << "/join/42?password=p";
    QTest::newRow("tokenDeletedOnResetPage") << "t0k"
                                             << "/reset-password/MTA/c3"
                                             << ""
                                             << "/reset-password/MTA/c3";
    // A refresh after signing in does not leave "/login", because the table has no rule that leads
    // away from it.
    QTest::newRow("tokenStoredOnLogin") << ""
                                        << "/login"
                                        << "t0k"
                                        << "/login";
    // With a token "/nowhere" is shown as an error at its own location. The refresh runs the
    // redirects again, so the error page also gives way to the login page.
    QTest::newRow("tokenDeletedOnUnmatched") << "t0k"
                                             << "/nowhere"
                                             << ""
                                             << "/login";
}

void RouterTest::refreshOnNotification()
{
    QFETCH(QString, tokenBefore);
    QFETCH(QString, location);
    QFETCH(QString, tokenAfter);
    QFETCH(QString, expected);

    m_token = tokenBefore;
    // The lambda reads m_token at each call and keeps no copy, so the later assignment takes
    // effect without a new router.
    Router router(testing::appLikeRoutes([this] { return m_token; }));
    Notifier store;
    router.refreshOn(&store, &Notifier::changed);
    router.go(location);
    QCOMPARE(router.currentLocation(), location);

    m_token = tokenAfter;
    // Changing the token alone does nothing; the router looks at it again only when the signal
    // arrives.
    QCOMPARE(router.currentLocation(), location);
    emit store.changed(QStringLiteral("token"));

    QCOMPARE(router.currentLocation(), expected);
}

void RouterTest::refreshKeepsPushedPages()
{
    Router router(testing::appLikeRoutes([] { return QStringLiteral("t0k"); }));
    // "/meet" is stacked inside the shell, while "/join/42" lies over it as an entry of its own,
    // which gives the two entries checked below.
    router.push(QStringLiteral("/meet"));
    router.push(QStringLiteral("/join/42"));
    QSignalSpy pages(&router, &Router::pagesChanged);

    router.refresh();

    // Nothing about the token changed, so the refresh must end without a signal and without
    // collapsing the stack to the current location.
    QCOMPARE(pages.size(), 0);
    QCOMPARE(router.entries().size(), 2);
    QCOMPARE(router.currentLocation(), QStringLiteral("/join/42"));
}

void RouterTest::navigationInsideRedirectIsQueued()
{
    Router *self = nullptr;
    RouterConfig config;
    config.routes = {
        Route{.path = "/a",
              .builder = [](const RouteState &, QWidget *) -> QWidget * { return nullptr; },
              .redirect =
                  [&self](const RouteState &) {
                      // Calls back into the router while it is still resolving "/a". The target
                      // "/b" has no redirect, so this happens once and does not feed itself.
                      if (self)
                          self->push(QStringLiteral("/b"));
                      return QString();
                  }},
        Route{.path = "/b",
              .builder = [](const RouteState &, QWidget *) -> QWidget * { return nullptr; },
              .redirect = {}},
    };
    // Starting at "/b" keeps the redirect of "/a" out of the constructor, when self is still null.
    config.initialLocation = QStringLiteral("/b");
    Router router(config);
    self = &router;
    QSignalSpy locations(&router, &Router::locationChanged);

    router.go(QStringLiteral("/a"));

    // The push waited for "/a" to be shown, so it lies over it.
    QCOMPARE(router.entries().size(), 2);
    QCOMPARE(router.entries().first().pages.first().location, QStringLiteral("/a"));
    QCOMPARE(router.currentLocation(), QStringLiteral("/b"));
    // One change for "/a" and one for "/b": the queued push is a navigation in its own right and
    // is not merged into the first.
    QCOMPARE(locations.size(), 2);
}

void RouterTest::navigationFromLocationHandlerIsQueued()
{
    Router router(testing::appLikeRoutes([] { return QString(); }));
    QStringList seen;
    connect(&router, &Router::locationChanged, &router, [&](const QString &location) {
        seen << location;
        // Reacts to one location only, so the signal for "/forgot-password" does not start another
        // navigation.
        if (location == "/signup")
            router.go(QStringLiteral("/forgot-password"));
    });

    router.go(QStringLiteral("/signup"));

    QCOMPARE(seen, (QStringList{"/signup", "/forgot-password"}));
    // The queued navigation has already run by the time the outer go returns, so the check needs
    // no event loop.
    QCOMPARE(router.currentLocation(), QStringLiteral("/forgot-password"));
}

void RouterTest::notMountedWithoutView()
{
    Router router(testing::appLikeRoutes([] { return QString(); }));

    // Constructing and navigating a router does not create a view, which is why these tests can
    // run under QTEST_GUILESS_MAIN without a GUI application.
    QVERIFY(!router.isMounted());
    QVERIFY(!router.view());
}

QTEST_GUILESS_MAIN(RouterTest)
#include "router_test.moc"
