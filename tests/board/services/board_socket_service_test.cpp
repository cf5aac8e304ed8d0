/*
 * Drives the board feed against a fake backend, covering the address it builds, when it refuses to
 * open, and how messages, reconnects and token changes act on feeds and task loads. Tests get a
 * feed by waiting on the future of boardSocketProvider, which throws when the feed cannot be
 * opened, so a token has to be stored first. Connecting and reloading finish later, so the tests
 * poll the backend's connected feeds and recorded requests. Each of those tests builds its own
 * TestEnvironment, so counts start at zero.
 */
#include "board/services/board_socket_service.h"

#include "board/services/board_providers.h"
#include "global/services/feed_socket.h"
#include "global/services/platform_providers.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "platform/env/env_file.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using board::BoardSocketService;
using testing::FakeBackend;
using testing::Reply;
using testing::TestEnvironment;

namespace {

using Feed = std::shared_ptr<BoardSocketService>;

// A failed future comes out of this call as an exception. The returned pointer may be dropped: the
// feed is expected to stay connected without it, as with b2 below.
Feed openFeed(TestEnvironment &env, const QString &boardId)
{
    return testing::waitForTask(env.container->future(board::boardSocketProvider(boardId)));
}

// An empty result means the feed opened, so the same helper serves for checks of success and of
// failure.
QString failureOf(TestEnvironment &env, const QString &boardId)
{
    try {
        openFeed(env, boardId);
        return QString();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

// Waits for the exact number, so it follows feeds closing as well as opening. A count of 0 holds
// at once if nothing has connected yet, so wait for 1 before waiting for 0.
bool waitForFeeds(TestEnvironment &env, int count)
{
    return QTest::qWaitFor([&] { return env.backend.connectedFeeds().size() == count; }, 5000);
}

// Counts the loads since env was built, not since the last call.
int taskLoads(TestEnvironment &env)
{
    return int(env.backend.requestsTo("GET", "/board/tasks/").size());
}

} // namespace

class BoardSocketServiceTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs address() once per row added here. QFETCH there needs the same column names and
    // types.
    void address_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("boardId");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "ws://h/ws"
                               << "12"
                               << "tok"
                               << "ws://h/ws/board/12/?token=tok";
        // The slash ending the base is not doubled. The id stays one path segment: its space
        // becomes %20 and its slash %2F, so "b 1/x" cannot add a path level.
        QTest::newRow("idAsOneSegment") << "wss://h/ws/"
                                        << "b 1/x"
                                        << "tok"
                                        << "wss://h/ws/board/b%201%2Fx/?token=tok";
        // A space in the token is written as +, so a real plus has to become %2B to stay distinct,
        // and & becomes %26 or it would end the value after "c".
        QTest::newRow("tokenFormEncoded") << "ws://h"
                                          << "1"
                                          << "a+b c&d"
                                          << "ws://h/board/1/?token=a%2Bb+c%26d";
    }

    void address()
    {
        QFETCH(QString, base);
        QFETCH(QString, boardId);
        QFETCH(QString, token);
        QFETCH(QString, address);
        // The default form of toString() shows %20 as a space, which would hide the encoding under
        // test.
        QCOMPARE(BoardSocketService::feedAddress(base, boardId, token).toString(QUrl::FullyEncoded),
                 address);
    }

    void oneFeedPerBoardCarryingTheToken()
    {
        TestEnvironment env;
        env.storeToken("tok");
        const Feed first = openFeed(env, "b1");
        const Feed again = openFeed(env, "b1");
        // Equal addresses prove one shared object, because first is still held when the second
        // request is made.
        QCOMPARE(first.get(), again.get());
        QVERIFY(waitForFeeds(env, 1));
        const auto feed = env.backend.connectedFeeds().first();
        QCOMPARE(feed.path, QStringLiteral("/ws/board/b1/"));
        QCOMPARE(feed.queryValue("token"), QStringLiteral("tok"));

        openFeed(env, "b2");
        QVERIFY(waitForFeeds(env, 2));
    }

    void withoutTokenTheHolderFails()
    {
        TestEnvironment env;
        QCOMPARE(failureOf(env, "b1"), QStringLiteral("Token not found"));
        // The missing token stops the opening before any connection reaches the backend.
        QVERIFY(env.backend.connectedFeeds().isEmpty());
    }

