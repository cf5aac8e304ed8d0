/*
 * Checks AuthService at the level of single HTTP calls: the exact body and headers it sends, how
 * it turns replies into results, and what it leaves in the auth and settings boxes. A test builds
 * its own TestEnvironment, scripts a reply for a method and path, reads the service from the
 * container and blocks on the returned task. Login, registration, questionnaire and logout report
 * failure inside the returned JSON, whereas a failed password change throws. Calls that need a
 * token read it from the environment, so it has to be stored before they are made.
 */
#include "core/services/auth_service.h"

#include "global/services/http_client.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "platform/boxes/box.h"
#include "platform/json/json_read.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>

using namespace pelorin;
using core::AuthService;
namespace SettingsKeys = global::SettingsKeys;
using testing::Reply;
using testing::TestEnvironment;

namespace {

// Turns the outcome of a task into text that QCOMPARE can check: the exception's message, or an
// empty string when the task finished normally. The task is taken by value and moved on because a
// QCoro task cannot be copied.
QString failureOf(QCoro::Task<void> task)
{
    try {
        testing::waitForTask(std::move(task));
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// Wraps the call as a Task<void>, the type failureOf() takes. The shared pointer is passed by
// value, so the coroutine frame holds its own reference and keeps the service alive while the call
// is suspended.
QCoro::Task<void> changePassword(std::shared_ptr<AuthService> service)
{
    co_await service->changePassword(
        QStringLiteral("old"), QStringLiteral("n1"), QStringLiteral("n2"));
}

QCoro::Task<void> updateOnlyDoNotDisturb(std::shared_ptr<AuthService> service)
{
    core::ProfileUpdate update;
    // Setting false rather than true shows that a false value counts as given and is not mistaken
    // for a field left unset.
    update.doNotDisturb = false;
    co_await service->updateProfile(update);
}

} // namespace

class AuthServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void loginStoresTokenOn200()
    {
        TestEnvironment env;
        env.backend.on(
            QStringLiteral("POST"),
            QStringLiteral("/auth/login/"),
            Reply::json(200, QJsonObject{{"key", "t1"}, {"user", QJsonObject{{"id", 1}}}}));
        auto service = env.container->read(core::authServiceProvider);
        const auto reply = testing::waitForTask(
            service->login(QStringLiteral(" a@b.c "), QStringLiteral("pw"), env.key()));
        QCOMPARE(reply.object.value("key").toString(), QStringLiteral("t1"));
        QCOMPARE(env.auth().value(SettingsKeys::token).toString(), QStringLiteral("t1"));

        const auto request = env.backend.lastRequest();
        // The service sends the address with its spaces untouched. Trimming is left to the caller,
        // as the Signup page does before it gets here.
        QCOMPARE(request.body, QByteArray(R"({"email":" a@b.c ","password":"pw"})"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // No token is stored at this point, and the request must not carry an empty header either.
        QVERIFY(request.header("Authorization").isEmpty());
    }

    void loginFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // An empty prefix means the reply must come back byte for byte as unchangedJson; otherwise
        // the error text must start with the prefix and unchangedJson is ignored.
        QTest::addColumn<QString>("errorPrefix");
        QTest::addColumn<QByteArray>("unchangedJson");
        // The key order matters: QJsonObject sorts its keys, so a body that was parsed and written
        // again would start with "a" and fail the comparison.
        QTest::newRow("wrongPassword")
            << 400 << QByteArray(R"({"non_field_errors":["Bad"],"a":1})") << QString()
            << QByteArray(R"({"non_field_errors":["Bad"],"a":1})");
        QTest::newRow("htmlPage") << 502 << QByteArray("<html>bad gateway</html>")
                                  << QStringLiteral("Unexpected error: ") << QByteArray();
        // Status 200 is not enough for a sign-in. With a null key the reply is handed back as it
        // came and nothing is stored.
        QTest::newRow("okWithoutKey")
            << 200 << QByteArray(R"({"key":null})") << QString() << QByteArray(R"({"key":null})");
    }

    void loginFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, errorPrefix);
        QFETCH(QByteArray, unchangedJson);
        TestEnvironment env;
        env.backend.on(QStringLiteral("POST"),
                       QStringLiteral("/auth/login/"),
                       Reply::raw(status, body, "application/json"));
        auto service = env.container->read(core::authServiceProvider);
        const auto reply = testing::waitForTask(service->login("a@b.c", "pw", env.key()));
        if (errorPrefix.isEmpty())
            QCOMPARE(reply.json, unchangedJson);
        else
            QVERIFY(reply.object.value("error").toString().startsWith(errorPrefix));
        // Holds for all three rows, including the one with status 200.
        QVERIFY(!env.auth().contains(SettingsKeys::token));
    }

