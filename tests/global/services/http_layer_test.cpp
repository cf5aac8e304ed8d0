/*
 * Checks how the request headers are built from the stored token and workspace id, what a refused
 * token does to the stores and the router, and how late or broken replies reach the caller. Each
 * test sets up its own TestEnvironment, fills its stores and routes, and only then sends a request
 * through a client. The shared client signs the user out on 401 and 403, while the plain one
 * leaves the stores alone. A reply with an error status is still returned as a reply; timeouts and
 * lost connections come as HttpException.
 */
#include "global/services/auth_headers.h"
#include "global/services/auth_interceptor.h"
#include "global/services/http_client.h"
#include "global/services/http_exception.h"
#include "global/services/platform_providers.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "platform/boxes/box.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace pelorin;
using global::HttpClient;
using global::HttpHeaders;
using global::HttpReply;
namespace SettingsKeys = global::SettingsKeys;
using testing::Reply;
using testing::TestEnvironment;

namespace {

// Takes everything by value, so the coroutine's own frame keeps the client, the address and the
// headers alive until the reply is there, even if the caller's copies are temporaries.
QCoro::Task<HttpReply> getVia(std::shared_ptr<HttpClient> client, QUrl url, HttpHeaders headers)
{
    co_return co_await client->get(url, headers);
}

// Puts a value under the keys a sign-out removes and under those it keeps, so that a later
// contains() tells the two apart. The token is not set here: it lives in the auth box, and
// storeToken() supplies it.
void fillSettings(platform::Box &settings)
{
    const QStringList keys = {SettingsKeys::currentWorkspaceId,
                              SettingsKeys::selectedBoardId,
                              SettingsKeys::userEmail,
                              SettingsKeys::userId,
                              SettingsKeys::userName,
                              SettingsKeys::userAvatar};
    for (const QString &key : keys)
        settings.put(key, QStringLiteral("x"));
    settings.put(SettingsKeys::userData, QJsonObject{{QStringLiteral("id"), 1}});
    settings.put(SettingsKeys::selectedTab, 2);
    // A stored false still counts as present, as the checks ask contains() and not for the value.
    settings.put(SettingsKeys::isCollapsed, false);
}

} // namespace

class HttpLayerTest : public QObject
{
    Q_OBJECT

private slots:
    void headersInOrderWithEmptyCorvale()
    {
        TestEnvironment env;
        env.storeToken(QStringLiteral("tok"));
        const HttpHeaders headers = testing::waitForTask(global::getAuthHeaders(*env.container));
        // The comparison covers order as well as content, so a reordering fails here. With no
        // workspace id stored, the third header is still there, with an empty value.
        const HttpHeaders expected = {{"Authorization", "Token tok"},
                                      {"Content-Type", "application/json"},
                                      {"x-corvale-id", ""}};
        QCOMPARE(headers, expected);

        // The headers are built a second time after the id is stored, and the new id must show:
        // the workspace id is read on each call, not remembered from the first.
        env.settings().put(SettingsKeys::currentWorkspaceId, QStringLiteral("c9"));
        QCOMPARE(testing::waitForTask(global::getAuthHeaders(*env.container)).at(2).second,
                 QStringLiteral("c9"));
    }

    void corvaleHeaderReachesTheWire_data()
    {
        QTest::addColumn<QString>("storedId");
        QTest::addColumn<QByteArray>("sent");
        // A null string means that nothing is stored at all. The test decides by isNull(), so an
        // empty but not null string would be stored.
        QTest::newRow("noCorvaleStored") << QString() << QByteArray();
        QTest::newRow("corvaleStored") << QStringLiteral("c9") << QByteArray("c9");
    }

    void corvaleHeaderReachesTheWire()
    {
        QFETCH(QString, storedId);
        QFETCH(QByteArray, sent);
        TestEnvironment env;
        env.storeToken(QStringLiteral("tok"));
        if (!storedId.isNull())
            env.settings().put(SettingsKeys::currentWorkspaceId, storedId);
        env.backend.on(
            QStringLiteral("GET"), QStringLiteral("/thing/"), Reply::json(200, QJsonObject{}));
        auto client = env.container->read(global::httpClientProvider);
        const HttpHeaders headers = testing::waitForTask(global::getAuthHeaders(*env.container));
        testing::waitForTask(getVia(
            client, global::apiUrl(env.backend.baseUrl(), QStringLiteral("/thing/")), headers));
        const testing::RecordedRequest request = env.backend.lastRequest();
        // Presence is checked apart from the value, because the header has to go out even when it
        // is empty; the row without an id would otherwise prove little.
        QVERIFY(request.hasHeader("x-corvale-id"));
        QCOMPARE(request.header("x-corvale-id"), sent);
    }

