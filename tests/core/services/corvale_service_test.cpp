/*
 * Runs CorvaleService calls against the test environment's backend and checks both what was sent
 * and what came back. Table rows name an operation, a reply and an expected outcome; call() turns
 * the name into a service call and flattens results and exceptions to text, so one slot can
 * compare them all. Each slot builds its own TestEnvironment, and the token, settings and reply
 * are in place before the provider is read. Two further slots cover the encoding of a search query
 * and the state userCorvalesProvider holds after a refused fetch.
 */
#include "core/services/corvale_service.h"

#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace pelorin;
using core::CorvaleService;
using testing::Reply;
using testing::TestEnvironment;

namespace {

// QJsonDocument has separate constructors for arrays and objects, so the kind is tested first. A
// value that is neither goes through toObject(), which gives an empty object, and prints as "{}".
QString compact(const QJsonValue &value)
{
    return value.isArray()
               ? QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact))
               : QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// Gives a bool result the same text form as the other outcomes, so that it fits the one QString
// outcome column.
QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Runs one service call by name and gives its outcome as text: "ok", "true"/"false", the
// compact JSON of a result, or "throw: <message>". Arguments are made before each co_await:
// GCC 12 miscompiles array temporaries inside an awaited full-expression.
QCoro::Task<QString> call(std::shared_ptr<CorvaleService> service, QString operation)
{
    // These locals live in the coroutine frame and so outlast each suspension, as do the service
    // pointer and the operation name, which are taken by value.
    const QString id = QStringLiteral("c1");
    const QString name = QStringLiteral("N");
    const QString member = QStringLiteral("m1");
    const QString admin = QStringLiteral("admin");
    // An exception from an awaited task is rethrown at its co_await, inside this block, and
    // becomes the "throw: " text. Only types derived from std::exception are turned into text.
    try {
        // The names compared here must match the operation column exactly. An unknown name drops
        // through the whole chain to "ok" without touching the service; endpoints() would then
        // fail on its count of one request.
        if (operation == u"getUserCorvales")
            co_return compact(co_await service->getUserCorvales());
        if (operation == u"getInvitedCorvales")
            co_return compact(co_await service->getInvitedCorvales());
        if (operation == u"getCorvaleById")
            co_return compact(co_await service->getCorvaleById(id));
        if (operation == u"createCorvale") {
            const QStringList emails{QStringLiteral("a@b.c")};
            // The nullopt logo is expected in the body as "logo":null, not as a missing key.
            co_return compact(co_await service->createCorvale(name, true, emails, std::nullopt));
        }
        if (operation == u"updateCorvale") {
            // A list of pairs keeps its order, and "5" is put before "3" on purpose: the expected
            // body has them in that order, so sorting the roles by key would break the byte
            // comparison.
            const QList<std::pair<QString, QString>> roles{
                {QStringLiteral("5"), admin}, {QStringLiteral("3"), QStringLiteral("member")}};
            const QString logo = QStringLiteral("data:image/png;base64,AA");
            // The empty e-mail list is expected to be sent as "invitedEmails":[], not left out.
            co_return yesNo(co_await service->updateCorvale(id, name, false, logo, {}, roles));
        }
        if (operation == u"updateCorvaleHttpLogo") {
            const QStringList emails{QStringLiteral("z@y")};
            // Same call as above but with a web address as logo. The matching row expects a body
            // with no logo key, while a data: logo is sent whole.
            const QString logo = QStringLiteral("https://x/logo.png");
            co_return yesNo(co_await service->updateCorvale(id, name, false, logo, emails, {}));
        }
        // The calls from here on that have no result to show run to the shared "ok" at the end;
        // searchUsers and acceptInvite return their own text before it.
        if (operation == u"leaveCorvale")
            co_await service->leaveCorvale(id);
        else if (operation == u"deleteCorvale")
            co_await service->deleteCorvale(id);
        else if (operation == u"cancelDeleteCorvale")
            co_await service->cancelDeleteCorvale(id);
        else if (operation == u"addCorvaleMember") {
            const QString user = QStringLiteral("u1");
            const QString role = QStringLiteral("member");
            co_await service->addCorvaleMember(user, role, id);
        } else if (operation == u"removeCorvaleMember")
            co_await service->removeCorvaleMember(member, id);
        else if (operation == u"changeCorvaleMemberRole")
            co_await service->changeCorvaleMemberRole(member, admin, id);
        else if (operation == u"searchUsers") {
            // Holds "&", a space and "#", characters that would change the meaning of a query
            // string if they were sent unescaped.
            const QString query = QStringLiteral("a&b #c");
            co_return compact(co_await service->searchUsers(query));
        } else if (operation == u"acceptInvite")
            co_return yesNo(co_await service->acceptInvite(id));
        co_return QStringLiteral("ok");
    } catch (const std::exception &error) {
        co_return QStringLiteral("throw: ") + QString::fromUtf8(error.what());
    }
}

} // namespace

