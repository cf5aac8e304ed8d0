/*
 * Checks how RouteResolver turns a location into a RouteMatch. Three entry points are compared:
 * match finds the route and reads its parameters without running redirects, matchPage also demands
 * a page builder, and resolve follows the global and per-route redirects until a location stays
 * put. Failures are reported in the match, through isError and an error text, and not by
 * exceptions. Most tests use the shared application-like table; those about redirect order, loops
 * and limits build small tables of their own, with lambdas that log their calls where order
 * matters.
 */
#include "platform/router/route_resolver.h"

#include "app_like_routes.h"

#include <QTest>

using namespace pelorin::platform;

namespace {

// Converts the string maps of a RouteState into the type of the table columns, so QCOMPARE gets
// the same type on both sides.
QVariantMap toVariantMap(const QMap<QString, QString> &map)
{
    QVariantMap result;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

// For tests that only need a route to count as having a page; the widget itself is never asked
// for. Without any builder, resolve would report an error, as routeWithoutPageGivesError shows.
PageBuilder anyPage()
{
    return [](const RouteState &, QWidget *) -> QWidget * {
        return nullptr;
    };
}

} // namespace

class RouteResolverTest : public QObject
{
    Q_OBJECT

private slots:
    void matching_data();
    void matching();
    void shellChildrenCarryTheirShell();
    void globalRedirect_data();
    void globalRedirect();
    void redirectChainIsRecorded();
    void routeRedirectRunsAfterGlobal();
    void globalRedirectPreemptsRouteRedirect();
    void redirectLoopGivesError();
    void redirectLimit_data();
    void redirectLimit();
    void throwingRedirectGivesError();
    void routeWithoutPageGivesError();
    void matchPageSkipsRedirects();
};

void RouteResolverTest::matching_data()
{
    // An empty pattern column stands for "no route matches"; matching() derives the expected error
    // flag from it.
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QVariantMap>("pathParams");
    QTest::addColumn<QVariantMap>("queryParams");

    QTest::newRow("root") << "/"
                          << "/" << QVariantMap() << QVariantMap();
    QTest::newRow("literal") << "/login"
                             << "/login" << QVariantMap() << QVariantMap();
    // The empty location is matched as "/", yet the state keeps the empty string as its location.
    QTest::newRow("emptyLocationIsRoot") << ""
                                         << "/" << QVariantMap() << QVariantMap();
    QTest::newRow("twoParams") << "/reset-password/MTA/c3-x9"
                               << "/reset-password/:uid/:token"
                               << QVariantMap{{"uid", "MTA"}, {"token", "c3-x9"}} << QVariantMap();
    // Decoding has to come after splitting into segments. "/join/a%20b%2Fc" has two segments and
    // matches; decoded first, the %2F would become a slash and make three.
    QTest::newRow("paramPercentDecoded")
        << "/join/a%20b%2Fc"
        << "/join/:meetingId" << QVariantMap{{"meetingId", "a b/c"}} << QVariantMap();
    // The two escapes %C3%A9 are the UTF-8 bytes of a single character, so they must be decoded
    // together.
    QTest::newRow("paramUtf8") << "/join/caf%C3%A9"
                               << "/join/:meetingId"
                               << QVariantMap{{"meetingId", QString::fromUtf8("café")}}
                               << QVariantMap();
    // In a path a plus sign is an ordinary character. The queryDecoded row below expects the
    // opposite for queries, where it becomes a space.
    QTest::newRow("paramKeepsPlus")
        << "/join/a+b"
        << "/join/:meetingId" << QVariantMap{{"meetingId", "a+b"}} << QVariantMap();
    QTest::newRow("query") << "/join/42?password=s3cret"
                           << "/join/:meetingId" << QVariantMap{{"meetingId", "42"}}
                           << QVariantMap{{"password", "s3cret"}};
    // The query is split at "&" and "=" before decoding, so the encoded %26 and %3D stay part of
    // the value: "a%26b+c%3D" gives "a&b c=".
    QTest::newRow("queryDecoded") << "/join/42?password=a%26b+c%3D"
                                  << "/join/:meetingId" << QVariantMap{{"meetingId", "42"}}
                                  << QVariantMap{{"password", "a&b c="}};
    // A key without "=" and a key with nothing after it both yield an empty value, but they are
    // present in the map.
    QTest::newRow("queryWithoutValue") << "/join/42?password&x="
                                       << "/join/:meetingId" << QVariantMap{{"meetingId", "42"}}
                                       << QVariantMap{{"password", ""}, {"x", ""}};
    QTest::newRow("queryLastWins") << "/login?a=1&a=2"
                                   << "/login" << QVariantMap() << QVariantMap{{"a", "2"}};
    // "=1" has no key and the gap between the two ampersands is an empty pair; both are dropped
    // and only b remains.
    QTest::newRow("queryEmptyKeySkipped") << "/login?=1&&b=2"
                                          << "/login" << QVariantMap() << QVariantMap{{"b", "2"}};
    QTest::newRow("fragmentIgnored") << "/login?a=1#top"
                                     << "/login" << QVariantMap() << QVariantMap{{"a", "1"}};
    QTest::newRow("shellChild") << "/meet"
                                << "/meet" << QVariantMap() << QVariantMap();
    // The trailing slash is significant: it is not trimmed, so "/login/" is a different location
    // from "/login" and matches nothing.
    QTest::newRow("trailingSlash") << "/login/"
                                   << "" << QVariantMap() << QVariantMap();
    QTest::newRow("trailingSlashAfterParam") << "/join/42/"
                                             << "" << QVariantMap() << QVariantMap();
    QTest::newRow("missingParam") << "/reset-password/MTA"
                                  << "" << QVariantMap() << QVariantMap();
    // A parameter needs at least one character. The segment count fits the pattern here, and only
    // the empty uid prevents the match.
    QTest::newRow("emptyParam") << "/reset-password//tok"
                                << "" << QVariantMap() << QVariantMap();
    QTest::newRow("extraSegment") << "/chat/general"
                                  << "" << QVariantMap() << QVariantMap();
    // Segments are compared whole, so "/chat" does not match "/chatroom".
    QTest::newRow("prefixOnly") << "/chatroom"
                                << "" << QVariantMap() << QVariantMap();
    QTest::newRow("caseSensitive") << "/Login"
                                   << "" << QVariantMap() << QVariantMap();
    QTest::newRow("relative") << "login"
                              << "" << QVariantMap() << QVariantMap();
    QTest::newRow("doubleSlash") << "//login"
                                 << "" << QVariantMap() << QVariantMap();
    // The query is parsed even when no route fits, so an error state still carries it.
    QTest::newRow("unmatchedKeepsQuery") << "/nowhere?x=1"
                                         << "" << QVariantMap() << QVariantMap{{"x", "1"}};
}

void RouteResolverTest::matching()
{
    QFETCH(QString, location);
    QFETCH(QString, pattern);
    QFETCH(QVariantMap, pathParams);
    QFETCH(QVariantMap, queryParams);

    // The token is empty, yet "/meet" and "/" match themselves: match() does not run redirects,
    // otherwise those rows would end at "/login".
    const RouteResolver resolver(testing::appLikeRoutes([] { return QString(); }));
    const RouteMatch match = resolver.match(location);

    QCOMPARE(match.isError(), pattern.isEmpty());
    QCOMPARE(match.state.pattern, pattern);
    // The location is kept exactly as given, with query, fragment and percent escapes; only the
    // parameter maps hold decoded text.
    QCOMPARE(match.state.location, location);
    QCOMPARE(toVariantMap(match.state.pathParams), pathParams);
    QCOMPARE(toVariantMap(match.state.queryParams), queryParams);
    // The route index is looked up only for a successful match; a failed one must carry an error
    // text instead.
    if (match.isError())
        QVERIFY(!match.state.error.isEmpty());
    else
        QCOMPARE(resolver.route(match.routeIndex)->path, pattern);
}

void RouteResolverTest::shellChildrenCarryTheirShell()
{
    const RouteResolver resolver(testing::appLikeRoutes([] { return QString(); }));

    const RouteMatch chat = resolver.match(QStringLiteral("/chat"));
    const RouteMatch board = resolver.match(QStringLiteral("/board"));
    const RouteMatch login = resolver.match(QStringLiteral("/login"));

    // Both module pages refer to the same shell, the first and only one in the table, which is how
    // a router can tell that they share it.
    QCOMPARE(chat.shellIndex, 0);
    QCOMPARE(board.shellIndex, 0);
    QVERIFY(resolver.shell(chat.shellIndex));
    // An index of -1 marks a route outside any shell, and asking the resolver for that shell gives
    // null.
    QCOMPARE(login.shellIndex, -1);
    QVERIFY(!resolver.shell(login.shellIndex));
}

void RouteResolverTest::globalRedirect_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("isError");

