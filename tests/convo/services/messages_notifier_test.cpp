/*
 * Drives the message list of one chat channel against a fake HTTP backend and checks the state it
 * ends in, along with the requests sent. Reading the channel's provider, or asking for its
 * notifier, creates the entry and starts the first load, so most tests poll until a value is there
 * before they act on it. From then on, further pages, pushed messages and local edits go in
 * through the notifier, while results are read back through the provider. Replies have to be
 * registered, and token and user id stored, before the entry is first touched, because the load
 * starts at once.
 */
#include "convo/services/chat_providers.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/fixed_clock.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QJsonArray>
#include <QTest>

using namespace pelorin;
using convo::MessagesNotifier;
using testing::Reply;
using testing::TestEnvironment;

namespace {

// The bytes of one message as a server would send them, with sender 1 and channel c/1 fixed. The
// id is pasted in unescaped, so it must not hold quotes or backslashes.
QByteArray message(const char *id)
{
    return QByteArray(R"({"id":")") + id
           + R"(","created_at":"2024-05-01T10:00:00Z","sender":{"id":1},"message_type":"text","channel":"c/1"})";
}

// A first page of two messages, m2 before m1. The next link is inserted as raw JSON, so the caller
// passes either null or a string with its own quotes and escapes.
QByteArray page(const QByteArray &next)
{
    return R"({"count":2,"previous":null,"next":)" + next + R"(,"results":[)" + message("m2") + ","
           + message("m1") + "]}";
}

// One message in the form of a reply entry. The content repeats the id and the creation time is
// the same for each message, so the orders the tests expect come from positions in the list, not
// from times.
QJsonObject
messageObject(const QString &id, int sender, const QString &channel = QStringLiteral("c1"))
{
    return QJsonObject{{"id", id},
                       {"created_at", "2024-05-01T10:00:00Z"},
                       {"sender", QJsonObject{{"id", sender}, {"full_name", "S"}}},
                       {"message_type", "text"},
                       {"content", id},
                       {"channel", channel}};
}

// Builds the message through fromJson, so pushed and local messages are parsed from the same JSON
// shape as those in the replies.
convo::Message
messageOf(const QString &id, int sender, const QString &channel = QStringLiteral("c1"))
{
    return convo::Message::fromJson(messageObject(id, sender, channel));
}

/// A page of messages "id:sender" and its next link (none when empty).
QJsonObject pageOf(const QStringList &messages, const QString &next)
{
    QJsonArray results;
    for (const QString &entry : messages) {
        // "m1:1" gives id m1 from sender 1. An entry without a colon, such as "m5", falls back to
        // sender 2, which is not the signed-in user 1 of these tests.
        const QStringList parts = entry.split(QLatin1Char(':'));
        results.append(messageObject(parts.at(0), parts.value(1, "2").toInt()));
    }
    // An empty next becomes JSON null, which marks the last page. The count covers only the
    // messages of this page, not a total over several pages.
    return QJsonObject{{"count", int(results.size())},
                       {"previous", QJsonValue()},
                       {"next", next.isEmpty() ? QJsonValue() : QJsonValue(next)},
                       {"results", results}};
}