// The test table carries most of the cases; a new call needs a branch in call() and a row in
// endpoints_data().
class CorvaleServiceTest : public QObject
{
    Q_OBJECT

private slots:
    // Values are streamed in the order of the columns. Plain literals become QString, which is why
    // the two body columns need an explicit QByteArray.
    void endpoints_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("replyBody");
        QTest::addColumn<QByteArray>("sentBody");
        QTest::addColumn<QString>("outcome");

        // A default-constructed QByteArray is null, and endpoints() skips the body check for a
        // null sentBody. Rows use it where the body is not under test.
        const QByteArray none;
        QTest::newRow("userCorvales")
            << "getUserCorvales"
            << "GET"
            << "/core/corvales/member/" << 200 << QByteArray("[]") << none << "[]";
        // The fetch calls report a fixed message without the reply body, so "x" must not show up
        // in the outcome. The changing calls append the body after a colon.
        QTest::newRow("userCorvalesFails") << "getUserCorvales"
                                           << "GET"
                                           << "/core/corvales/member/" << 500 << QByteArray("x")
                                           << none << "throw: Failed to fetch user corvales";
        QTest::newRow("invitedFails") << "getInvitedCorvales"
                                      << "GET"
                                      << "/core/corvales/invited/" << 404 << QByteArray("x") << none
                                      << "throw: Failed to fetch invited corvales";
        QTest::newRow("byIdFails") << "getCorvaleById"
                                   << "GET"
                                   << "/core/corvales/c1/" << 404 << QByteArray("x") << none
                                   << "throw: Failed to fetch corvale data";
        // The reply wraps the new object in "corvale", and the outcome is the inner object alone.
        // The sent body is compared byte for byte, so key order counts as well.
        QTest::newRow("create")
            << "createCorvale"
            << "POST"
            << "/core/corvales/" << 201 << QByteArray(R"({"corvale":{"id":"n1"}})")
            << QByteArray(R"({"name":"N","invitedEmails":["a@b.c"],"isPublic":true,"logo":null})")
            << R"({"id":"n1"})";
        // Creating accepts 201 here but not 200: a 200 reply throws, with its body "meh" at the
        // end of the message.
        QTest::newRow("createAnswered200Fails") << "createCorvale"
                                                << "POST"
                                                << "/core/corvales/" << 200 << QByteArray("meh")
                                                << none << "throw: Failed to create corvale: meh";
        QTest::newRow("updateSendsDataLogo")
            << "updateCorvale"
            << "PATCH"
            << "/core/corvales/c1/" << 200 << QByteArray("{}")
            << QByteArray(
                   R"({"name":"N","isPublic":false,"invitedEmails":[],"memberRoles":{"5":"admin","3":"member"},"logo":"data:image/png;base64,AA"})")
            << "true";
        // A 201 reply to an update does not throw; it comes back as false, whereas 200 in the row
        // above gives true.
        QTest::newRow("updateLeavesHttpLogoOut")
            << "updateCorvaleHttpLogo"
            << "PATCH"
            << "/core/corvales/c1/" << 201 << QByteArray("{}")
            << QByteArray(
                   R"({"name":"N","isPublic":false,"invitedEmails":["z@y"],"memberRoles":{}})")
            << "false";
        QTest::newRow("leaveFails") << "leaveCorvale"
                                    << "POST"
                                    << "/core/corvales/c1/leave/" << 400 << QByteArray("last")
                                    << none << "throw: Failed to leave corvale: last";
        QTest::newRow("delete") << "deleteCorvale"
                                << "POST"
                                << "/core/corvales/c1/delete/" << 200 << QByteArray("{}") << none
                                << "ok";
        QTest::newRow("deleteFails") << "deleteCorvale"
                                     << "POST"
                                     << "/core/corvales/c1/delete/" << 403 << QByteArray("no")
                                     << none << "throw: Failed to delete corvale: no";
        QTest::newRow("cancelFails")
            << "cancelDeleteCorvale"
            << "POST"
            << "/core/corvales/c1/cancel-deletion/" << 500 << QByteArray("e") << none
            << "throw: Failed to cancel deletion: e";
        // Adding a member succeeds on 201, unlike removing one, where the same status throws.
        QTest::newRow("addAnswered201")
            << "addCorvaleMember"
            << "POST"
            << "/core/corvales/c1/add-member/" << 201 << QByteArray("{}")
            << QByteArray(R"({"user_id":"u1","role":"member"})") << "ok";
        QTest::newRow("addFails") << "addCorvaleMember"
                                  << "POST"
                                  << "/core/corvales/c1/add-member/" << 400 << QByteArray("e")
                                  << none << "throw: Failed to add member: e";
        QTest::newRow("removeAnswered201Fails")
            << "removeCorvaleMember"
            << "POST"
            << "/core/corvales/c1/remove-member/" << 201 << QByteArray("e")
            << QByteArray(R"({"member_id":"m1"})") << "throw: Failed to remove member: e";
        QTest::newRow("changeRoleFails")
            << "changeCorvaleMemberRole"
            << "POST"
            << "/core/corvales/c1/change-role/" << 500 << QByteArray("e")
            << QByteArray(R"({"member_id":"m1","role":"admin"})")
            << "throw: Failed to change role: e";
        // This path has no trailing slash, unlike the others in the table. The query string is not
        // part of it and is checked in its own slot.
        QTest::newRow("searchFails") << "searchUsers"
                                     << "GET"
                                     << "/users/users" << 500 << QByteArray("e") << none
                                     << "throw: Failed to search users: e";
        QTest::newRow("acceptInvite") << "acceptInvite"
                                      << "POST"
                                      << "/accept_invite/" << 200 << QByteArray("{}")
                                      << QByteArray(R"({"corvaleId":"c1"})") << "true";
        // As with updates, 201 means false rather than an exception.
        QTest::newRow("acceptInvite201")
            << "acceptInvite"
            << "POST"
            << "/accept_invite/" << 201 << QByteArray("{}") << none << "false";
    }

    void endpoints()
    {
        QFETCH(QString, operation);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, replyBody);
        QFETCH(QByteArray, sentBody);
        QFETCH(QString, outcome);

        TestEnvironment env;
        // The token and the workspace id are what the Authorization and x-corvale-id checks below
        // look for: "tok" becomes "Token tok", and "c1" is passed on as it is.
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        env.backend.on(method, path, Reply::raw(status, replyBody, "application/json"));
        auto service = env.container->read(core::corvaleServiceProvider);
        // QCOMPARE leaves the slot on a mismatch, so the request checks run only after the outcome
        // was right.
        QCOMPARE(testing::waitForTask(call(service, operation)), outcome);

        // Exactly one request: a retry or an extra fetch after a change would fail here.
        QCOMPARE(env.backend.requests().size(), 1);
        const auto request = env.backend.lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        QCOMPARE(request.header("Authorization"), QByteArray("Token tok"));
        QCOMPARE(request.header("x-corvale-id"), QByteArray("c1"));
        if (!sentBody.isNull())
            QCOMPARE(request.body, sentBody);
    }

    void searchEncodesTheQueryAsOneValue()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("GET", "/users/users", Reply::raw(200, "[]", "application/json"));
        auto service = env.container->read(core::corvaleServiceProvider);
        QCOMPARE(testing::waitForTask(call(service, "searchUsers")), QStringLiteral("[]"));
        const auto request = env.backend.lastRequest();
        // The raw query is compared because decoding would hide the difference. In "a&b #c" the
        // "&" becomes %26, the space %20 and the "#" %23; a bare "&" would start a second
        // parameter.
        QCOMPARE(request.rawQuery, QStringLiteral("search=a%26b%20%23c"));
    }

    void userCorvalesHolderKeepsLastFailure()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("GET", "/core/corvales/member/", Reply::raw(403, "no", "application/json"));
        auto value = env.container->read(core::userCorvalesProvider);
        // QTRY_VERIFY runs the event loop between attempts, so the fetch can finish. The provider
        // is read anew each time, since the copy in value does not change by itself.
        QTRY_VERIFY(!env.container->read(core::userCorvalesProvider).isLoading());
        value = env.container->read(core::userCorvalesProvider);
        QVERIFY(value.hasError());
        QCOMPARE(value.errorMessage(), QStringLiteral("Failed to fetch user corvales"));
        // The refused token signed the user out on the way.
        QVERIFY(!env.auth().contains(global::SettingsKeys::token));
    }
};

// Supplies main() with an application object, which the event loop needs. The moc include follows
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(CorvaleServiceTest)
#include "corvale_service_test.moc"
