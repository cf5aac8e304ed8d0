/*
 * Drives the notification service against a scripted backend and checks both directions: the
 * requests it sends (path, query, headers, body) and what it makes of the replies. A test builds
 * its own TestEnvironment, puts token, settings and replies in place, and only then reads the
 * service from the container and waits on the task it returns. Because the environment is local,
 * nothing stored or recorded in one test reaches the next. Failures are compared as text, which
 * failureOf draws from the exception a task ends with.
 */
#include "global/services/notification_service.h"

#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "platform/state/provider_container.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <exception>

using pelorin::global::NotificationModel;
using pelorin::global::NotificationService;
using pelorin::global::notificationServiceProvider;
using pelorin::testing::Reply;
using pelorin::testing::TestEnvironment;
using pelorin::testing::waitForTask;

namespace {

// The entry is complete and valid as it stands. Tests remove or replace one key of it, so that a
// changed result can be put down to that key.
QJsonObject notificationJson(const QString &id, bool read)
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("actor"), QStringLiteral("Maya")},
        {QStringLiteral("verb"), QStringLiteral("commented on")},
        {QStringLiteral("target"), QStringLiteral("Launch plan")},
        {QStringLiteral("target_ct"), QStringLiteral("task")},
        {QStringLiteral("target_id"), QStringLiteral("t-7")},
        {QStringLiteral("read"), read},
    };
}

// Turns the end of a task into text: the what() of a std::exception, or the marker "<no failure>"
// when the task completes. The task's result is dropped, so the same helper serves the list fetch
// and the mark calls.
template <typename T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        // A QCoro task can be moved but not copied, so it has to be handed on with std::move.
        waitForTask(std::move(task));
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("<no failure>");
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test runs only once it is declared
// here. A slot whose name ends in _data is not a test: it fills the table for the slot of the same
// name, which then runs once per row.
class NotificationServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void fetchSendsCorvaleAndHeaders();
    void fetchWithoutStoredCorvaleSendsNoQuery();
    void fetchDecodesList();
    void fetchRejectsMalformedEntries_data();
    void fetchRejectsMalformedEntries();
    void failuresNameOperationAndStatus_data();
    void failuresNameOperationAndStatus();
    void markCallsPostWithoutBody();
    void withoutTokenNothingIsSent();
    void refusedTokenKeepsToken();
};

void NotificationServiceTest::fetchSendsCorvaleAndHeaders()
{
    TestEnvironment env;
    env.storeToken(QStringLiteral("tok-1"));
    // The space and the ampersand test the escaping. Put into the query as it is, "c 1&2" would
    // split at the ampersand into corvale="c 1" and a second item "2", which the count of one
    // query item below would catch. The header must carry the same id unescaped.
    env.settings().put(pelorin::global::SettingsKeys::currentWorkspaceId, QStringLiteral("c 1&2"));
    env.backend.on(QStringLiteral("GET"),
                   QStringLiteral("/notification/notifications/"),
                   Reply::json(200, QJsonArray{}));
    auto service = env.container->read(notificationServiceProvider);
    waitForTask(service->fetchNotifications());

    const auto requests = env.backend.requestsTo(QStringLiteral("GET"),
                                                 QStringLiteral("/notification/notifications/"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().queryItems.size(), 1);
    QCOMPARE(requests.first().queryValue(QStringLiteral("corvale")), QStringLiteral("c 1&2"));
    QCOMPARE(requests.first().header("Authorization"), QByteArray("Token tok-1"));
    QCOMPARE(requests.first().header("x-corvale-id"), QByteArray("c 1&2"));
}

// Leaves currentWorkspaceId unset and expects the query to be gone altogether, not sent as an
// empty "corvale=".
void NotificationServiceTest::fetchWithoutStoredCorvaleSendsNoQuery()
{
    TestEnvironment env;
    env.storeToken(QStringLiteral("tok-1"));
    env.backend.on(QStringLiteral("GET"),
                   QStringLiteral("/notification/notifications/"),
                   Reply::json(200, QJsonArray{}));
    auto service = env.container->read(notificationServiceProvider);
    waitForTask(service->fetchNotifications());

    const auto request = env.backend.lastRequest();
    QCOMPARE(request.path, QStringLiteral("/notification/notifications/"));
    QVERIFY(request.rawQuery.isEmpty());
    QVERIFY(request.queryItems.isEmpty());
}

void NotificationServiceTest::fetchDecodesList()
{
    TestEnvironment env;
    env.storeToken(QStringLiteral("tok-1"));
    // Only target_ct is varied in the list: present in n1, absent in n2, a number in n3. The
    // absent one must decode to an empty targetType and the number 12 to the text "12", without
    // either entry spoiling the list.
    QJsonObject withoutType = notificationJson(QStringLiteral("n2"), true);
    withoutType.remove(QStringLiteral("target_ct"));
    QJsonObject numericType = notificationJson(QStringLiteral("n3"), false);
    numericType.insert(QStringLiteral("target_ct"), 12);
    env.backend.on(
        QStringLiteral("GET"),
        QStringLiteral("/notification/notifications/"),
        Reply::json(
            200,
            QJsonArray{notificationJson(QStringLiteral("n1"), false), withoutType, numericType}));
    auto service = env.container->read(notificationServiceProvider);
    const QList<NotificationModel> list = waitForTask(service->fetchNotifications());

    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).id, QStringLiteral("n1"));
    QCOMPARE(list.at(0).actor, QStringLiteral("Maya"));
    QCOMPARE(list.at(0).verb, QStringLiteral("commented on"));
    QCOMPARE(list.at(0).target, QStringLiteral("Launch plan"));
    QCOMPARE(list.at(0).targetType, QStringLiteral("task"));
    QCOMPARE(list.at(0).targetId, QStringLiteral("t-7"));
    QCOMPARE(list.at(0).read, false);
    QCOMPARE(list.at(1).targetType, QString());
    QCOMPARE(list.at(1).read, true);
    QCOMPARE(list.at(2).targetType, QStringLiteral("12"));
    // The first entry was read as false above, so the true seen here can only come from the
    // argument of copyWith.
    QVERIFY(list.at(0).copyWith(true).read);
}