    // Without a token the global redirect already sends "/" to "/login". With one, it stays silent
    // and the root route's own redirect leads to "/chat", as the next row expects.
    QTest::newRow("rootWithoutToken") << ""
                                      << "/"
                                      << "/login" << false;
    QTest::newRow("rootWithToken") << "t0k"
                                   << "/"
                                   << "/chat" << false;
    QTest::newRow("moduleWithoutToken") << ""
                                        << "/chat"
                                        << "/login" << false;
    QTest::newRow("moduleWithToken") << "t0k"
                                     << "/meet"
                                     << "/meet" << false;
    QTest::newRow("questionnaireWithoutToken") << ""
                                               << "/questionnaire"
                                               << "/login" << false;
    QTest::newRow("bookingWithoutToken") << ""
                                         << "/book/7"
                                         << "/login" << false;
    // The public list holds bare paths, so the query makes this location miss it; the redirect
    // goes to plain "/login" and the next parameter is gone.
    QTest::newRow("loginWithQueryWithoutToken") << ""
                                                << "/login?next=%2Fchat"
                                                << "/login" << false;
    QTest::newRow("loginWithToken") << "t0k"
                                    << "/login"
                                    << "/login" << false;
    QTest::newRow("signupWithoutToken") << ""
                                        << "/signup"
                                        << "/signup" << false;
    QTest::newRow("splashWithoutToken") << ""
                                        << "/splash"
                                        << "/splash" << false;
    QTest::newRow("resetPasswordWithoutToken") << ""
                                               << "/reset-password/MTA/c3"
                                               << "/reset-password/MTA/c3" << false;
    QTest::newRow("joinWithPasswordWithoutToken") << ""
                                                  << "/join/42?password=p"
                                                  << "/join/42?password=p" << false;
    // The global redirect runs even when no route matches, so a signed-out user lands on the login
    // page. With a token, the next row gets the error for the same location.
    QTest::newRow("unmatchedWithoutToken") << ""
                                           << "/nowhere"
                                           << "/login" << false;
    QTest::newRow("unmatchedWithToken") << "t0k"
                                        << "/nowhere"
                                        << "/nowhere" << true;
    // "/join" begins with a public prefix and is not redirected, but the pattern needs a second
    // segment. The result is an error at its own location, not the login page.
    QTest::newRow("publicPrefixUnmatched") << ""
                                           << "/join"
                                           << "/join" << true;
    QTest::newRow("publicPrefixTooLong") << ""
                                         << "/join/42/extra"
                                         << "/join/42/extra" << true;
}