    void loginWithoutServerIsANetworkError()
    {
        TestEnvironment env;
        QTcpServer closed;
        // Listening without a port number lets the system pick a free one. Closing the server
        // again leaves a port where a connection is refused, which gives a network error without
        // relying on an outside host.
        closed.listen(QHostAddress::LocalHost);
        const quint16 port = closed.serverPort();
        closed.close();
        // Built directly instead of read from the container, because the base address has to point
        // at the closed port and not at the fake backend.
        AuthService service(QStringLiteral("http://127.0.0.1:%1").arg(port), *env.container);
        const auto reply = testing::waitForTask(service.login("a@b.c", "pw", env.key()));
        QVERIFY2(reply.object.value("error").toString().startsWith("Network error: "),
                 qPrintable(reply.object.value("error").toString()));
    }

    void loginRedirectedOrUnansweredFails_data()
    {
        // Selects the scripted reply in the test body; a value other than "stalled" or "dripping"
        // gives the redirect.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("redirectedElsewhere")
            << "redirect"
            << QStringLiteral("Unexpected error: The server redirected to another address");
        QTest::newRow("neverAnswered")
            << "stalled" << QStringLiteral("Unexpected error: The server did not answer in time");
        // A byte now and then is no answer either: the sign-in has a deadline as a whole.
        QTest::newRow("dripping") << "dripping"
                                  << QStringLiteral(
                                         "Unexpected error: The server did not answer in time");
    }

    void loginRedirectedOrUnansweredFails()
    {
        QFETCH(QString, reply);
        QFETCH(QString, error);
        TestEnvironment env;
        // A second server on its own port stands for the other address. It has no scripted reply,
        // as it is only there to record whether anything arrives.
        testing::FakeBackend elsewhere;
        QVERIFY(elsewhere.listen());
        using namespace std::chrono_literals;
        // Short limits only where they are the failure: a loaded machine may take longer than
        // them to follow a redirect.
        const bool timed = reply == QLatin1String("stalled") || reply == QLatin1String("dripping");
        // The limits have to be set before the login starts, on the same client that the service
        // uses.
        env.container->read(global::plainHttpClientProvider)
            ->setTransferTimeout(timed ? 300ms : 5000ms);
        // A transfer timeout of Qt's kind starts again whenever bytes move, so it cannot be relied
        // on to end a reply that keeps dripping. The deadline limits the exchange as a whole.
        env.container->read(global::plainHttpClientProvider)->setDeadline(timed ? 600ms : 8000ms);
        // The dripping reply would be a valid sign-in if it were read to its end, so a missing
        // deadline shows up as a stored token.
        const QByteArray token = R"({"key":"t1","user":{"id":1}})";
        // Status 307 tells a client to repeat the same method and body at the new address. A
        // client that followed it would therefore send the password to the second server.
        env.backend.on(QStringLiteral("POST"),
                       QStringLiteral("/auth/login/"),
                       reply == QLatin1String("stalled") ? Reply::stalled()
                       : reply == QLatin1String("dripping")
                           ? Reply::raw(200, token).dripping(100)
                           : Reply::redirect(307, elsewhere.baseUrl().toUtf8() + "/auth/login/"));
        auto service = env.container->read(core::authServiceProvider);
        const auto answer = testing::waitForTask(service->login("a@b.c", "pw", env.key()));
        QCOMPARE(answer.object.value("error").toString(), error);
        // The password never reaches another address.
        QVERIFY(elsewhere.requests().isEmpty());
        // Failure must leave the box untouched in the dripping case too, where part of a valid
        // reply has already arrived.
        QVERIFY(!env.auth().contains(SettingsKeys::token));
    }