    // Five header builds and a call to env.key() must together cost one read of the credential
    // store. A key fetched anew for each use would push the count up with every pass of the loop.
    void storeKeyReadOncePerRun()
    {
        TestEnvironment env;
        env.storeToken(QStringLiteral("tok"));
        for (int i = 0; i < 5; ++i)
            testing::waitForTask(global::getAuthHeaders(*env.container));
        env.key();
        QCOMPARE(env.credentials.readCount(), 1);
    }

    // The missing token is reported by getAuthHeaders() itself, so the failure comes before
    // anything is sent, and the backend's record stays empty.
    void headersWithoutTokenFail()
    {
        TestEnvironment env;
        try {
            testing::waitForTask(global::getAuthHeaders(*env.container));
            QFAIL("no failure");
        } catch (const global::AppException &error) {
            QCOMPARE(error.message(), QStringLiteral("Token not found"));
        }
        QVERIFY(env.backend.requests().isEmpty());
    }

    // A token stored as an empty string gives "Token " with nothing after the space, not the
    // "Token not found" failure: the code has to ask whether a token exists, not whether it has
    // any characters.
    void emptyStoredTokenIsNotAbsent()
    {
        TestEnvironment env;
        env.storeToken(QString());
        QCOMPARE(testing::waitForTask(global::getAuthHeaders(*env.container)).at(0).second,
                 QStringLiteral("Token "));
    }

