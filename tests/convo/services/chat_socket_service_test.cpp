/*
 * Runs the chat feed service against a fake backend and checks what its frames do to the rest of
 * the chat state. A test readies an environment, opens a feed with create, and then either hands
 * frames straight to handleFrame or lets the backend push them over the socket. The results are
 * read from the providers in the environment's container: held messages, channel entries, chat
 * events and the channel list. Frames apply at a later turn of the event loop, so a check needs a
 * delivered turn or a polling wait first. The last tests cover the session's end and the providers
 * around the feed, without opening one.
 */
#include "convo/services/chat_socket_service.h"

#include "convo/services/chat_feeds.h"
#include "convo/services/chat_providers.h"
#include "core/services/session.h"
#include "global/services/feed_socket.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "tests/support/settle.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <memory>

using namespace pelorin;
using namespace std::chrono_literals;
using convo::ChatSocketService;
using testing::Reply;
using testing::TestEnvironment;

namespace {

// Builds a message as the server sends it. The sender decides whose it is: prepare signs in user
// 1, so sender 1 makes an own message and 2 somebody else's. The content follows from the id, so
// "m3" always reads "text of m3", which the channel entry tests compare against.
QJsonObject messageObject(const QString &id,
                          int sender,
                          const QString &channel = QStringLiteral("c1"),
                          const QString &createdAt = QStringLiteral("2024-05-01T10:00:00Z"))
{
    // Messages that use the default time all tie on created_at, so the orders the tests expect
    // among them do not come from differing times.
    return QJsonObject{{"id", id},
                       {"created_at", createdAt},
                       {"sender", QJsonObject{{"id", sender}, {"full_name", "S"}}},
                       {"message_type", "text"},
                       {"content", QStringLiteral("text of ") + id},
                       {"channel", channel}};
}

// Wraps messages as one complete page: the count equals the number of results and both page links
// are JSON null, so nothing points to a further page. The messages keep the order given.
QJsonObject pageOf(const QList<QJsonObject> &messages)
{
    QJsonArray results;
    for (const QJsonObject &message : messages)
        results.append(message);
    return QJsonObject{{"count", int(results.size())},
                       {"previous", QJsonValue()},
                       {"next", QJsonValue()},
                       {"results", results}};
}

// Serialises an object to the bytes of a feed frame; callers turn them into text with fromUtf8,
// because handleFrame takes a QString.
QByteArray frame(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Counts the changes of channel c1's held messages while screen lives.
void countChanges(TestEnvironment &env, QObject &screen, int &changes)
{
    // listen reports later changes only, not the value held at the start, so the counter stays 0
    // until something changes. The counter is captured by reference and has to stay valid as long
    // as screen can still be called.
    env.container->listen(convo::messagesProvider("c1"),
                          &screen,
                          [&changes](const auto &, const auto &) { ++changes; });
}

// Returns the ids in held order. While the channel has no value it returns the single entry "no
// data", so a channel that never loaded cannot pass for one that loaded empty.
QStringList heldIds(TestEnvironment &env, const QString &channel)
{
    QStringList ids;
    // Reading also creates the channel's holder, which then starts loading its first page. Polling
    // with this function is therefore enough to get the messages in.
    const auto state = env.container->read(convo::messagesProvider(channel));
    if (!state.hasValue())
        return {QStringLiteral("no data")};
    for (const auto &message : state.value().messages())
        ids.append(message.id());
    return ids;
}

/// A signed-in user 1 in Corvale "k1" whose channel "c1" holds m1 (own), m2 and the local copy
/// temp-5, and whose channel list holds c1 (3 unread) and c2.
void prepare(TestEnvironment &env)
{
    // create throws when no token is stored, so this has to come before any feed is opened.
    env.storeToken(QStringLiteral("tok-secret-123"));
    env.settings().put(global::SettingsKeys::userId, QStringLiteral("1"));
    env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("k1"));
    // Default answers for the two lists. A test that needs others registers the same method and
    // path again after prepare, and the later answer is the one served.
    env.backend.on("GET",
                   "/chat/messages/",
                   Reply::json(200, pageOf({messageObject("m1", 1), messageObject("m2", 2)})));
    env.backend.on("GET",
                   "/chat/channels/",
                   Reply::json(200,
                               QJsonArray{QJsonObject{{"id", "c1"}, {"unread_count", 3}},
                                          QJsonObject{{"id", "c2"}, {"unread_count", 0}}}));
    // Feeds opened through this environment retry after 1 ms, so reconnect tests do not sit
    // through the program's real delays. The test about those delays sets its own on the feed.
    env.container->read(convo::chatFeedsProvider)->setRetryDelay([](int) { return 1ms; });
}

// Kept at file level because a Qt message handler is a plain function pointer and cannot capture a
// test's local list.
QStringList g_logged;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_logged.append(message);
}

