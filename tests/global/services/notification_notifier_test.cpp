/*
 * Tests the notification state as a plain value and then its notifier against a fake server whose
 * list and status can be changed while a test runs. The notifier tests set up the token and routes
 * first, because asking the container for the notifier already starts a load. They then wait for a
 * notifier call and read the resulting state from the container. A failed load ends as an error
 * text within the state, while a failed mark call throws and leaves the state as it was.
 */
#include "global/services/notification_notifier.h"

#include "global/models/notification_state.h"
#include "platform/state/provider_container.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <exception>
#include <memory>

using pelorin::global::NotificationFilter;
using pelorin::global::NotificationModel;
using pelorin::global::NotificationNotifier;
using pelorin::global::notificationProvider;
using pelorin::global::NotificationState;
using pelorin::testing::RecordedRequest;
using pelorin::testing::Reply;
using pelorin::testing::TestEnvironment;
using pelorin::testing::waitForTask;

namespace {

// The mark routes are built by appending to this, so the closing slash is needed.
const QString listPath = QStringLiteral("/notification/notifications/");

// Only the id and the read flag matter to the tests; the rest is filler. The fifth field stays
// empty, and json() sends no key for it.
NotificationModel model(const QString &id, bool read)
{
    return NotificationModel{id,
                             QStringLiteral("Ana"),
                             QStringLiteral("added you to"),
                             QStringLiteral("Board"),
                             QString(),
                             QStringLiteral("b1"),
                             read};
}

// The form the server sends. Note that targetId travels as "target_id"; the notifier has to find
// these same keys when it loads.
QJsonObject json(const NotificationModel &n)
{
    return QJsonObject{{QStringLiteral("id"), n.id},
                       {QStringLiteral("actor"), n.actor},
                       {QStringLiteral("verb"), n.verb},
                       {QStringLiteral("target"), n.target},
                       {QStringLiteral("target_id"), n.targetId},
                       {QStringLiteral("read"), n.read}};
}

/// Serves a list the test can change, and answers the mark calls with a status of its choice.
struct Backend
{
    // The handlers copy the shared pointers and do not capture this. A Backend is declared after
    // its environment and so is destroyed first, and the routes that remain in the environment
    // still hold valid data.
    explicit Backend(TestEnvironment &env)
    {
        // Both members already have their values here, although they are declared below: member
        // initializers run before the constructor's body.
        auto items = list;
        auto reply = status;
        // List and status are read when a request comes in, not when the route is registered, so a
        // test can write through the pointers between two calls and the next request sees it.
        env.backend.on(QStringLiteral("GET"), listPath, [items, reply](const RecordedRequest &) {
            if (*reply != 200)
                return Reply::detail(*reply, QStringLiteral("down"));
            QJsonArray array;
            for (const NotificationModel &n : *items)
                array.append(json(n));
            return Reply::json(200, array);
        });
        // Answers the call but leaves the list as it is. An item that shows as read afterwards was
        // therefore marked by the notifier and not by this server.
        env.backend.on(
            QStringLiteral("POST"),
            listPath + QStringLiteral(":id/mark_read/"),
            [reply](const RecordedRequest &) { return Reply::json(*reply, QJsonObject{}); });
        // Has one path segment after the list path where the route above has two, so neither can
        // catch the other's requests.
        env.backend.on(
            QStringLiteral("POST"),
            listPath + QStringLiteral("mark_all_read/"),
            [reply](const RecordedRequest &) { return Reply::json(*reply, QJsonObject{}); });
    }

    std::shared_ptr<QList<NotificationModel>> list = std::make_shared<QList<NotificationModel>>();
    // Starts at 200, so a test only touches this to make the calls fail. One value serves all
    // three routes.
    std::shared_ptr<int> status = std::make_shared<int>(200);
};

} // namespace

class NotificationNotifierTest : public QObject
{
    Q_OBJECT

private slots:
    void filteredItemsAndUnreadCount_data();
    void filteredItemsAndUnreadCount();
    void copyWithReplacesGivenFields();
    void firstUseStartsLoad();
    void failedLoadKeepsItemsAndFilter();
    void withoutTokenLoadFailsWithMessage();
    void markReadMarksEveryItemWithThatId();
    void failedMarkLeavesStateUnchanged();
    void markAllReadMarksAll();
};