// The first three rows spoil one key of an otherwise valid entry, and the last three spoil the
// shape around it: an element that is no object, a body that is no list, a body that is no JSON.
void NotificationServiceTest::fetchRejectsMalformedEntries_data()
{
    QTest::addColumn<QByteArray>("body");

    QJsonObject numericId = notificationJson(QStringLiteral("n1"), false);
    // A number is refused as an id, although fetchDecodesList expects one to be accepted in
    // target_ct.
    numericId.insert(QStringLiteral("id"), 5);
    QJsonObject textRead = notificationJson(QStringLiteral("n1"), false);
    // The text "false" must not be taken for the boolean.
    textRead.insert(QStringLiteral("read"), QStringLiteral("false"));
    QJsonObject noActor = notificationJson(QStringLiteral("n1"), false);
    noActor.remove(QStringLiteral("actor"));

    // Rows hold raw bytes rather than JSON values, so that a body that does not parse fits the
    // same column.
    auto listOf = [](const QJsonObject &entry) {
        return QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact);
    };
    QTest::newRow("idNotText") << listOf(numericId);
    QTest::newRow("readNotBoolean") << listOf(textRead);
    QTest::newRow("actorMissing") << listOf(noActor);
    QTest::newRow("entryNotObject") << QByteArray("[1]");
    QTest::newRow("bodyNotList") << QByteArray("{}");
    QTest::newRow("bodyNotJson") << QByteArray("<html>");
}

void NotificationServiceTest::fetchRejectsMalformedEntries()
{
    QFETCH(QByteArray, body);
    TestEnvironment env;
    env.storeToken(QStringLiteral("tok-1"));
    // The status is 200, so a failure has to come from reading the body. Its wording is left open;
    // the check only asks that there is one.
    env.backend.on(QStringLiteral("GET"),
                   QStringLiteral("/notification/notifications/"),
                   Reply::raw(200, body, "application/json"));
    auto service = env.container->read(notificationServiceProvider);
    QVERIFY(failureOf(service->fetchNotifications()) != QStringLiteral("<no failure>"));
}

void NotificationServiceTest::failuresNameOperationAndStatus_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fetchServerError")
        << "fetchNotifications" << 500 << "fetchNotifications failed: 500";
    // 201 is a success status, yet the fetch is expected to refuse it like an error.
    QTest::newRow("fetchCreatedIsNotOk")
        << "fetchNotifications" << 201 << "fetchNotifications failed: 201";
    QTest::newRow("markReadNotFound") << "markRead" << 404 << "markRead failed: 404";
    QTest::newRow("markAllReadRefused") << "markAllRead" << 401 << "markAllRead failed: 401";
}