/// Gives the feed a frame and lets the turn of the event loop it applies at pass.
void handle(ChatSocketService &service, const QString &text)
{
    // Only queues the text; nothing has changed in the providers when this returns.
    service.handleFrame(text);
    // The batch hands the frame over at the next turn of the loop: that turn, now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// Channel c1's messages held and a feed service of it, their changes counted from then on.
struct CountedChannel
{
    // The order of the members matters: they are destroyed in reverse, so screen ends its
    // listening and the service goes while the environment and its container still exist.
    TestEnvironment env;
    std::unique_ptr<ChatSocketService> service;
    QObject screen;
    int changes = 0;

    // False when c1's messages never load.
    bool open()
    {
        prepare(env);
        // The first page has to be in before the counting starts, or its arrival would count as a
        // change.
        if (!QTest::qWaitFor(
                [this] { return env.container->read(convo::messagesProvider("c1")).hasValue(); }))
            return false;
        service = ChatSocketService::create(QStringLiteral("c1"), env.key(), *env.container);
        // Comes last, so that neither the loading nor the opening of the feed is part of the
        // count.
        countChanges(env, screen, changes);
        return true;
    }
};

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus "_data". Each test
// builds its own TestEnvironment for every row, so tests share no chat state, only what belongs to
// the process, such as the time zone and the logging set-up.
class ChatSocketServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // POSIX zone strings count westward, so "IST-5:30" lies 5 h 30 min ahead of UTC. With a
        // fixed offset other than zero, a time left in UTC cannot be mistaken for a local one on a
        // machine that runs in UTC.
        qputenv("TZ", "IST-5:30");
        // The C library picks up a changed TZ only when told to, so this has to follow qputenv and
        // come before the first time conversion.
        tzset();
    }

    void createConnectsWithTheTokenAsQueryValue()
    {
        TestEnvironment env;
        prepare(env);
        // The spy has to exist before create, or it could miss the handshake it is there to catch.
        QSignalSpy connected(&env.backend, &testing::FakeBackend::feedConnected);
        auto service =
            ChatSocketService::create(QStringLiteral("a?b c"), env.key(), *env.container);
        QVERIFY(connected.wait(5000));
        const auto feeds = env.backend.connectedFeeds();
        QCOMPARE(feeds.size(), 1);
        // The id is one encoded path segment: its "?" does not start the query.
        QCOMPARE(feeds.first().path, QStringLiteral("/ws/chat/a?b c/"));
        QCOMPARE(feeds.first().queryValue("token"), QStringLiteral("tok-secret-123"));
        // The backend sees the handshake before the client has its answer, so the client's side is
        // polled instead of checked at once.
        QTRY_VERIFY(service->feed().isConnected());
    }

    // A server that accepts the conversation's feed and closes it at once, again and again,
    // with or without a frame first (an error, a shutdown notice): the feed is reopened at
    // growing intervals, not about once a second, and the gap reloads come no faster.
    void feedClosedAtOnceIsReopenedLessAndLessOften_data()
    {
        QTest::addColumn<QString>("lastFrame");
        // A null text makes the backend close without sending anything first. The other row sends
        // one frame before closing, to show that a received frame alone does not count as a
        // lasting connection.
        QTest::newRow("withoutAFrame") << QString();
        QTest::newRow("afterOneFrame") << QStringLiteral("{\"type\":\"error\"}");
    }

    void feedClosedAtOnceIsReopenedLessAndLessOften()
    {
        QFETCH(QString, lastFrame);
        TestEnvironment env;
        prepare(env);
        QTRY_VERIFY(env.container->read(convo::messagesProvider("c1")).hasValue());
        // Counted after the first page has loaded, so the difference at the end holds nothing but
        // the reloads made for the gaps.
        const qsizetype loads = env.backend.requestsTo("GET", "/chat/messages/").size();
        env.backend.setClosingFeedsAtOnce(QStringLiteral("/ws/chat/"), true, lastFrame);
        QElapsedTimer clock;
        QList<qint64> handshakes;
        connect(&env.backend, &testing::FakeBackend::feedConnected, &env.backend, [&] {
            handshakes.append(clock.elapsed());
        });
        clock.start();
        auto service = ChatSocketService::create(QStringLiteral("c1"), env.key(), *env.container);
        QList<int> retries;
        // The program's own delays, a twentieth as long.
        service->feed().setRetryDelay([&retries](int retry) {
            retries.append(retry);
            return global::FeedSocket::defaultRetryDelay(retry) / 20;
        });
        // Five handshakes are one opening and four reopenings, which gives the four delays
        // measured below.
        QTRY_COMPARE_WITH_TIMEOUT(handshakes.size(), 5, 20000);
        // The retry number keeps growing across handshakes that succeed. If a handshake or a
        // single frame reset it, the list would read 1, 1, 1, 1 and the feed would reopen at the
        // shortest delay for ever.
        QCOMPARE(retries.mid(0, 4), (QList<int>{1, 2, 3, 4}));
        // 50, 100, 200 and 400 ms, each up to a fifth shorter.
        QVERIFY2(handshakes.at(4) - handshakes.at(0) >= 600,
                 qPrintable(QString::number(handshakes.at(4) - handshakes.at(0))));
        // Closing is switched off and the feed disposed before the requests are counted, so that
        // no further reopening shifts the numbers being compared.
        env.backend.setClosingFeedsAtOnce(QStringLiteral("/ws/chat/"), false);
        service->dispose();
        // One reload of the gap for each reopening, none more.
        QVERIFY(testing::waitUntilSettled(*env.container));
        // The first handshake follows no gap and reloads nothing: five handshakes mean four
        // reloads.
        QCOMPARE(env.backend.requestsTo("GET", "/chat/messages/").size() - loads,
                 handshakes.size() - 1);
    }

    void createWithoutTokenFails()
    {
        // prepare is left out on purpose, since it would store a token.
        TestEnvironment env;
        QString message;
        try {
            ChatSocketService::create(QStringLiteral("c1"), env.key(), *env.container);
        } catch (const std::exception &error) {
            message = QString::fromUtf8(error.what());
        }
        // The text stays empty if create does not throw, so this comparison also fails when no
        // exception comes. The next check shows that the refusal came before any connection was
        // made.
        QCOMPARE(message, QStringLiteral("Token not found"));
        QVERIFY(env.backend.connectedFeeds().isEmpty());
    }

    void plainFeedRefusedForSecureBackend()
    {
        TestEnvironment env;
        // With a token in place, the refusal can only be about the address and not about the
        // missing token of the test above.
        env.storeToken(QStringLiteral("tok"));
        const QString path = env.dataDirectory() + QStringLiteral("/secure.env");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BASE_URL=https://api.example\nWEBSOCKET_URL=ws://api.example/ws\n");
        // Closing flushes the text to disk; load opens the file by its path and could otherwise
        // read it empty.
        file.close();
        env.env.load(path);
        QString message;
        try {
            ChatSocketService::create(QStringLiteral("c1"), env.key(), *env.container);
        } catch (const std::exception &error) {
            message = QString::fromUtf8(error.what());
        }
        QCOMPARE(message, QStringLiteral("The chat feed address is not secure"));
    }

    // Each row gives a raw frame, the ids c1 holds afterwards, whether the latest chat event
    // changes and whether the channel list starts to reload. Malformed and unknown frames expect
    // all three to stay as they were.
    void frames_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("event");
        QTest::addColumn<bool>("teamsReload");
        const QStringList held{"m1", "m2", "temp-5"};
        // The own message m3 carries the local copy's temp_id, so it takes the place of temp-5 and
        // the list keeps three entries. The same temp_id from sender 2 must not remove the user's
        // local copy, and m3 is added beside it.
        QJsonObject echo = messageObject("m3", 1);
        echo.insert("temp_id", "temp-5");
        QJsonObject foreignEcho = messageObject("m3", 2);
        foreignEcho.insert("temp_id", "temp-5");
        // The pin refers to m9, which c1 does not hold. An update must not add a message to the
        // list, yet it still raises a chat event.
        QJsonObject pin = messageObject("m9", 2);
        pin.insert("update_type", "pin");
        pin.insert("pinned", true);
        QJsonObject badMessage = messageObject("m3", 2);
        badMessage.remove("channel");

        QTest::newRow("created") << frame(
            {{"type", "message_created"}, {"message", messageObject("m3", 2)}})
                                 << QStringList{"m1", "m2", "temp-5", "m3"} << true << false;
        QTest::newRow("echoOfLocalCopy") << frame({{"type", "message_created"}, {"message", echo}})
                                         << QStringList{"m1", "m2", "m3"} << true << false;
        QTest::newRow("tempIdOfAnotherSender")
            << frame({{"type", "message_created"}, {"message", foreignEcho}})
            << QStringList{"m1", "m2", "temp-5", "m3"} << true << false;
        QTest::newRow("updatedReplaces")
            << frame({{"type", "message_updated"}, {"message", messageObject("m2", 2)}}) << held
            << true << false;
        QTest::newRow("pinOfMessageNotHeld")
            << frame({{"type", "message_updated"}, {"message", pin}}) << held << true << false;
        // A deletion removes the message but raises no chat event. The row after it lacks
        // channel_id, and then m2 stays even though c1 holds it and the frame came in on c1's
        // feed.
        QTest::newRow("deleted") << frame(
            {{"type", "message_deleted"}, {"message_id", "m2"}, {"channel_id", "c1"}})
                                 << QStringList{"m1", "temp-5"} << false << false;
        QTest::newRow("deletedWithoutChannel")
            << frame({{"type", "message_deleted"}, {"message_id", "m2"}}) << held << false << false;
        // The three channel frames carry no details; their type alone makes the channel list load
        // again, and the held messages stay untouched.
        QTest::newRow("channelCreated")
            << frame({{"type", "channel_created"}}) << held << false << true;
        QTest::newRow("channelUpdated")
            << frame({{"type", "channel_updated"}}) << held << false << true;
        QTest::newRow("channelDeleted")
            << frame({{"type", "channel_deleted"}}) << held << false << true;
        QTest::newRow("unknownType") << frame({{"type", "typing"}}) << held << false << false;
        QTest::newRow("noType") << frame({{"message", messageObject("m3", 2)}}) << held << false
                                << false;
        QTest::newRow("typeNotText") << frame({{"type", 3}}) << held << false << false;
        QTest::newRow("notJson") << QByteArray("hello") << held << false << false;
        QTest::newRow("jsonList") << QByteArray("[1,2]") << held << false << false;
        QTest::newRow("messageMissing")
            << frame({{"type", "message_created"}}) << held << false << false;
        QTest::newRow("messageWithoutChannel")
            << frame({{"type", "message_created"}, {"message", badMessage}}) << held << false
            << false;
    }

    void frames()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        QFETCH(bool, event);
        QFETCH(bool, teamsReload);
        TestEnvironment env;
        prepare(env);
        QObject screen;
        env.container->watch(convo::getTeamsProvider, &screen, [](const auto &) {});
        // The first load of the list has to finish here, so that isReloading below tells of a
        // reload caused by the frame and not of that first load.
        QTRY_VERIFY(env.container->read(convo::getTeamsProvider).hasValue());
        QTRY_VERIFY(env.container->read(convo::messagesProvider("c1")).hasValue());
        // The server's page has only m1 and m2; the local copy temp-5 is added here, once the page
        // is in, as a message sent but not yet confirmed would be.
        env.container->notifier(convo::messagesProvider("c1"))
            .addOptimisticMessage(convo::Message::fromJson(messageObject("temp-5", 1)));
        // Taken before the frame, because the test asks whether the latest event was replaced, not
        // what it holds.
        const auto before = env.container->read(convo::chatEventsProvider).value();

        auto service = ChatSocketService::create(QStringLiteral("c1"), env.key(), *env.container);
        handle(*service, QString::fromUtf8(text));
        QCOMPARE(heldIds(env, "c1"), expected);
        QCOMPARE(env.container->read(convo::chatEventsProvider).value() != before, event);
        QCOMPARE(env.container->read(convo::getTeamsProvider).isReloading(), teamsReload);

        // A later good frame is still handled.
        handle(*service,
               QString::fromUtf8(
                   frame({{"type", "message_created"}, {"message", messageObject("m7", 2)}})));
        QCOMPARE(heldIds(env, "c1").last(), QStringLiteral("m7"));
    }

    // Shows that a frame decoded away from the main thread still keeps its place in the queue:
    // whatever comes after it waits until it has been applied.
    void longFrameDecodesAsideAndKeepsTheOrder()
    {
        TestEnvironment env;
        prepare(env);
        QTRY_VERIFY(env.container->read(convo::messagesProvider("c1")).hasValue());
        auto service = ChatSocketService::create(QStringLiteral("c1"), env.key(), *env.container);
        QJsonObject huge = messageObject("m8", 2);
        // 4 MiB of text, long enough that decoding is not done within the turn that delivers the
        // frame.
        huge.insert("content", QString(4 * 1024 * 1024, 'w'));
        handle(*service,
               QString::fromUtf8(frame({{"type", "message_created"}, {"message", huge}})));
        // Not applied while it is decoded; a short frame after it waits for it.
        QCOMPARE(heldIds(env, "c1"), QStringList({"m1", "m2"}));
        handle(*service,
               QString::fromUtf8(
                   frame({{"type", "message_created"}, {"message", messageObject("m9", 2)}})));
        // An unreadable frame in the queue must drop out alone, without holding back or losing m8
        // and m9 ahead of it.
        handle(*service, QStringLiteral("not json"));
        QCOMPARE(heldIds(env, "c1"), QStringList({"m1", "m2"}));
        QTRY_COMPARE(heldIds(env, "c1"), QStringList({"m1", "m2", "m8", "m9"}));
        const auto held = env.container->read(convo::messagesProvider("c1")).value().messages();
        // Index 2 is m8, after m1 and m2. Its full length shows that the text came through the
        // decoding uncut.
        QCOMPARE(held.at(2).content().value_or(QString()).size(), 4 * 1024 * 1024);
        // Once the queue is empty, short frames apply at the next turn again.
        handle(*service,
               QString::fromUtf8(
                   frame({{"type", "message_created"}, {"message", messageObject("m10", 2)}})));
        QCOMPARE(heldIds(env, "c1").last(), QStringLiteral("m10"));
    }

    void messageOfAnotherChannelMakesItsHolder()
    {
        TestEnvironment env;
        prepare(env);
        auto service = ChatSocketService::create(QStringLiteral("c1"), env.key(), *env.container);
        // Pins down the starting point: opening c1's feed alone makes no holder for c2, so the one
        // found below was made by the frame.
        QVERIFY(!env.container->exists(convo::messagesProvider("c2")));
        handle(*service,
               QString::fromUtf8(frame(
                   {{"type", "message_created"}, {"message", messageObject("m3", 2, "c2")}})));
        QVERIFY(env.container->exists(convo::messagesProvider("c2")));
        // It starts by loading its first page, which holds what the push said.
        QTRY_VERIFY(env.container->read(convo::messagesProvider("c2")).hasValue());
    }

    // The unread counts follow from the prepared list: c1 starts at 3, so a message in a closed
    // channel gives 3 + 1 = 4, while the open one ends at 0. c9 is not in the list and starts from
    // nothing, so it gets 1. With an unreadable time the message still counts and shows; only the
    // time is left out.
    void channelEntries_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<bool>("open");
        QTest::addColumn<qint64>("unread");
        QTest::addColumn<bool>("hasTime");
        QTest::newRow("closedChannel") << "c1"
                                       << "2024-05-01T10:00:00Z" << false << qint64(4) << true;
        QTest::newRow("openChannel") << "c1"
                                     << "2024-05-01T10:00:00Z" << true << qint64(0) << true;
        QTest::newRow("unreadableTime") << "c1"
                                        << "yesterday" << false << qint64(4) << false;
        QTest::newRow("unknownChannel") << "c9"
                                        << "2024-05-01T10:00:00Z" << false << qint64(1) << true;
    }

    void channelEntries()
    {
        QFETCH(QString, channel);
        QFETCH(QString, createdAt);
        QFETCH(bool, open);
        QFETCH(qint64, unread);
        QFETCH(bool, hasTime);
        TestEnvironment env;
        prepare(env);
        QObject screen;
        QList<convo::Chat> entries;
        // Watching keeps the channel's entry in use while the list loads and the frame is applied.
        env.container->watch(convo::chatUpdatesProvider(channel),
                             &screen,
                             [&entries](const convo::Chat &chat) { entries.append(chat); });
        QTRY_VERIFY(env.container->read(convo::getTeamsProvider).hasValue());
        if (open) {
            // A channel counts as open when it is the current chat. This waits for the list, so
            // that the chat set here is the loaded entry with its 3 unread.
            env.container->set(
                convo::currentChatProvider,
                std::optional(env.container->read(convo::chatUpdatesProvider(channel))));
        }
        auto service = ChatSocketService::create(QStringLiteral("c1"), env.key(), *env.container);
        handle(*service,
               QString::fromUtf8(frame({{"type", "message_created"},
                                        {"message", messageObject("m3", 2, channel, createdAt)}})));
        const convo::Chat entry = env.container->read(convo::chatUpdatesProvider(channel));
        QCOMPARE(entry.lastMessage(), QStringLiteral("text of m3"));
        QCOMPARE(entry.unreadCount(), unread);
        QCOMPARE(entry.lastMessageTime().has_value(), hasTime);
        if (hasTime) {
            // The time spec needs its own check, because comparing two QDateTime values compares
            // instants: 10:00 UTC equals 15:30 in the test's zone whichever of the two is stored.
            QCOMPARE(entry.lastMessageTime()->timeSpec(), Qt::LocalTime);
            QCOMPARE(*entry.lastMessageTime(),
                     QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC).toLocalTime());
        }

        // Another channel's entry does not change.
        const convo::Chat other = env.container->read(convo::chatUpdatesProvider("c2"));
        if (channel != QLatin1String("c2"))
            QCOMPARE(other.lastMessage(), QString());
    }

    // The entry shows the latest message as the server listed it, with or without an id. With an
    // id only the same id may change the text, so m7 leaves an entry listed as m8 alone even at
    // the same time. Without one, created_at decides: an edit at the shown time replaces the text,
    // an older one does not. A pin carried as message_created counts as an update too.
    void updatesChangeOnlyTheMessageTheEntryShows_data()
    {
        QTest::addColumn<QString>("listedId");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("pin");
        QTest::addColumn<QString>("messageId");
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("shown");
        const QString shownAt = QStringLiteral("2024-05-02T09:00:00Z");
        const QString olderAt = QStringLiteral("2024-04-20T08:00:00Z");
        QTest::newRow("unpinOfOlder")
            << ""
            << "message_updated" << true << "m1" << olderAt << "latest words";
        QTest::newRow("pinOfOlderById")
            << "m7"
            << "message_updated" << true << "m1" << olderAt << "latest words";
        QTest::newRow("pinOfMessageNobodyHolds")
            << "m7"
            << "message_updated" << true << "m99" << olderAt << "latest words";
        QTest::newRow("pinCarriedAsCreated")
            << ""
            << "message_created" << true << "m1" << olderAt << "latest words";
        QTest::newRow("editOfOlder")
            << ""
            << "message_updated" << false << "m1" << olderAt << "latest words";
        QTest::newRow("editOfShownByTime")
            << ""
            << "message_updated" << false << "m7" << shownAt << "text of m7";
        QTest::newRow("editOfShownById")
            << "m7"
            << "message_updated" << false << "m7" << shownAt << "text of m7";
        QTest::newRow("otherIdAtTheSameTime")
            << "m8"
            << "message_updated" << false << "m7" << shownAt << "latest words";
    }

    void updatesChangeOnlyTheMessageTheEntryShows()
    {
        QFETCH(QString, listedId);
        QFETCH(QString, type);
        QFETCH(bool, pin);
        QFETCH(QString, messageId);
        QFETCH(QString, createdAt);
        QFETCH(QString, shown);
        TestEnvironment env;
        prepare(env);
        QJsonObject latest{{"content", "latest words"}, {"created_at", "2024-05-02T09:00:00Z"}};
        // Without this key the entry has only its time to tell which message it shows.
        if (!listedId.isEmpty())
            latest.insert("id", listedId);
        env.backend.on(
            "GET",
            "/chat/channels/",
            Reply::json(200,
                        QJsonArray{QJsonObject{
                            {"id", "c1"}, {"unread_count", 3}, {"latest_message", latest}}}));
        QObject screen;
        // Keeps the entry in use from before the list loads until the frame has been applied.
        env.container->watch(convo::chatUpdatesProvider("c1"), &screen, [](const auto &) {});
        QTRY_VERIFY(env.container->read(convo::getTeamsProvider).hasValue());
        const convo::Chat before = env.container->read(convo::chatUpdatesProvider("c1"));
        QJsonObject message = messageObject(messageId, 2, QStringLiteral("c1"), createdAt);
        // This marks the message as a pin even where the frame's type says message_created.
        if (pin)
            message.insert("update_type", "pin");
        auto service = ChatSocketService::create(QStringLiteral("c1"), env.key(), *env.container);
        handle(*service, QString::fromUtf8(frame({{"type", type}, {"message", message}})));
        const convo::Chat entry = env.container->read(convo::chatUpdatesProvider("c1"));
        QCOMPARE(entry.lastMessage(), shown);
        // None of the rows is a new message, so the 3 unread from the list stay. The time must not
        // move either, or an old message that gets pinned would make the channel look recently
        // active.
        QCOMPARE(entry.unreadCount(), qint64(3));
        QCOMPARE(entry.lastMessageTime(), before.lastMessageTime());
    }

    void entryKeepsTheOldListWhileTheListReloads()
    {
        TestEnvironment env;
        prepare(env);
        QObject screen;
        env.container->watch(convo::chatUpdatesProvider("c1"), &screen, [](const auto &) {});
        QTRY_VERIFY(env.container->read(convo::getTeamsProvider).hasValue());
        // Starts a reload whose answer cannot come before the event loop runs again, so both
        // checks below see the state in between. Falling back to an empty entry there would make
        // the unread count drop to 0 for a moment.
        env.container->invalidate(convo::getTeamsProvider);
        QVERIFY(env.container->read(convo::getTeamsProvider).isReloading());
        QCOMPARE(env.container->read(convo::chatUpdatesProvider("c1")).unreadCount(), qint64(3));
    }

    void framesThatArriveTogetherApplyAsOneChange()
    {
        CountedChannel channel;
        QVERIFY(channel.open());
        // handleFrame is called directly, not through handle, so no turn of the loop passes and
        // all four frames wait together. m2 is already held and must be taken in without a second
        // entry.
        for (const char *id : {"m3", "m4", "m2", "m5"})
            channel.service->handleFrame(QString::fromUtf8(
                frame({{"type", "message_created"}, {"message", messageObject(id, 2)}})));
        QCOMPARE(channel.changes, 0);
        QTRY_COMPARE(heldIds(channel.env, "c1"), QStringList({"m1", "m2", "m3", "m4", "m5"}));
        QCOMPARE(channel.changes, 1);
    }

    void aBurstAppliesAtMostOnceAFrame()
    {
        CountedChannel channel;
        QVERIFY(channel.open());
        // Far more frames in one turn than are decoded on this thread: the rest go to workers.
        constexpr int burst = 20 * int(ChatSocketService::decodedPerTurn);
        QStringList expected{"m1", "m2"};
        QElapsedTimer span;
        span.start();
        for (int i = 0; i < burst; ++i) {
            const QString id = QStringLiteral("b%1").arg(i);
            expected.append(id);
            channel.service->handleFrame(QString::fromUtf8(
                frame({{"type", "message_created"}, {"message", messageObject(id, 2)}})));
        }
        // The ids must come out in the order they went in, although the decoding is spread over
        // several threads.
        QTRY_COMPARE_WITH_TIMEOUT(heldIds(channel.env, "c1"), expected, 20000);
        // The first turn's frames, then at most one change a frame's time.
        const qint64 ms = span.elapsed();
        // The time really taken sets the limit, so a slow machine is allowed more changes. The
        // fixed 2 leaves room for the first turn's frames and for the interval that the division
        // rounds away.
        QVERIFY2(channel.changes <= 2 + ms / ChatSocketService::appliedEveryMs,
                 qPrintable(QStringLiteral("%1 changes in %2 ms").arg(channel.changes).arg(ms)));
    }

    void aSecondFeedOfTheChannelLeavesTheFramesToTheFirst()
    {
        TestEnvironment env;
        prepare(env);
        QTRY_VERIFY(env.container->read(convo::messagesProvider("c1")).hasValue());
        auto first = ChatSocketService::create(QStringLiteral("c1"), env.key(), *env.container);
        auto second = ChatSocketService::create(QStringLiteral("c1"), env.key(), *env.container);
        QTRY_VERIFY(first->feed().isConnected() && second->feed().isConnected());
        QObject screen;
        int changes = 0;
        countChanges(env, screen, changes);
        // The returned 2 shows that the frame went out to both feeds, so one of them had to leave
        // it alone.
        QCOMPARE(env.backend.pushFrame(
                     "/ws/chat/c1/",
                     QJsonObject{{"type", "message_created"}, {"message", messageObject("m3", 2)}}),
                 2);
        QTRY_COMPARE(heldIds(env, "c1"), QStringList({"m1", "m2", "m3"}));
        // Both feeds' frames have come in by the time a later one shows.
        QCOMPARE(env.backend.pushFrame(
                     "/ws/chat/c1/",
                     QJsonObject{{"type", "message_created"}, {"message", messageObject("m4", 2)}}),
                 2);
        QTRY_COMPARE(heldIds(env, "c1"), QStringList({"m1", "m2", "m3", "m4"}));
        // Two messages over two feeds make two changes, not four. The ids could not show a frame
        // applied twice, because a message already held is not added again; only the count does.
        QCOMPARE(changes, 2);

        // With the first gone, the second applies them.
        first->dispose();
        // Waits until the backend has dropped the first feed too, so that the next push reaches
        // the second alone.
        QTRY_COMPARE(env.backend.connectedFeeds().size(), 1);
        env.backend.pushFrame(
            "/ws/chat/c1/",
            QJsonObject{{"type", "message_created"}, {"message", messageObject("m5", 2)}});
        QTRY_COMPARE(heldIds(env, "c1"), QStringList({"m1", "m2", "m3", "m4", "m5"}));
    }

    void reconnectAfterADropMergesTheGap()
    {
        TestEnvironment env;
        prepare(env);
        QObject screen;
        // Keeps the channel list in use, so that the reconnect has a reason to load it again.
        env.container->watch(convo::getTeamsProvider, &screen, [](const auto &) {});
        QTRY_VERIFY(env.container->read(convo::messagesProvider("c1")).hasValue());
        QSignalSpy connected(&env.backend, &testing::FakeBackend::feedConnected);
        auto service = ChatSocketService::create(QStringLiteral("c1"), env.key(), *env.container);
        QVERIFY(connected.wait(5000));
        // Counted once the feed is up, so that a larger number later can only come from requests
        // made after this point.
        const auto teamRequests = env.backend.requestsTo("GET", "/chat/channels/").size();

        // m3 was written while the feed was down; the newest page brings it.
        env.backend.on(
            "GET",
            "/chat/messages/",
            Reply::json(
                200,
                pageOf({messageObject("m3", 2), messageObject("m2", 2), messageObject("m1", 1)})));
        // Changed while the feed is still up: the reopened feed must read the token from the store
        // again and not repeat the one it started with.
        env.storeToken(QStringLiteral("tok-renewed"));
        QCOMPARE(env.backend.dropFeed("/ws/chat/c1/"), 1);
        QVERIFY(connected.wait(5000));
        QCOMPARE(env.backend.connectedFeeds().last().queryValue("token"),
                 QStringLiteral("tok-renewed"));
        // The page overlaps with what is held and lists the newest first. The merge adds m3 at the
        // end and leaves m1 and m2 in place, without doubling them.
        QTRY_COMPARE(heldIds(env, "c1"), (QStringList{"m1", "m2", "m3"}));
        QTRY_VERIFY(env.backend.requestsTo("GET", "/chat/channels/").size() > teamRequests);
        QTRY_VERIFY(service->feed().isConnected());
    }

    // Both ways a session can end, the user signing out and the server refusing the token, must
    // close the feeds alike.
    void sessionEndClosesEveryFeed_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("signOut") << false;
        QTest::newRow("refusedToken") << true;
    }

    void sessionEndClosesEveryFeed()
    {
        QFETCH(bool, refused);
        TestEnvironment env;
        prepare(env);
        QSignalSpy connected(&env.backend, &testing::FakeBackend::feedConnected);
        QSignalSpy closed(&env.backend, &testing::FakeBackend::feedDisconnected);
        auto first = ChatSocketService::create(QStringLiteral("c1"), env.key(), *env.container);
        auto second = ChatSocketService::create(QStringLiteral("c2"), env.key(), *env.container);
        QTRY_COMPARE(connected.count(), 2);

        auto session = env.container->read(core::sessionProvider);
        session->end(refused ? core::Session::EndRoad::TokenRefused
                             : core::Session::EndRoad::SignOut);
        // Checked without waiting: the feeds have to be disposed by the time end returns. Only the
        // backend's view of the closing needs the event loop, hence the polling further down.
        QVERIFY(first->isDisposed());
        QVERIFY(second->isDisposed());
        QVERIFY(env.container->read(convo::chatFeedsProvider)->openFeeds().isEmpty());
        QTRY_COMPARE(closed.count(), 2);
        QVERIFY(env.backend.connectedFeeds().isEmpty());
    }

    void tokenNeverLogged()
    {
        // Turns on debug output, which is where connection details would most likely appear; with
        // it off, the test could pass without seeing those lines.
        QLoggingCategory::setFilterRules(QStringLiteral("pelorin.*.debug=true"));
        g_logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
        {
            // The inner block destroys the environment while the handler is still in place, so
            // what is logged during the teardown is captured as well.
            TestEnvironment env;
            prepare(env);
            QSignalSpy connected(&env.backend, &testing::FakeBackend::feedConnected);
            auto service =
                ChatSocketService::create(QStringLiteral("c1"), env.key(), *env.container);
            QVERIFY(connected.wait(5000));
            // The unreadable frame, the drop and the reconnect lead the service through its
            // failure paths, not only through a smooth connection.
            env.backend.pushText("/ws/chat/c1/", QStringLiteral("not json"));
            env.backend.dropFeed("/ws/chat/c1/");
            QVERIFY(connected.wait(5000));
            service->dispose();
        }
        // Put back before the checks, so that messages printed from here on do not grow the list
        // while it is being read.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        // Without this the loop would pass on an empty list, for instance if the category names no
        // longer matched the filter.
        QVERIFY(!g_logged.isEmpty());
        // Looks for the first part of the token only, so that a shortened token in the log is
        // found too.
        for (const QString &line : std::as_const(g_logged))
            QVERIFY2(!line.contains(QLatin1String("tok-secret")), qPrintable(line));
    }

    void signOutResetsTheChatHolders()
    {
        TestEnvironment env;
        prepare(env);
        // Fills the three holders with values first; otherwise finding them empty after the
        // sign-out would prove nothing.
        QCOMPARE(env.container->read(convo::currentUserIdProvider), std::optional<QString>("1"));
        env.container->set(convo::currentChatProvider, std::optional(convo::Chat::empty()));
        env.container->notifier(convo::chatEventsProvider)
            .addEvent(std::make_shared<const convo::NewMessageEvent>(
                convo::Message::fromJson(messageObject("m1", 1))));

        env.container->read(core::sessionProvider)->end(core::Session::EndRoad::SignOut);
        QVERIFY(!env.container->read(convo::currentChatProvider));
        QVERIFY(!env.container->read(convo::chatEventsProvider).value());
        QVERIFY(!env.container->read(convo::currentUserIdProvider));
    }

    void currentUserIdFollowsTheStore()
    {
        TestEnvironment env;
        // With no user id stored the value is none, not an empty text.
        QVERIFY(!env.container->read(convo::currentUserIdProvider));
        env.settings().put(global::SettingsKeys::userId, QStringLiteral("7"));
        QCOMPARE(env.container->read(convo::currentUserIdProvider), std::optional<QString>("7"));
        QObject screen;
        QStringList seen;
        // watch reports the present value at once, which is why "7" comes first. Each later change
        // arrives within the call that causes it, so the test never runs the event loop.
        env.container->watch(
            convo::currentUserIdProvider, &screen, [&seen](const std::optional<QString> &id) {
                seen.append(id.value_or(QStringLiteral("none")));
            });
        env.settings().put(global::SettingsKeys::userId, QStringLiteral("8"));
        // A sign-out while a screen watches it: nothing escapes, the value becomes none.
        env.container->read(core::sessionProvider)->end(core::Session::EndRoad::SignOut);
        QCOMPARE(seen, (QStringList{"7", "8", "none"}));
    }

    void pinnedAndMembersHolders()
    {
        TestEnvironment env;
        prepare(env);
        int pinnedCalls = 0;
        // Replaces the answer from prepare. Pinned messages come from the same path as the
        // ordinary page and differ only by the query, so only requests with pinned=true are
        // counted.
        env.backend.on(
            "GET", "/chat/messages/", [&pinnedCalls](const testing::RecordedRequest &request) {
                if (request.queryValue("pinned") == QLatin1String("true"))
                    ++pinnedCalls;
                return Reply::json(200, pageOf({messageObject("m1", 1)}));
            });
        env.backend.on("GET",
                       "/chat/channels/c1/members/",
                       Reply::json(200, QJsonArray{QJsonObject{{"id", 4}}}));
        QCOMPARE(
            testing::waitForTask(env.container->future(convo::pinnedMessagesProvider("c1"))).size(),
            1);
        // The server sends the id as the number 4, and the member holds it as text.
        QCOMPARE(testing::waitForTask(env.container->future(convo::channelMembersProvider("c1")))
                     .first()
                     .id(),
                 QStringLiteral("4"));
        // Kept: read again without a request; refreshed on demand.
        testing::waitForTask(env.container->future(convo::pinnedMessagesProvider("c1")));
        QCOMPARE(pinnedCalls, 1);
        testing::waitForTask(env.container->refresh(convo::pinnedMessagesProvider("c1")));
        QCOMPARE(pinnedCalls, 2);
    }

    // The key is the parameter object itself and not its content. Asking twice for the same name
    // and members must create two teams, not hand back the first result.
    void createTeamIsOneRequestPerKey()
    {
        TestEnvironment env;
        prepare(env);
        env.backend.on("POST", "/chat/channels/", Reply::json(201, QJsonObject{{"id", "t1"}}));
        const QList<convo::Member> members{convo::Member::withId("4"), convo::Member::withId("5")};
        // Makes a fresh shared object on each call, so the two keys below differ although
        // everything in them is equal.
        auto params = [&] {
            return std::make_shared<const convo::CreateTeamParams>(
                convo::CreateTeamParams{QStringLiteral("Team"), members, env.key()});
        };
        QCOMPARE(
            testing::waitForTask(env.container->future(convo::createTeamProvider(params()))).id(),
            QStringLiteral("t1"));
        testing::waitForTask(env.container->future(convo::createTeamProvider(params())));
        QCOMPARE(env.backend.requestsTo("POST", "/chat/channels/").size(), 2);
    }

    // An empty error stands for success. On a refusal the message ends with the body of the
    // server's answer, "no" in these rows.
    void clearingHuddles_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("singleCleared") << true << 204 << "";
        QTest::newRow("singleRefused") << true << 400 << "Failed to clear huddle: no";
        QTest::newRow("allCleared") << false << 204 << "";
        QTest::newRow("allRefused") << false << 500 << "Failed to clear all huddles: no";
    }

    void clearingHuddles()
    {
        QFETCH(bool, single);
        QFETCH(int, status);
        QFETCH(QString, error);
        TestEnvironment env;
        prepare(env);
        env.backend.on("GET",
                       "/meet/meetings/huddle-history/",
                       Reply::json(200, QJsonObject{{"results", QJsonArray()}}));
        // Both paths are answered in every row; which of them is called depends on the provider
        // the row picks.
        env.backend.on("DELETE", "/meet/meetings/h1/clear/", Reply::raw(status, "no"));
        env.backend.on(
            "DELETE", "/meet/meetings/huddle-history/clear-all/", Reply::raw(status, "no"));
        QObject screen;
        env.container->watch(convo::huddleHistoryProvider, &screen, [](const auto &) {});
        // The history has to be loaded before it is cleared, so that isReloading at the end can
        // only mean a reload that the clearing caused.
        testing::waitForTask(env.container->future(convo::huddleHistoryProvider));
        QString message;
        try {
            if (single)
                testing::waitForTask(env.container->future(convo::clearHuddleCallProvider("h1")));
            else
                testing::waitForTask(env.container->future(convo::clearAllHuddleHistoryProvider));
        } catch (const std::exception &failure) {
            message = QString::fromUtf8(failure.what());
        }
        QCOMPARE(message, error);
        // Only a cleared history loads again.
        QCOMPARE(env.container->read(convo::huddleHistoryProvider).isReloading(), error.isEmpty());
    }
};

// Runs the tests with a QCoreApplication, which gives them an event loop without needing a
// display. The moc output is included after it because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(ChatSocketServiceTest)
#include "chat_socket_service_test.moc"