    void refusedTokenOnSharedClientSignsOut_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("signsOut");
        QTest::newRow("unauthorized") << 401 << true;
        QTest::newRow("forbidden") << 403 << true;
        // A client error that says nothing about the token, so a check for any status from 400 up
        // would wrongly sign out here.
        QTest::newRow("notFound") << 404 << false;
        QTest::newRow("ok") << 200 << false;
    }

    // Follows a refusal through the whole chain: the shared client gets the status, the token
    // leaves the auth box, the box's change makes the router look at its redirect again, and the
    // page becomes "/login". For the other statuses each of these must stay as it was.
    void refusedTokenOnSharedClientSignsOut()
    {
        QFETCH(int, status);
        QFETCH(bool, signsOut);
        TestEnvironment env;
        env.storeToken(QStringLiteral("tok"));
        fillSettings(env.settings());
        env.backend.on(QStringLiteral("GET"),
                       QStringLiteral("/thing/"),
                       Reply::json(status, QJsonObject{{QStringLiteral("detail"), 1}}));

        platform::RouterConfig config;
        auto page = [](const platform::RouteState &, QWidget *parent) {
            return new QWidget(parent);
        };
        config.routes = {platform::Route{QStringLiteral("/login"), page, {}},
                         platform::Route{QStringLiteral("/chat"), page, {}}};
        config.initialLocation = QStringLiteral("/chat");
        // As the program's redirect: without a token every page leads to "/login".
        config.redirect = [&env](const platform::RouteState &state) {
            // With a token the result is empty, which means stay. Without one, "/chat" gives
            // "/login", and "/login" itself gives empty, so that the redirect does not lead to
            // itself again.
            const bool signedIn = env.auth().contains(SettingsKeys::token);
            return signedIn || state.location == QLatin1String("/login") ? QString()
                                                                         : QStringLiteral("/login");
        };
        platform::Router router(config);
        // Ties the router to the auth box. Without this the token could be removed and the router
        // would not ask its redirect again until the next navigation.
        router.refreshOn(&env.auth(), &platform::Box::changed);
        platform::RouterView view(&router);
        // Done before the client is read, so that whatever asks the container for the router while
        // handling the refusal gets this one.
        env.container->overrideValue(global::routerProvider, &router);

        auto client = env.container->read(global::httpClientProvider);
        const HttpReply reply = testing::waitForTask(
            getVia(client,
                   global::apiUrl(env.backend.baseUrl(), QStringLiteral("/thing/")),
                   global::contentHeaders()));
        // A refused request does not throw: the caller gets the 401 or 403 reply as it came, and
        // the sign-out happens beside it.
        QCOMPARE(reply.statusCode, status);

        QCOMPARE(env.auth().contains(SettingsKeys::token), !signsOut);
        for (const QString &key : {SettingsKeys::currentWorkspaceId,
                                   SettingsKeys::selectedBoardId,
                                   SettingsKeys::userEmail,
                                   SettingsKeys::userId,
                                   SettingsKeys::userData,
                                   SettingsKeys::userName}) {
            QCOMPARE(env.settings().contains(key), !signsOut);
        }
        // These stay whatever the status, the avatar included, although the other user details
        // above are removed.
        for (const QString &key :
             {SettingsKeys::userAvatar, SettingsKeys::selectedTab, SettingsKeys::isCollapsed}) {
            QVERIFY(env.settings().contains(key));
        }
        // The move to "/login" may need the event loop, so it is polled for. In the rows without
        // sign-out the location is "/chat" already and this passes at once.
        QTRY_COMPARE(router.currentLocation(),
                     signsOut ? QStringLiteral("/login") : QStringLiteral("/chat"));
    }

    // Same refusal and same stores as in the sign-out test, with only the client exchanged, so a
    // difference in outcome comes from the client's provider.
    void refusedTokenOnPlainRoadRemovesNothing()
    {
        TestEnvironment env;
        env.storeToken(QStringLiteral("tok"));
        fillSettings(env.settings());
        env.backend.on(QStringLiteral("GET"), QStringLiteral("/thing/"), Reply::detail(401, "no"));
        auto client = env.container->read(global::plainHttpClientProvider);
        const HttpReply reply = testing::waitForTask(
            getVia(client,
                   global::apiUrl(env.backend.baseUrl(), QStringLiteral("/thing/")),
                   global::contentHeaders()));
        QCOMPARE(reply.statusCode, 401);
        QVERIFY(env.auth().contains(SettingsKeys::token));
        QVERIFY(env.settings().contains(SettingsKeys::userId));
    }

    void noReplyHeadInTimeFails()
    {
        TestEnvironment env;
        Reply slow = Reply::json(200, QJsonObject());
        // Fifteen times the 200 ms limit below, so that the reply cannot win the race on a slow
        // machine.
        slow.delayMs = 3000;
        env.backend.on(QStringLiteral("GET"), QStringLiteral("/slow/"), slow);
        using namespace std::chrono_literals;
        // Built by hand, not read from the container, because the time limit is given in the
        // constructor.
        auto client = std::make_shared<HttpClient>(
            std::make_unique<global::AuthInterceptor>(*env.container), 200ms);
        try {
            testing::waitForTask(getVia(
                client, global::apiUrl(env.backend.baseUrl(), QStringLiteral("/slow/")), {}));
            QFAIL("no failure");
        } catch (const global::HttpException &error) {
            QCOMPARE(error.kind(), global::HttpException::Kind::Timeout);
        }
    }

    // A reply that breaks off after its head, whatever its status, is a lost connection as
    // one that never came: its half body is never read.
    void replyCutShortIsALostConnection_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("sentBytes");
        QTest::newRow("readCutMidBody") << 200 << 30;
        QTest::newRow("createdCutMidBody") << 201 << 30;
        QTest::newRow("refusalCutMidBody") << 400 << 30;
        QTest::newRow("cutRightAfterTheHead") << 200 << 0;
    }

    // Takes a connection dropped without any reply as the yardstick and demands the same failure
    // text for a reply cut short. Comparing the two failures keeps the wording itself out of the
    // test.
    void replyCutShortIsALostConnection()
    {
        QFETCH(int, status);
        QFETCH(int, sentBytes);
        TestEnvironment env;
        env.backend.on(QStringLiteral("GET"), QStringLiteral("/drop/"), Reply::dropped());
        // The 200 filler characters make the body far longer than the 30 bytes let through, so the
        // cut surely falls inside it. With 0 bytes only the head arrives.
        const QJsonObject body{{"id", "m1"}, {"content", QString(200, u'x')}};
        env.backend.on(QStringLiteral("GET"),
                       QStringLiteral("/cut/"),
                       Reply::json(status, body).cutAfter(sentBytes));
        auto client = env.container->read(global::plainHttpClientProvider);
        // Returns the failure by value, or nothing if the request succeeded, which the QVERIFY
        // calls below then report. Exceptions of other types are not caught and end the test.
        const auto failureOf = [&](const QString &path) -> std::optional<global::HttpException> {
            try {
                testing::waitForTask(
                    getVia(client, global::apiUrl(env.backend.baseUrl(), path), {}));
            } catch (const global::HttpException &error) {
                return error;
            }
            return std::nullopt;
        };
        const std::optional<global::HttpException> lost = failureOf(QStringLiteral("/drop/"));
        QVERIFY(lost);
        const std::optional<global::HttpException> cut = failureOf(QStringLiteral("/cut/"));
        QVERIFY(cut);
        QVERIFY(cut->isConnectionFailure());
        QCOMPARE(QString::fromUtf8(cut->what()), QString::fromUtf8(lost->what()));
    }

    // Checks how the failure that the previous test uses as its yardstick is classified, so the
    // two tests together cover both kind and text.
    void droppedConnectionIsAConnectionFailure()
    {
        TestEnvironment env;
        env.backend.on(QStringLiteral("GET"), QStringLiteral("/drop/"), Reply::dropped());
        auto client = env.container->read(global::plainHttpClientProvider);
        try {
            testing::waitForTask(getVia(
                client, global::apiUrl(env.backend.baseUrl(), QStringLiteral("/drop/")), {}));
            QFAIL("no failure");
        } catch (const global::HttpException &error) {
            QVERIFY(error.isConnectionFailure());
        }
    }
};

QTEST_MAIN(HttpLayerTest)
#include "http_layer_test.moc"