void NotificationServiceTest::failuresNameOperationAndStatus()
{
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(QString, expected);

    TestEnvironment env;
    env.storeToken(QStringLiteral("tok-1"));
    // The three routes follow the three path shapes: one segment after the collection for
    // mark_all_read, two for n1/mark_read, none for the fetch. The detail "nope" must not show up
    // in the message, which is made of the operation and the status alone.
    env.backend.on(QStringLiteral("*"),
                   QStringLiteral("/notification/notifications/*/"),
                   Reply::detail(status, QStringLiteral("nope")));
    env.backend.on(QStringLiteral("*"),
                   QStringLiteral("/notification/notifications/*/*/"),
                   Reply::detail(status, QStringLiteral("nope")));
    env.backend.on(QStringLiteral("GET"),
                   QStringLiteral("/notification/notifications/"),
                   Reply::detail(status, QStringLiteral("nope")));
    auto service = env.container->read(notificationServiceProvider);
    QString failure;
    // The last branch takes whatever name is left, so a new operation in the table needs its own
    // branch here or it would run markAllRead.
    if (operation == QStringLiteral("fetchNotifications"))
        failure = failureOf(service->fetchNotifications());
    else if (operation == QStringLiteral("markRead"))
        failure = failureOf(service->markRead(QStringLiteral("n1")));
    else
        failure = failureOf(service->markAllRead());
    QCOMPARE(failure, expected);
}

void NotificationServiceTest::markCallsPostWithoutBody()
{
    TestEnvironment env;
    env.storeToken(QStringLiteral("tok-1"));
    env.backend.on(QStringLiteral("POST"),
                   QStringLiteral("/notification/notifications/:id/mark_read/"),
                   Reply::json(200, QJsonObject{}));
    env.backend.on(QStringLiteral("POST"),
                   QStringLiteral("/notification/notifications/mark_all_read/"),
                   Reply::json(200, QJsonObject{}));
    auto service = env.container->read(notificationServiceProvider);
    // The id holds a space, and the path recorded for it is compared in readable form, "n 1".
    // Waiting for this call before starting the next fixes the order in which the two requests are
    // looked up below.
    waitForTask(service->markRead(QStringLiteral("n 1")));
    waitForTask(service->markAllRead());

    const auto requests = env.backend.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).method, QStringLiteral("POST"));
    QCOMPARE(requests.at(0).path, QStringLiteral("/notification/notifications/n 1/mark_read/"));
    QVERIFY(requests.at(0).rawQuery.isEmpty());
    QVERIFY(requests.at(0).body.isEmpty());
    QCOMPARE(requests.at(0).header("Authorization"), QByteArray("Token tok-1"));
    QCOMPARE(requests.at(1).method, QStringLiteral("POST"));
    QCOMPARE(requests.at(1).path, QStringLiteral("/notification/notifications/mark_all_read/"));
    QVERIFY(requests.at(1).body.isEmpty());
}

// No token is stored and no route registered. All three operations must fail with the same text,
// and the empty request list shows that they did so before reaching the backend.
void NotificationServiceTest::withoutTokenNothingIsSent()
{
    TestEnvironment env;
    auto service = env.container->read(notificationServiceProvider);
    QCOMPARE(failureOf(service->fetchNotifications()), QStringLiteral("Token not found"));
    QCOMPARE(failureOf(service->markRead(QStringLiteral("n1"))), QStringLiteral("Token not found"));
    QCOMPARE(failureOf(service->markAllRead()), QStringLiteral("Token not found"));
    QVERIFY(env.backend.requests().isEmpty());
}

void NotificationServiceTest::refusedTokenKeepsToken()
{
    TestEnvironment env;
    env.storeToken(QStringLiteral("tok-1"));
    // Stored so that the last check has something to lose: without it, contains() would be false
    // whatever the service did on a 401.
    env.settings().put(pelorin::global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
    env.backend.on(QStringLiteral("GET"),
                   QStringLiteral("/notification/notifications/"),
                   Reply::detail(401, QStringLiteral("Invalid token.")));
    auto service = env.container->read(notificationServiceProvider);
    QCOMPARE(failureOf(service->fetchNotifications()),
             QStringLiteral("fetchNotifications failed: 401"));
    // The plain road signs nobody out.
    QVERIFY(env.auth().contains(pelorin::global::SettingsKeys::token));
    QVERIFY(env.settings().contains(pelorin::global::SettingsKeys::currentWorkspaceId));
}

// Runs the tests under a QCoreApplication, which gives the tasks an event loop without needing a
// display. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(NotificationServiceTest)

#include "notification_service_test.moc"