    void plainFeedRefusedBesideSecureService()
    {
        TestEnvironment env;
        env.storeToken("tok");
        QTemporaryDir dir;
        const QString path = dir.filePath("env.prod");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BASE_URL=https://api.example\nWEBSOCKET_URL=" + env.backend.wsBaseUrl().toUtf8()
                   + "/ws\n");
        file.close();
        platform::EnvFile secure;
        secure.load(path);
        // The override comes before the first feed is requested, so the service address is https
        // while the feed address is the fake backend's own.
        env.container->overrideValue(global::envProvider,
                                     static_cast<const platform::EnvFile *>(&secure));
        QVERIFY(failureOf(env, "b1").startsWith("Refusing an unencrypted board feed"));
    }

    void messages_data()
    {
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<int>("reloads");
        // The frames to be ignored come before a task frame, so the feed also has to survive them
        // and still handle what follows.
        QTest::newRow("task") << QStringList{R"({"model":"task"})"} << 1;
        QTest::newRow("otherModelThenTask")
            << QStringList{R"({"model":"project"})", R"({"model":"task"})"} << 1;
        QTest::newRow("notJsonThenTask") << QStringList{"not json", R"({"model":"task"})"} << 1;
        QTest::newRow("twoTasks") << QStringList{R"({"model":"task"})", R"({"model":"task"})"} << 2;
    }

    void messages()
    {
        QFETCH(QStringList, frames);
        QFETCH(int, reloads);
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("GET", "/board/tasks/", Reply::raw(200, "[]", "application/json"));
        env.container->notifier(board::selectedBoardIdProvider).setState(QStringLiteral("b1"));
        const Feed feed = openFeed(env, "b1");
        QVERIFY(waitForFeeds(env, 1));
        // The spy must exist before the first frame is pushed, since a signal sent earlier is not
        // recorded.
        QSignalSpy handled(feed.get(), &BoardSocketService::taskMessageHandled);
        for (const QString &frame : frames)
            env.backend.pushText("/ws/board/b1/", frame);
        QVERIFY(QTest::qWaitFor([&] { return handled.size() == reloads; }, 5000));
        // Nothing else in this test asks for the tasks, so the loads counted come from the frames.
        // Two task frames give two loads, not one merged load.
        QVERIFY(QTest::qWaitFor([&] { return taskLoads(env) == reloads; }, 5000));
    }

    void reconnectReloadsTheTasks()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("GET", "/board/tasks/", Reply::raw(200, "[]", "application/json"));
        env.container->notifier(board::selectedBoardIdProvider).setState(QStringLiteral("b1"));
        const Feed feed = openFeed(env, "b1");
        // Set before the drop, so that the reconnect comes after 10 ms, well within the 5 second
        // waits.
        feed->channel()->setRetryDelay([](int) { return std::chrono::milliseconds(10); });
        QVERIFY(waitForFeeds(env, 1));
        QCOMPARE(env.backend.dropFeed("/ws/board/b1/"), 1);
        // No frame is pushed here, so this load can only come from the feed's return.
        QVERIFY(QTest::qWaitFor([&] { return taskLoads(env) == 1; }, 5000));
        QVERIFY(waitForFeeds(env, 1));
    }

    void tokenChangeClosesFeedsAndDropsEntries()
    {
        TestEnvironment env;
        env.storeToken("tok");
        // No pointer to the feed is kept, so the test itself holds nothing open when the token
        // goes.
        QCOMPARE(failureOf(env, "b1"), QString());
        QVERIFY(waitForFeeds(env, 1));

        // Sign-out deletes the token: the feed closes.
        env.auth().remove(global::SettingsKeys::token);
        QVERIFY(waitForFeeds(env, 0));

        // The next user's feed carries their own token.
        env.storeToken("tok2");
        const Feed next = openFeed(env, "b1");
        QVERIFY(waitForFeeds(env, 1));
        QCOMPARE(env.backend.connectedFeeds().first().queryValue("token"), QStringLiteral("tok2"));
        Q_UNUSED(next);
    }

    void failedEntryDroppedWhenATokenArrives()
    {
        TestEnvironment env;
        env.storeToken("tok");
        openFeed(env, "b0"); // installs the watch of the token
        env.auth().remove(global::SettingsKeys::token);
        QCOMPARE(failureOf(env, "b1"), QStringLiteral("Token not found"));
        env.storeToken("tok3");
        // A failure kept from the request above would give "Token not found" again. The empty text
        // shows that the stored token led to a fresh attempt.
        QCOMPARE(failureOf(env, "b1"), QString());
    }
};

QTEST_GUILESS_MAIN(BoardSocketServiceTest)
#include "board_socket_service_test.moc"