void RouteResolverTest::globalRedirect()
{
    QFETCH(QString, token);
    QFETCH(QString, location);
    QFETCH(QString, expected);
    QFETCH(bool, isError);

    const RouteResolver resolver(testing::appLikeRoutes([token] { return token; }));
    const RouteMatch match = resolver.resolve(location);

    QCOMPARE(match.state.location, expected);
    QCOMPARE(match.isError(), isError);
}

void RouteResolverTest::redirectChainIsRecorded()
{
    const RouteResolver signedOut(testing::appLikeRoutes([] { return QString(); }));
    const RouteResolver signedIn(testing::appLikeRoutes([] { return QStringLiteral("t0k"); }));

    // The list holds the locations that were left behind, in order, and not the final one: going
    // from "/chat" to "/login" records just "/chat".
    QCOMPARE(signedOut.resolve(QStringLiteral("/chat")).redirected, QStringList{"/chat"});
    QCOMPARE(signedIn.resolve(QStringLiteral("/")).redirected, QStringList{"/"});
    // Nothing was redirected here, so the list is empty and does not name "/meet".
    QCOMPARE(signedIn.resolve(QStringLiteral("/meet")).redirected, QStringList());
}

void RouteResolverTest::routeRedirectRunsAfterGlobal()
{
    // Both redirects append to this list by reference, so it shows the order in which they were
    // called. It is declared before the resolver and outlives it.
    QStringList calls;
    RouterConfig config;
    config.routes = {
        Route{.path = "/a",
              .builder = anyPage(),
              .redirect =
                  [&calls](const RouteState &state) {
                      calls << "route " + state.location;
                      return QStringLiteral("/b?from=a");
                  }},
        Route{.path = "/b", .builder = anyPage(), .redirect = {}},
    };
    config.redirect = [&calls](const RouteState &state) {
        calls << "global " + state.location;
        return QString();
    };
    const RouteResolver resolver(config);

    const RouteMatch match = resolver.resolve(QStringLiteral("/a"));

    // At each location the global redirect goes first and the route's own follows only if the
    // global one returned nothing. After the hop the round starts again, and the global redirect
    // sees the new location with its query. "/b" has no redirect, so nothing more is logged.
    QCOMPARE(calls, (QStringList{"global /a", "route /a", "global /b?from=a"}));
    QCOMPARE(match.state.pattern, QStringLiteral("/b"));
    // The query that the redirect put into its target is parsed like one given by a caller.
    QCOMPARE(match.state.queryParams.value("from"), QStringLiteral("a"));
}