void NotificationNotifierTest::filteredItemsAndUnreadCount_data()
{
    QTest::addColumn<QList<bool>>("readFlags");
    QTest::addColumn<NotificationFilter>("filter");
    QTest::addColumn<QStringList>("expectedIds");
    QTest::addColumn<int>("unread");

    // Gives n0 unread, n1 read and n2 unread. The unread column stays 2 for each filter on this
    // list, since the count covers all items and not just the filtered ones.
    const QList<bool> mixed{false, true, false};
    QTest::newRow("allKeepsOrder")
        << mixed << NotificationFilter::all << QStringList{"n0", "n1", "n2"} << 2;
    QTest::newRow("unreadOnly") << mixed << NotificationFilter::unread << QStringList{"n0", "n2"}
                                << 2;
    QTest::newRow("readOnly") << mixed << NotificationFilter::read << QStringList{"n1"} << 2;
    // A filter that matches nothing gives an empty list, while the two unread items are still
    // counted.
    QTest::newRow("readWithNoneRead")
        << QList<bool>{false, false} << NotificationFilter::read << QStringList{} << 2;
    QTest::newRow("empty") << QList<bool>{} << NotificationFilter::all << QStringList{} << 0;
}

// Works on a state built by hand, without environment or server. The ids come from the position,
// n0, n1 and so on, so the expected ids also check that filtering keeps the order.
void NotificationNotifierTest::filteredItemsAndUnreadCount()
{
    QFETCH(QList<bool>, readFlags);
    QFETCH(NotificationFilter, filter);
    QFETCH(QStringList, expectedIds);
    QFETCH(int, unread);

    NotificationState state;
    for (int i = 0; i < readFlags.size(); ++i)
        state.items.append(model(QStringLiteral("n%1").arg(i), readFlags.at(i)));
    state.filter = filter;
    QStringList ids;
    for (const NotificationModel &n : state.filteredItems())
        ids.append(n.id);
    QCOMPARE(ids, expectedIds);
    QCOMPARE(state.unreadCount(), unread);
}

// The arguments are, in order, items, filter, loading flag, error and a flag that clears the
// error. An absent value means keep the old one, which is why clearing the error needs a flag of
// its own.
void NotificationNotifierTest::copyWithReplacesGivenFields()
{
    NotificationState state;
    // The copies below are all made from this state, so "old" is what shows through wherever no
    // new error is given.
    state.error = QStringLiteral("old");
    const NotificationState loading = state.copyWith(std::nullopt, std::nullopt, true);
    QVERIFY(loading.isLoading);
    QCOMPARE(loading.error, std::optional<QString>(QStringLiteral("old")));
    const NotificationState replaced =
        state.copyWith(std::nullopt, NotificationFilter::read, std::nullopt, QStringLiteral("new"));
    QCOMPARE(replaced.filter, NotificationFilter::read);
    QCOMPARE(replaced.error, std::optional<QString>(QStringLiteral("new")));
    // Given a new error and the clear flag together, the flag wins.
    const NotificationState cleared =
        state.copyWith(std::nullopt, std::nullopt, std::nullopt, QStringLiteral("new"), true);
    QVERIFY(!cleared.error.has_value());
}

void NotificationNotifierTest::firstUseStartsLoad()
{
    TestEnvironment env;
    env.storeToken(QStringLiteral("tok"));
    // The routes and the list have to be in place before the notifier is asked for below, as that
    // call starts the first request.
    Backend backend(env);
    *backend.list = {model(QStringLiteral("a"), false), model(QStringLiteral("b"), true)};

    NotificationNotifier &notifier = env.container->notifier(notificationProvider);
    // Must come before anything that waits: once the event loop runs, the first load could finish
    // and the flag would be down again.
    QVERIFY(env.container->read(notificationProvider).isLoading);
    // The first load is running; a second one wins and both end with the same list.
    waitForTask(notifier.load());
    const NotificationState state = env.container->read(notificationProvider);
    QVERIFY(!state.isLoading);
    QCOMPARE(state.items.size(), 2);
    QCOMPARE(state.unreadCount(), 1);
    QVERIFY(!state.error.has_value());
    // Only a lower bound, because two loads overlap here and the test does not fix how many
    // requests they make together.
    QVERIFY(env.backend.requestsTo(QStringLiteral("GET"), listPath).size() >= 1);
}