    void registerReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("stored");
        QTest::newRow("created") << 201 << QByteArray(R"({"key":"t2"})") << QString() << true;
        // Field errors pass through unchanged so that the caller can pick the message to show.
        // Only a body that cannot be parsed is replaced by a text of the service's own.
        QTest::newRow("fieldErrors")
            << 400 << QByteArray(R"({"email":["taken"]})") << QString() << false;
        QTest::newRow("plainText")
            << 400 << QByteArray("nope") << QStringLiteral("Signup failed. Could not parse error.")
            << false;
    }

    void registerReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(bool, stored);
        TestEnvironment env;
        env.backend.on(QStringLiteral("POST"),
                       QStringLiteral("/users/register/"),
                       Reply::raw(status, body, "application/json"));
        auto service = env.container->read(core::authServiceProvider);
        const auto reply = testing::waitForTask(
            service->registerUser("Ann", "a@b.c", "p1", "p2", "+1", env.key()));
        // An empty error column means the body must come back exactly as sent; otherwise only the
        // error field is compared.
        if (error.isEmpty())
            QCOMPARE(reply.json, body);
        else
            QCOMPARE(reply.object.value("error").toString(), error);
        // Registration stores the key it receives, as login does; a refusal stores nothing.
        QCOMPARE(env.auth().contains(SettingsKeys::token), stored);
        const auto request = env.backend.lastRequest();
        // Checked for refused rows as well, since the request does not depend on the reply. The
        // address fills both username and email, and p1 and p2 are sent as given without being
        // compared.
        QCOMPARE(request.body,
                 QByteArray(R"({"username":"a@b.c","email":"a@b.c","password1":"p1",)"
                            R"("password2":"p2","full_name":"Ann","phone_number":"+1"})"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    }

    void resetCallsAnswerTrueOnlyOn200()
    {
        TestEnvironment env;
        env.backend.on("POST", "/auth/password/reset/", Reply::json(200, QJsonObject()));
        env.backend.on("POST", "/auth/password/reset/confirm/", Reply::json(400, QJsonObject()));
        auto service = env.container->read(core::authServiceProvider);
        QVERIFY(testing::waitForTask(service->sendResetLink("a@b.c")));
        // A 400 gives false here and does not throw.
        QVERIFY(!testing::waitForTask(service->resetPassword("n1", "n2", "tok", "uid")));
        // The call takes the two passwords first and then token and uid, while the body starts
        // with uid and token. Distinct values would expose arguments that were swapped.
        QCOMPARE(
            env.backend.lastRequest().body,
            QByteArray(R"({"uid":"uid","token":"tok","new_password1":"n1","new_password2":"n2"})"));
    }

    void questionnaireSendsTokenHeader()
    {
        TestEnvironment env;
        auto service = env.container->read(core::authServiceProvider);
        // Run before a token is stored: the service answers by itself, and the check on requests()
        // proves that nothing was sent.
        const auto noToken = testing::waitForTask(service->submitQuestionnaire("{}", env.key()));
        QCOMPARE(noToken.object.value("error").toString(), QStringLiteral("Token not found"));
        QVERIFY(env.backend.requests().isEmpty());

        env.storeToken("tq");
        env.backend.on(
            "POST", "/core/questionaire/", Reply::json(500, QJsonObject{{"error", "down"}}));
        // "b" stands before "a" on purpose. The answers must be forwarded as the given text, since
        // a trip through QJsonObject would sort the keys.
        const auto failed =
            testing::waitForTask(service->submitQuestionnaire(R"({"b":1,"a":2})", env.key()));
        QCOMPARE(failed.object.value("error").toString(), QStringLiteral("down"));
        const auto request = env.backend.lastRequest();
        QCOMPARE(request.header("Authorization"), QByteArray("Token tq"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.body, QByteArray(R"({"b":1,"a":2})"));

        // Scripts the same path again, now without an error text, to reach the other branch for
        // status 500.
        env.backend.on("POST", "/core/questionaire/", Reply::json(500, QJsonObject()));
        const auto withoutText =
            testing::waitForTask(service->submitQuestionnaire("{}", env.key()));
        // The error key must exist even when the server gave no text. Its value is then null, so a
        // caller has to test for the key and not for a non-empty string.
        QVERIFY(withoutText.object.contains("error"));
        QCOMPARE(withoutText.json, QByteArray(R"({"error":null})"));
    }

    void profileUpdateSendsOnlyGivenFields()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on(
            "PATCH", "/users/user-profile/me/", Reply::json(200, QJsonObject{{"id", 1}}));
        auto service = env.container->read(core::authServiceProvider);
        QCOMPARE(failureOf(updateOnlyDoNotDisturb(service)), QString());
        // The flag travels as the string "false", not as a JSON boolean, and fields left unset do
        // not appear in the body.
        QCOMPARE(env.backend.lastRequest().body, QByteArray(R"({"do_not_disturb":"false"})"));
    }

    void changePasswordFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // With both fields present the old password wins, although new_password2 comes first in
        // the body.
        QTest::newRow("bothFields")
            << 400 << QByteArray(R"({"new_password2":["x"],"old_password":["y"]})")
            << QStringLiteral("Current password is incorrect");
        QTest::newRow("mismatch") << 400 << QByteArray(R"({"new_password2":["x"]})")
                                  << QStringLiteral("Passwords do not match");
        // A 400 without a known field puts the raw body into the message; status 500 below does
        // the same behind a different prefix.
        QTest::newRow("otherField") << 400 << QByteArray(R"({"x":1})")
                                    << QStringLiteral(R"(Password change failed: {"x":1})");
        QTest::newRow("serverError")
            << 500 << QByteArray("boom") << QStringLiteral("Failed to change password: boom");
        // The empty message stands for a call that did not throw, as failureOf() reports it.
        QTest::newRow("ok") << 200 << QByteArray("{}") << QString();
    }

    void changePasswordFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on(
            "POST", "/auth/password/change/", Reply::raw(status, body, "application/json"));
        QCOMPARE(failureOf(changePassword(env.container->read(core::authServiceProvider))),
                 message);
    }

    void logoutReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Names the field of the reply that is read: "message" after a logout that counts as done,
        // "error" after one that failed.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tokenKept");
        QTest::newRow("ok") << 200 << QByteArray("{}") << "message"
                            << "Logged out" << false;
        // A 401 counts as logged out, just like 200, and the local token is dropped.
        QTest::newRow("refused") << 401 << QByteArray("{}") << "message"
                                 << "Logged out" << false;
        // After a server error the token stays, so the user is still signed in and can try again.
        // The server's text is used if there is one, and the next row shows the fallback.
        QTest::newRow("serverErrorText") << 500 << QByteArray(R"({"error":"busy"})") << "error"
                                         << "busy" << true;
        QTest::newRow("serverErrorNoText") << 500 << QByteArray("{}") << "error"
                                           << "Logout failed" << true;
    }

    void logoutReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, tokenKept);
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("POST", "/auth/logout/", Reply::raw(status, body, "application/json"));
        auto service = env.container->read(core::authServiceProvider);
        const QJsonObject reply = testing::waitForTask(service->logout(env.key()));
        QCOMPARE(reply.value(key).toString(), text);
        QCOMPARE(env.auth().contains(SettingsKeys::token), tokenKept);
        // The request carried the token even in the rows where it is gone afterwards, so it is
        // removed only after being read for the header.
        QCOMPARE(env.backend.lastRequest().header("Authorization"), QByteArray("Token tok"));
    }

    void logoutWithoutTokenSendsNothing()
    {
        TestEnvironment env;
        auto service = env.container->read(core::authServiceProvider);
        // Without a token the logout reports an error rather than success, and the backend is not
        // contacted.
        const QJsonObject reply = testing::waitForTask(service->logout(env.key()));
        QCOMPARE(reply.value("error").toString(), QStringLiteral("No token found"));
        QVERIFY(env.backend.requests().isEmpty());
    }

    void userProfileCopiesIntoSettings()
    {
        TestEnvironment env;
        // With no token stored the profile is an empty object and no request is made.
        QCOMPARE(testing::waitForTask(env.container->future(core::userProfileProvider)),
                 QJsonObject());
        QVERIFY(env.backend.requests().isEmpty());

        env.storeToken("tok");
        // The stored id becomes part of the path: "7" leads to /users/user-profile/7/, which is
        // the path scripted below.
        env.settings().put(SettingsKeys::userId, QStringLiteral("7"));
        env.settings().put(SettingsKeys::userAvatar, QStringLiteral("old.png"));
        env.backend.on(
            "GET",
            "/users/user-profile/7/",
            Reply::json(
                200, QJsonObject{{"id", 7}, {"email", "e@x"}, {"profile_picture", QJsonValue()}}));
        // The provider has already produced its empty result above, so refresh() is used to run it
        // again now that token and id exist.
        const QJsonObject profile =
            testing::waitForTask(env.container->refresh(core::userProfileProvider));
        QCOMPARE(profile.value("email").toString(), QStringLiteral("e@x"));
        // The profile has no full_name, so the address is stored as the name.
        QCOMPARE(env.settings().value(SettingsKeys::userName).toString(), QStringLiteral("e@x"));
        // A null picture does not erase the avatar stored earlier.
        QCOMPARE(env.settings().value(SettingsKeys::userAvatar).toString(),
                 QStringLiteral("old.png"));
        QCOMPARE(env.settings().value(SettingsKeys::userData).toObject(), profile);
    }
};

// Runs the private slots in the order they are declared, pairing a test with the _data slot of the
// same name.
QTEST_MAIN(AuthServiceTest)
#include "auth_service_test.moc"