void RouteResolverTest::globalRedirectPreemptsRouteRedirect()
{
    QStringList calls;
    RouterConfig config;
    config.routes = {
        Route{.path = "/a",
              .builder = anyPage(),
              .redirect =
                  [&calls](const RouteState &) {
                      calls << "route /a";
                      return QStringLiteral("/c");
                  }},
        Route{.path = "/b", .builder = anyPage(), .redirect = {}},
    };
    config.redirect = [&calls](const RouteState &state) {
        calls << "global " + state.location;
        // Redirects only from "/a"; returning "/b" for "/b" as well would send the location to
        // itself.
        return state.location == "/a" ? QStringLiteral("/b") : QString();
    };
    const RouteResolver resolver(config);

    QCOMPARE(resolver.resolve(QStringLiteral("/a")).state.location, QStringLiteral("/b"));
    // "route /a" must be missing: once the global redirect has moved on, the redirect of the route
    // left behind may not run, and its target "/c" is never used.
    QCOMPARE(calls, (QStringList{"global /a", "global /b"}));
}

void RouteResolverTest::redirectLoopGivesError()
{
    RouterConfig config;
    config.routes = {
        Route{.path = "/a",
              .builder = anyPage(),
              .redirect =
                  [](const RouteState &) {
                      return QStringLiteral("/b");
                  }},
        Route{.path = "/b",
              .builder = anyPage(),
              .redirect =
                  [](const RouteState &) {
                      return QStringLiteral("/a");
                  }},
    };
    // Set far above the loop's length of two, so the error has to come from recognising a repeated
    // location and not from the limit.
    config.redirectLimit = 100;
    const RouteResolver resolver(config);

    const RouteMatch match = resolver.resolve(QStringLiteral("/a"));

    QVERIFY(match.isError());
    // The error is reported at the location first asked for, not at the one where the loop was
    // noticed.
    QCOMPARE(match.state.location, QStringLiteral("/a"));
    QVERIFY(match.state.error.contains(QStringLiteral("loop")));
    // Each location appears once: "/a" leads to "/b", and the way back to "/a" is recognised as a
    // repeat.
    QCOMPARE(match.redirected, (QStringList{"/a", "/b"}));
}