// Loads one item, sets a filter, then lets the next load fail with 500: the item and the filter
// must survive, and only the error is added. A last load with status 200 has to take the error
// away again.
void NotificationNotifierTest::failedLoadKeepsItemsAndFilter()
{
    TestEnvironment env;
    env.storeToken(QStringLiteral("tok"));
    Backend backend(env);
    *backend.list = {model(QStringLiteral("a"), false)};
    NotificationNotifier &notifier = env.container->notifier(notificationProvider);
    waitForTask(notifier.load());
    notifier.applyFilter(NotificationFilter::unread);

    *backend.status = 500;
    // Returns normally although the server refused: load() reports through the state, so there is
    // nothing to catch here.
    waitForTask(notifier.load());
    const NotificationState state = env.container->read(notificationProvider);
    QCOMPARE(state.items.size(), 1);
    QCOMPARE(state.filter, NotificationFilter::unread);
    QVERIFY(!state.isLoading);
    QCOMPARE(state.error, std::optional<QString>(QStringLiteral("fetchNotifications failed: 500")));

    *backend.status = 200;
    waitForTask(notifier.load());
    QVERIFY(!env.container->read(notificationProvider).error.has_value());
}

// The server would answer with 200, so the missing token is the only cause of failure. The empty
// request record shows that the load gave up before sending.
void NotificationNotifierTest::withoutTokenLoadFailsWithMessage()
{
    TestEnvironment env;
    Backend backend(env);
    NotificationNotifier &notifier = env.container->notifier(notificationProvider);
    waitForTask(notifier.load());
    const NotificationState state = env.container->read(notificationProvider);
    QCOMPARE(state.error, std::optional<QString>(QStringLiteral("Token not found")));
    QVERIFY(state.items.isEmpty());
    QVERIFY(env.backend.requests().isEmpty());
}

// The list holds the ids a, b and a again. The item passed in is a new object that shares just its
// contents with the loaded ones, so the match must go by id, and it must not stop at the first
// hit.
void NotificationNotifierTest::markReadMarksEveryItemWithThatId()
{
    TestEnvironment env;
    env.storeToken(QStringLiteral("tok"));
    Backend backend(env);
    *backend.list = {model(QStringLiteral("a"), false),
                     model(QStringLiteral("b"), false),
                     model(QStringLiteral("a"), false)};
    NotificationNotifier &notifier = env.container->notifier(notificationProvider);
    waitForTask(notifier.load());

    waitForTask(notifier.markRead(model(QStringLiteral("a"), false)));
    const NotificationState state = env.container->read(notificationProvider);
    QCOMPARE(state.items.at(0).read, true);
    QCOMPARE(state.items.at(1).read, false);
    QCOMPARE(state.items.at(2).read, true);
    // The mark call is the last request, so the flags above were not fetched with a new load.
    QCOMPARE(env.backend.lastRequest().path, listPath + QStringLiteral("a/mark_read/"));
}

void NotificationNotifierTest::failedMarkLeavesStateUnchanged()
{
    TestEnvironment env;
    env.storeToken(QStringLiteral("tok"));
    Backend backend(env);
    *backend.list = {model(QStringLiteral("a"), false)};
    NotificationNotifier &notifier = env.container->notifier(notificationProvider);
    waitForTask(notifier.load());
    // A copy taken after the successful load. The last check compares the whole state with it, so
    // a changed flag, a leftover loading mark or an error text would each show.
    const NotificationState before = env.container->read(notificationProvider);

    *backend.status = 500;
    QString failure;
    try {
        waitForTask(notifier.markRead(model(QStringLiteral("a"), false)));
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    QCOMPARE(failure, QStringLiteral("markRead failed: 500"));
    try {
        waitForTask(notifier.markAllRead());
        // Reached only if no exception came; it removes the text of the first failure, so that a
        // wrong success shows as an empty string.
        failure.clear();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    QCOMPARE(failure, QStringLiteral("markAllRead failed: 500"));
    QVERIFY(env.container->read(notificationProvider) == before);
}

// Both items start unread and the server's list stays so, hence a count of 0 can only come from
// the notifier's own update.
void NotificationNotifierTest::markAllReadMarksAll()
{
    TestEnvironment env;
    env.storeToken(QStringLiteral("tok"));
    Backend backend(env);
    *backend.list = {model(QStringLiteral("a"), false), model(QStringLiteral("b"), false)};
    NotificationNotifier &notifier = env.container->notifier(notificationProvider);
    waitForTask(notifier.load());
    waitForTask(notifier.markAllRead());
    QCOMPARE(env.container->read(notificationProvider).unreadCount(), 0);
    QCOMPARE(env.backend.lastRequest().path, listPath + QStringLiteral("mark_all_read/"));
}

// No widgets are used here, so an application object without a GUI is enough; it still supplies
// the event loop that the network calls need.
QTEST_GUILESS_MAIN(NotificationNotifierTest)

#include "notification_notifier_test.moc"