// Reduces a page to its ids in list order, so one comparison checks content, order and the absence
// of duplicates.
QStringList ids(const convo::MessagesPage &page)
{
    QStringList result;
    for (const auto &item : page.messages())
        result.append(item.id());
    return result;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot it is named after. Each test builds its own TestEnvironment, so stored tokens, settings,
// replies and recorded requests do not carry over between tests or rows.
class MessagesNotifierTest : public QObject
{
    Q_OBJECT

private slots:
    void firstPage_data()
    {
        QTest::addColumn<QByteArray>("next");
        QTest::addColumn<bool>("hasMore");
        // The quotes belong to the value because page() pastes it in as JSON. The parser turns \/
        // into a plain slash, so this link is relative to the server.
        QTest::newRow("withNext") << QByteArray(R"("\/chat\/messages\/?page=2")") << true;
        // A link to another server is not followed: no further page.
        QTest::newRow("foreignNext")
            << QByteArray(R"("http:\/\/x/chat/messages/?page=2")") << false;
        QTest::newRow("nextNull") << QByteArray("null") << false;
    }

    void firstPage()
    {
        QFETCH(QByteArray, next);
        QFETCH(bool, hasMore);
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("GET", "/chat/messages/", Reply::raw(200, page(next), "application/json"));

        // Making the entry starts the first load.
        const QString channel = QStringLiteral("c/1");
        // The first read must already report loading, since it is what creates the entry. The next
        // line then runs the event loop until the load has ended, in a value or an error.
        QVERIFY(env.container->read(convo::messagesProvider(channel)).isLoading());
        QTRY_VERIFY(!env.container->read(convo::messagesProvider(channel)).isLoading());

        const auto state = env.container->read(convo::messagesProvider(channel));
        QVERIFY(state.hasValue());
        QCOMPARE(ids(state.value()), QStringList({"m2", "m1"}));
        QCOMPARE(state.value().hasMore(), hasMore);
        // A refused foreign link has to leave no next address at all, so hasMore and nextUrl agree
        // in each row.
        QCOMPARE(state.value().nextUrl().has_value(), hasMore);
        QVERIFY(!state.value().isLoadingMore());

        QCOMPARE(env.backend.requests().size(), 1);
        const auto request = env.backend.lastRequest();
        QCOMPARE(request.path, QStringLiteral("/chat/messages/"));
        // The slash in channel c/1 must arrive encoded as %2F. Comparing the raw query rather than
        // decoded values is what makes this visible.
        QCOMPARE(request.rawQuery, QStringLiteral("channel=c%2F1&page_size=50"));
        QCOMPARE(request.header("Authorization"), QByteArray("Token tok"));
    }

    // Three ways a load can fail: an error status, a body that is not JSON, and a well-formed page
    // whose only message has nothing but an id.
    void loadInitialEndsInErrorState_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("notFoundWithoutResults") << 404 << QByteArray(R"({"detail":"x"})");
        QTest::newRow("notJson") << 200 << QByteArray("<html>");
        QTest::newRow("badMessage")
            << 200 << QByteArray(R"({"count":1,"next":null,"results":[{"id":"m"}]})");
    }

    // Loads a good page first, so that the failing reload has a value to replace, and then
    // registers the bad reply for the same path.
    void loadInitialEndsInErrorState()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("GET", "/chat/messages/", Reply::raw(200, page("null"), "application/json"));
        const QString channel = QStringLiteral("c1");
        env.container->read(convo::messagesProvider(channel));
        QTRY_VERIFY(!env.container->read(convo::messagesProvider(channel)).isLoading());

        env.backend.on("GET", "/chat/messages/", Reply::raw(status, body, "application/json"));
        MessagesNotifier &notifier = env.container->notifier(convo::messagesProvider(channel));
        // It never throws, and the state is set by the time it ends.
        testing::waitForTask(notifier.loadInitial());
        const auto state = env.container->read(convo::messagesProvider(channel));
        QVERIFY(!state.isLoading());
        QVERIFY(state.hasError());
        // The messages of the earlier good page are not kept beside the error.
        QVERIFY(!state.hasValue());
        QVERIFY(!state.errorMessage().isEmpty());
        QCOMPARE(env.backend.requests().size(), 2);
    }

    // Walks through three pages with one failure on the way. The backend gives an absolute link to
    // page 2 and a relative link to page 3, so both forms must be followed.
    void pagingSequence()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::userId, QStringLiteral("1"));
        const QString base = env.backend.baseUrl();
        int failuresLeft = 1;
        env.backend.on("GET", "/chat/messages/", [&](const testing::RecordedRequest &request) {
            const QString page = request.queryValue("page");
            if (page.isEmpty())
                return Reply::json(
                    200, pageOf({"m5", "m4"}, base + "/chat/messages/?channel=c1&page=2"));
            if (page == QLatin1String("2")) {
                // The counter starts at 1: the first request for page 2 sees 1 and gets the 500,
                // the second sees 0 and gets the page.
                if (failuresLeft-- > 0)
                    return Reply::raw(500, "boom");
                // m4 again: pages can overlap when messages arrive between requests.
                return Reply::json(200,
                                   pageOf({"m4", "m3", "m2"}, "/chat/messages/?channel=c1&page=3"));
            }
            return Reply::json(200, pageOf({"m1"}, QString()));
        });
        const QString channel = QStringLiteral("c1");
        QTRY_VERIFY(env.container->read(convo::messagesProvider(channel)).hasValue());
        MessagesNotifier &notifier = env.container->notifier(convo::messagesProvider(channel));
        // Reads the provider afresh on each call, so a check sees the state after the latest load
        // and not an earlier copy. It may only be called while the entry holds a value.
        auto state = [&] {
            return env.container->read(convo::messagesProvider(channel)).value();
        };

        // A failure only clears the flag; the same address is tried again.
        testing::waitForTask(notifier.loadMore());
        QCOMPARE(ids(state()), (QStringList{"m5", "m4"}));
        QVERIFY(state().hasMore());
        QVERIFY(!state().isLoadingMore());
        QCOMPARE(*state().nextUrl(), base + "/chat/messages/?channel=c1&page=2");

        testing::waitForTask(notifier.loadMore());
        // Two held messages and three new ones give four, because m4 is in both pages and keeps
        // its first place.
        QCOMPARE(ids(state()), (QStringList{"m5", "m4", "m3", "m2"}));
        QVERIFY(state().hasMore());
        testing::waitForTask(notifier.loadMore());
        QCOMPARE(ids(state()), (QStringList{"m5", "m4", "m3", "m2", "m1"}));
        QVERIFY(!state().hasMore());

        // No more pages: nothing is sent.
        const auto sent = env.backend.requests().size();
        // Waiting for the task to end before counting gives a wrongly sent request the chance to
        // show up.
        testing::waitForTask(notifier.loadMore());
        QCOMPARE(env.backend.requests().size(), sent);
        // Request 0 is the first page and has no page parameter. The next three are the failed try
        // at page 2, its repeat, and page 3.
        const QStringList pages = {env.backend.requests().at(1).queryValue("page"),
                                   env.backend.requests().at(2).queryValue("page"),
                                   env.backend.requests().at(3).queryValue("page")};
        QCOMPARE(pages, (QStringList{"2", "2", "3"}));
    }

    // The second page is delayed by 100 ms, which keeps the first loadMore under way while a
    // message is added and loadMore is called again.
    void loadMoreWhileLoadingMoreSendsOnce()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("GET", "/chat/messages/", [](const testing::RecordedRequest &request) {
            if (request.queryValue("page").isEmpty())
                return Reply::json(200, pageOf({"m2"}, "/chat/messages/?page=2"));
            return Reply::json(200, pageOf({"m1"}, QString())).withDelay(100);
        });
        const QString channel = QStringLiteral("c1");
        QTRY_VERIFY(env.container->read(convo::messagesProvider(channel)).hasValue());
        MessagesNotifier &notifier = env.container->notifier(convo::messagesProvider(channel));
        auto first = notifier.loadMore();
        // Checked before the event loop runs again: the flag must be set within the call itself,
        // since the second loadMore relies on it to send nothing.
        QVERIFY(env.container->read(convo::messagesProvider(channel)).value().isLoadingMore());
        // Added while the page loads: still there after the page is appended.
        notifier.addOptimisticMessage(messageOf("temp-1", 1));
        testing::waitForTask(notifier.loadMore());
        testing::waitForTask(std::move(first));
        // One request for the first page and one for the second, although loadMore was called
        // twice.
        QCOMPARE(env.backend.requests().size(), 2);
        // The local message was appended after m2 while the page was under way, so m1 from that
        // page lands behind it. Starting from the list as it was at the time of the request would
        // lose temp-1.
        QCOMPARE(ids(env.container->read(convo::messagesProvider(channel)).value()),
                 (QStringList{"m2", "temp-1", "m1"}));
    }

    void staleRepliesAreDropped_data()
    {
        QTest::addColumn<bool>("moreFirst");
        QTest::newRow("loadMoreThenLoadInitial") << true;
        QTest::newRow("twoLoadInitials") << false;
    }

    // Starts an older request that answers after about 150 ms and a newer loadInitial that answers
    // at once. The older reply must not change the list the newer one has set.
    void staleRepliesAreDropped()
    {
        QFETCH(bool, moreFirst);
        TestEnvironment env;
        env.storeToken("tok");
        int firstPages = 0;
        env.backend.on("GET", "/chat/messages/", [&](const testing::RecordedRequest &request) {
            if (!request.queryValue("page").isEmpty())
                return Reply::json(200, pageOf({"old"}, QString())).withDelay(150);
            // Counts requests without a page number; number 1 comes from creating the entry. With
            // two loadInitials, number 2 is the older one and gets the delayed "stale", number 3
            // gets "new". With loadMore first, number 2 is already the newer load and gets "new".
            ++firstPages;
            // The second first-page request is the newer one; the first answers last.
            if (firstPages == 2 && !moreFirst)
                return Reply::json(200, pageOf({"stale"}, QString())).withDelay(150);
            return Reply::json(200, pageOf({"new"}, "/chat/messages/?page=2"));
        });
        const QString channel = QStringLiteral("c1");
        QTRY_VERIFY(env.container->read(convo::messagesProvider(channel)).hasValue());
        MessagesNotifier &notifier = env.container->notifier(convo::messagesProvider(channel));
        auto older = moreFirst ? notifier.loadMore() : notifier.loadInitial();
        auto newer = notifier.loadInitial();
        testing::waitForTask(std::move(newer));
        // The older task is awaited as well, so the state is checked only after its late reply has
        // come in.
        testing::waitForTask(std::move(older));
        const auto state = env.container->read(convo::messagesProvider(channel));
        QVERIFY(state.hasValue());
        QCOMPARE(ids(state.value()), QStringList{"new"});
        // Dropping the late page must not leave the list marked as loading more, or later loadMore
        // calls would send nothing.
        QVERIFY(!state.value().isLoadingMore());
    }

    void merging_data()
    {
        // Held: m1 (own), m2 (another user's), temp-5 (own local copy). The signed-in user is 1.
        QTest::addColumn<QString>("pushed");
        QTest::addColumn<int>("sender");
        QTest::addColumn<QString>("tempId");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("new") << "m3" << 2 << "" << QStringList{"m1", "m2", "temp-5", "m3"};
        QTest::newRow("echoOfOwnCopy") << "m3" << 1 << "temp-5" << QStringList{"m1", "m2", "m3"};
        // Only the signed-in user's own push may replace a local copy. Here user 2 sends the same
        // temporary id, so temp-5 stays and m3 is appended.
        QTest::newRow("tempIdFromAnotherSender")
            << "m3" << 2 << "temp-5" << QStringList{"m1", "m2", "temp-5", "m3"};
        QTest::newRow("sameIdReplaced") << "m2" << 2 << "" << QStringList{"m1", "m2", "temp-5"};
        // No held message is called temp-9, so the match falls back to the id: m1 is replaced in
        // place instead of being added twice.
        QTest::newRow("unknownTempIdButHeldId")
            << "m1" << 1 << "temp-9" << QStringList{"m1", "m2", "temp-5"};
    }

    void merging()
    {
        QFETCH(QString, pushed);
        QFETCH(int, sender);
        QFETCH(QString, tempId);
        QFETCH(QStringList, expected);
        TestEnvironment env;
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::userId, QStringLiteral("1"));
        env.backend.on(
            "GET", "/chat/messages/", Reply::json(200, pageOf({"m1:1", "m2:2"}, QString())));
        const QString channel = QStringLiteral("c1");
        QTRY_VERIFY(env.container->read(convo::messagesProvider(channel)).hasValue());
        MessagesNotifier &notifier = env.container->notifier(convo::messagesProvider(channel));
        // Appended behind the loaded page, which gives the starting list m1, m2, temp-5 that the
        // rows count on.
        notifier.addOptimisticMessage(messageOf("temp-5", 1));
        // An empty tempId in a row stands for a push without one and is passed as nullopt, not as
        // an empty string.
        notifier.handleWebSocketMessage(messageOf(pushed, sender),
                                        tempId.isEmpty() ? std::nullopt : std::optional(tempId));
        QCOMPARE(ids(env.container->read(convo::messagesProvider(channel)).value()), expected);
        // The same push again changes nothing.
        notifier.handleWebSocketMessage(messageOf(pushed, sender),
                                        tempId.isEmpty() ? std::nullopt : std::optional(tempId));
        QCOMPARE(ids(env.container->read(convo::messagesProvider(channel)).value()), expected);
    }

    // Checks that two pushes of one sent message leave a single entry, then how the pending sends
    // record an echo through expect and takeConfirmed.
    void sendReplyThenEchoLeaveOneMessage()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::userId, QStringLiteral("1"));
        env.backend.on("GET", "/chat/messages/", Reply::json(200, pageOf({"m1:2"}, QString())));
        const QString channel = QStringLiteral("c1");
        QTRY_VERIFY(env.container->read(convo::messagesProvider(channel)).hasValue());
        MessagesNotifier &notifier = env.container->notifier(convo::messagesProvider(channel));
        notifier.addOptimisticMessage(messageOf("temp-7", 1));
        notifier.handleWebSocketMessage(messageOf("m8", 1), QStringLiteral("temp-7"));
        // By now temp-7 has been replaced by m8, so this second push can only be matched by its
        // id.
        notifier.handleWebSocketMessage(messageOf("m8", 1), QStringLiteral("temp-7"));
        QCOMPARE(ids(env.container->read(convo::messagesProvider(channel)).value()),
                 (QStringList{"m1", "m8"}));
        // An echo is kept for its send only while that send is under way, and forgotten as the
        // send ends: no id stays behind a send for the whole session.
        auto sends = env.container->read(convo::pendingSendsProvider);
        // False although the echo did arrive: expect was never called for temp-7, so nothing was
        // recorded.
        QVERIFY(!sends->takeConfirmed(channel, QStringLiteral("temp-7")));
        notifier.addOptimisticMessage(messageOf("temp-9", 1));
        // This has to come before the push, since an echo is recorded only for a send already
        // expected. The first takeConfirmed then answers true and consumes the record, the second
        // answers false.
        sends->expect(channel, QStringLiteral("temp-9"));
        notifier.handleWebSocketMessage(messageOf("m9", 1), QStringLiteral("temp-9"));
        QVERIFY(sends->takeConfirmed(channel, QStringLiteral("temp-9")));
        QVERIFY(!sends->takeConfirmed(channel, QStringLiteral("temp-9")));
        // Another channel's send of the same id is not this one.
        sends->expect(QStringLiteral("c2"), QStringLiteral("temp-10"));
        // The push goes to the notifier of c1, so it must not confirm the send expected under the
        // same id in c2.
        notifier.handleWebSocketMessage(messageOf("m10", 1), QStringLiteral("temp-10"));
        QVERIFY(!sends->takeConfirmed(QStringLiteral("c2"), QStringLiteral("temp-10")));
    }

    void localChanges()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::userId, QStringLiteral("1"));
        env.backend.on(
            "GET", "/chat/messages/", Reply::json(200, pageOf({"m1:1", "m2:2"}, QString())));
        const QString channel = QStringLiteral("c1");
        QTRY_VERIFY(env.container->read(convo::messagesProvider(channel)).hasValue());
        MessagesNotifier &notifier = env.container->notifier(convo::messagesProvider(channel));
        // Looks a message up in the current state by id. When none matches it returns a made-up
        // message with id "missing" instead of failing.
        auto held = [&](const QString &id) {
            const auto state = env.container->read(convo::messagesProvider(channel));
            for (const auto &message : state.value().messages()) {
                if (message.id() == id)
                    return message;
            }
            return messageOf("missing", 0);
        };

        // The id m9 is not held: a pin change for it must be ignored, not added to the list as a
        // new message.
        notifier.updatePinStatus(messageOf("m9", 2).copyWith(true));
        QCOMPARE(ids(env.container->read(convo::messagesProvider(channel)).value()),
                 (QStringList{"m1", "m2"}));
        notifier.updatePinStatus(messageOf("m2", 2).copyWith(true));
        QVERIFY(held("m2").pinned());

        // The callback receives the held message and returns its replacement. The flip turns m1,
        // loaded without a pin, into a pinned message.
        notifier.updateMessage("m1", [](const convo::Message &message) {
            return message.copyWith(!message.pinned());
        });
        QVERIFY(held("m1").pinned());

        // Removing an unknown id does nothing, so after both calls only m2 is left.
        notifier.removeMessage("m9");
        notifier.removeMessage("m1");
        QCOMPARE(ids(env.container->read(convo::messagesProvider(channel)).value()),
                 QStringList{"m2"});
    }

    // Toggles the same emoji twice as user 1 on a message where user 2 has already used it. The
    // first call adds a reaction, the second takes that one away, and user 2's stays throughout.
    void reactionToggle()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::userId, QStringLiteral("1"));
        QJsonObject withReaction = messageObject("m1", 2);
        withReaction.insert("reactions",
                            QJsonArray{QJsonObject{{"id", 4}, {"emoji", "👍"}, {"user", "2"}}});
        env.backend.on("GET",
                       "/chat/messages/",
                       Reply::json(200,
                                   QJsonObject{{"count", 1},
                                               {"next", QJsonValue()},
                                               {"previous", QJsonValue()},
                                               {"results", QJsonArray{withReaction}}}));
        // The temporary reaction id contains the current time in milliseconds, so the time is held
        // still to make the id predictable.
        platform::FixedClock clock(QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC));
        platform::Clock::setCurrent(&clock);
        const QString channel = QStringLiteral("c1");
        QTRY_VERIFY(env.container->read(convo::messagesProvider(channel)).hasValue());
        MessagesNotifier &notifier = env.container->notifier(convo::messagesProvider(channel));
        // Writes the first message's reactions as "id|emoji|user". The id sent as the number 4
        // reads back as the text "4".
        auto reactions = [&] {
            QStringList result;
            const auto state = env.container->read(convo::messagesProvider(channel));
            for (const auto &reaction : state.value().messages().first().reactions())
                result.append(reaction.id() + QLatin1Char('|') + reaction.emoji() + QLatin1Char('|')
                              + reaction.user());
            return result;
        };
        // At 12:00 UTC on 1 May 2024 this gives temp-1714564800000.
        const QString temporary =
            QStringLiteral("temp-") + QString::number(clock.now().toMSecsSinceEpoch());
        notifier.updateMessageReaction("m1", QStringLiteral("👍"));
        QCOMPARE(reactions(), (QStringList{"4|👍|2", temporary + "|👍|1"}));
        notifier.updateMessageReaction("m1", QStringLiteral("👍"));
        QCOMPARE(reactions(), QStringList{"4|👍|2"});
        platform::Clock::setCurrent(nullptr);
    }

    // Asking for the notifier starts the load, and the 100 ms delay keeps it open while a push and
    // a local message come in. With no list to add to yet, both are dropped, and the loaded page
    // stands alone.
    void changesWhileLoadingAreNotStored()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on(
            "GET", "/chat/messages/", Reply::json(200, pageOf({"m1"}, QString())).withDelay(100));
        const QString channel = QStringLiteral("c1");
        MessagesNotifier &notifier = env.container->notifier(convo::messagesProvider(channel));
        notifier.handleWebSocketMessage(messageOf("m2", 2), std::nullopt);
        notifier.addOptimisticMessage(messageOf("temp-1", 1));
        // Makes sure the two calls did not themselves turn the loading state into a value.
        QVERIFY(env.container->read(convo::messagesProvider(channel)).isLoading());
        QTRY_VERIFY(env.container->read(convo::messagesProvider(channel)).hasValue());
        QCOMPARE(ids(env.container->read(convo::messagesProvider(channel)).value()),
                 QStringList{"m1"});
    }

    // No token is stored here, so loading must end in an error before anything reaches the
    // backend, both for the load started by creating the entry and for the explicit one.
    void noTokenIsAnErrorState()
    {
        TestEnvironment env;
        const QString channel = QStringLiteral("c1");
        MessagesNotifier &notifier = env.container->notifier(convo::messagesProvider(channel));
        testing::waitForTask(notifier.loadInitial());
        const auto state = env.container->read(convo::messagesProvider(channel));
        QCOMPARE(state.errorMessage(), QStringLiteral("Token not found"));
        QVERIFY(env.backend.requests().isEmpty());
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop without needing a
// display. The moc output is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(MessagesNotifierTest)
#include "messages_notifier_test.moc"