void RouteResolverTest::redirectLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("isError");

    // "/count/0" needs three redirects to reach "/count/3".
    QTest::newRow("limitAboveChain") << 5 << false;
    // The limit is inclusive. The chain 0 to 1, 1 to 2, 2 to 3 uses three redirects, which a limit
    // of 3 allows and a limit of 2 does not.
    QTest::newRow("limitEqualsChain") << 3 << false;
    QTest::newRow("limitBelowChain") << 2 << true;
}

void RouteResolverTest::redirectLimit()
{
    QFETCH(int, limit);
    QFETCH(bool, isError);

    RouterConfig config;
    config.routes = {
        Route{.path = "/count/:n", .builder = anyPage(), .redirect = [](const RouteState &state) {
                  const int n = state.pathParams.value("n").toInt();
                  // Counts up one step per redirect: "/count/0" gives "/count/1" and so on, until
                  // 3 returns the empty string and the chain ends. The locations all differ, so
                  // loop detection cannot interfere with the limit.
                  return n < 3 ? QStringLiteral("/count/%1").arg(n + 1) : QString();
              }}};
    config.redirectLimit = limit;
    const RouteResolver resolver(config);

    const RouteMatch match = resolver.resolve(QStringLiteral("/count/0"));

    QCOMPARE(match.isError(), isError);
    if (isError) {
        // As with a loop, the error stays at the starting location although the chain had already
        // moved on to later ones.
        QCOMPARE(match.state.location, QStringLiteral("/count/0"));
        QVERIFY(match.state.error.startsWith(QStringLiteral("Too many redirects")));
    } else {
        QCOMPARE(match.state.location, QStringLiteral("/count/3"));
    }
}

void RouteResolverTest::throwingRedirectGivesError()
{
    RouterConfig config;
    config.routes = {Route{.path = "/a", .builder = anyPage(), .redirect = {}}};
    config.redirect = [](const RouteState &) -> QString {
        // An exception from a redirect must not leave resolve; the text of what() is expected
        // after the "Redirect failed: " prefix.
        throw std::runtime_error("boom");
    };
    const RouteResolver resolver(config);

    const RouteMatch match = resolver.resolve(QStringLiteral("/a"));

    QVERIFY(match.isError());
    QCOMPARE(match.state.error, QStringLiteral("Redirect failed: boom"));
}

void RouteResolverTest::routeWithoutPageGivesError()
{
    RouterConfig config;
    // This redirect declines to move on, which leaves "/" as the final location with no page to
    // show.
    config.routes = {Route{.path = "/", .builder = {}, .redirect = [](const RouteState &) {
                               return QString();
                           }}};
    const RouteResolver resolver(config);

    QVERIFY(resolver.resolve(QStringLiteral("/")).isError());
    QVERIFY(resolver.matchPage(QStringLiteral("/")).isError());
    // match only looks for a pattern and does not care about the builder, so the same location is
    // fine here. The root of the shared table relies on this, since it has a redirect but no page.
    QVERIFY(!resolver.match(QStringLiteral("/")).isError());
}

void RouteResolverTest::matchPageSkipsRedirects()
{
    const RouteResolver resolver(testing::appLikeRoutes([] { return QString(); }));

    // Signed out, resolve would turn "/chat" into "/login"; matchPage takes the location as it is
    // and records no redirects.
    const RouteMatch match = resolver.matchPage(QStringLiteral("/chat"));

    QVERIFY(!match.isError());
    QCOMPARE(match.state.location, QStringLiteral("/chat"));
    QVERIFY(match.redirected.isEmpty());
}

QTEST_GUILESS_MAIN(RouteResolverTest)
#include "route_resolver_test.moc"
