/*
 * Runs the chat services end to end against a demo backend with seeded data, over both HTTP and
 * the live feed. The tests that need an account sign in first, since the requests and the feed
 * depend on the session. They then wait for a channel's messages to load, act through the service
 * and watch the held message list change. The last test skips the sign-in and opens a bare socket
 * to see it turned away.
 */
#include "convo/services/chat_providers.h"
#include "convo/services/chat_socket_service.h"
#include "core/services/auth_service.h"
#include "core/services/session.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "tests/backend/chat_demo_routes.h"
#include "tests/backend/demo_data.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using namespace pelorin;
using convo::ChatSocketService;
using testing::ChatDemo;
using testing::DemoData;
using testing::TestEnvironment;

namespace {

// Takes the value without checking for it, so callers first wait until the provider has one.
QStringList heldIds(TestEnvironment &env, const QString &channel)
{
    QStringList ids;
    const auto state = env.container->read(convo::messagesProvider(channel));
    for (const auto &message : state.value().messages())
        ids.append(message.id());
    return ids;
}

// Logs in through the real auth service and starts the session with the token from the reply. The
// same key goes to the login and to the session. The current workspace is set as well, so that
// later requests have one selected.
void signIn(TestEnvironment &env, DemoData &demo)
{
    const QByteArray key = env.key();
    auto auth = env.container->read(core::authServiceProvider);
    const core::JsonReply reply =
        testing::waitForTask(auth->login(demo.email(), demo.password(), key));
    const QString token = reply.object.value(QStringLiteral("key")).toString();
    QVERIFY(!token.isEmpty());
    env.container->read(core::sessionProvider)
        ->begin(token, key, demo.signInUser(), core::UserKeyOrder::SignIn);
    env.settings().put(global::SettingsKeys::currentWorkspaceId, DemoData::demoCorvaleId);
}

} // namespace

class ChatDemoTest : public QObject
{
    Q_OBJECT

private slots:
    void channelsAndPages()
    {
        TestEnvironment env;
        // The demo data works on env's backend through a pointer, so it is declared after env and
        // destroyed before it.
        DemoData demo(&env.backend);
        signIn(env, demo);
        const QList<convo::Chat> channels =
            testing::waitForTask(env.container->future(convo::getTeamsProvider));
        QStringList kinds;
        int starred = 0;
        int archived = 0;
        for (const convo::Chat &chat : channels) {
            // Group is asked first, then meeting; direct is whatever is neither. Each channel is
            // thus counted once, and the three counts below add up to 10.
            kinds.append(chat.isGroup() ? "group" : chat.isMeeting() ? "meeting" : "direct");
            // A bool adds 0 or 1, so these sums are the numbers of flagged channels.
            starred += chat.isStarred();
            archived += chat.isArchived();
        }
        QCOMPARE(kinds.count("direct"), 6);
        QCOMPARE(kinds.count("group"), 3);
        QCOMPARE(kinds.count("meeting"), 1);
        QVERIFY(starred >= 1);
        QVERIFY(archived >= 1);

        // A team has more than one page; pages follow the stand-in's absolute links.
        const QString team = ChatDemo::adminTeamId;
        QTRY_VERIFY(env.container->read(convo::messagesProvider(team)).hasValue());
        // A full first page is 50 messages. The second brings the remaining 10, making 60, and
        // ends the paging.
        QCOMPARE(heldIds(env, team).size(), 50);
        QVERIFY(env.container->read(convo::messagesProvider(team)).value().hasMore());
        testing::waitForTask(env.container->notifier(convo::messagesProvider(team)).loadMore());
        QCOMPARE(heldIds(env, team).size(), 60);
        QVERIFY(!env.container->read(convo::messagesProvider(team)).value().hasMore());

        // Files come 15 a page, the next page by the stand-in's absolute link.
        const auto service = env.container->read(convo::chatServiceProvider);
        const auto files = testing::waitForTask(service->getAttachmentsPage(team));
        QCOMPARE(files.results.size(), 15);
        // The link is optional and is dereferenced below, so its presence is checked first.
        QVERIFY(files.next);
        QVERIFY(files.next->startsWith(env.backend.baseUrl()));
        const auto moreFiles = testing::waitForTask(service->getAttachmentsPageByUrl(*files.next));
        QVERIFY(!moreFiles.results.isEmpty());

        const auto members = testing::waitForTask(
            env.container->future(convo::channelMembersProvider(ChatDemo::adminTeamId)));
        QString myRole;
        for (const auto &member : members) {
            // Member ids are strings while the demo id is a number, hence the conversion. If the
            // user is not among the members, the role stays empty and the comparison fails.
            if (member.id() == QString::number(DemoData::demoUserId))
                myRole = member.role();
        }
        QCOMPARE(myRole, QStringLiteral("admin"));
    }

    void sendEchoAndReplyOverTheFeed()
    {
        TestEnvironment env;
        DemoData demo(&env.backend);
        demo.chat()->setReplyDelay(20);
        signIn(env, demo);
        const QString channel = ChatDemo::directChannelId;
        QTRY_VERIFY(env.container->read(convo::messagesProvider(channel)).hasValue());
        // The seeded history already holds messages, so later sizes are compared with this start
        // value.
        const int before = int(heldIds(env, channel).size());

        // The spy must exist before the feed is created, or the connection could be signalled with
        // nobody recording it.
        QSignalSpy connected(&env.backend, &testing::FakeBackend::feedConnected);
        auto feed = ChatSocketService::create(channel, env.key(), *env.container);
        QVERIFY(connected.wait(5000));

        auto &notifier = env.container->notifier(convo::messagesProvider(channel));
        const QString tempId = convo::MessagesNotifier::temporaryId();
        const auto service = env.container->read(convo::chatServiceProvider);
        const QList<convo::ChatFile> files{{QStringLiteral("notes.txt"), QByteArray("hello")}};
        const convo::Message sent = testing::waitForTask(
            service->sendMessage(channel, QStringLiteral("Hi there"), files, tempId));
        QCOMPARE(sent.tempId(), std::optional<QString>(tempId));
        QCOMPARE(sent.attachments().size(), 1);
        // The HTTP answer is handed over directly, as if it were pushed, which makes the list one
        // longer at once. The temporary id goes along so that the message can be matched with its
        // sending.
        notifier.handleWebSocketMessage(sent, tempId);
        QCOMPARE(heldIds(env, channel).size(), before + 1);

        // The echo and then the colleague's answer come over the feed.
        QTRY_COMPARE(heldIds(env, channel).size(), before + 2);
        // The two extra messages are the sent one and the answer. Had the echo been added as a
        // second copy, the id would be found twice.
        QCOMPARE(heldIds(env, channel).count(sent.id()), 1);
        const auto entry = env.container->read(convo::chatUpdatesProvider(channel));
        QVERIFY(!entry.lastMessage().isEmpty());

        // The uploaded file is served.
        QNetworkAccessManager network;
        QNetworkReply *download =
            network.get(QNetworkRequest(QUrl(sent.attachments().first().file())));
        // The reply's signals come from the event loop, which does not run until wait(), so a spy
        // made after get() still catches the end.
        QSignalSpy finished(download, &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(download->readAll(), QByteArray("hello"));
        download->deleteLater();
    }

    void reactionsPinsAndDeletesArePushed()
    {
        TestEnvironment env;
        DemoData demo(&env.backend);
        signIn(env, demo);
        const QString channel = ChatDemo::memberTeamId;
        QTRY_VERIFY(env.container->read(convo::messagesProvider(channel)).hasValue());
        QSignalSpy connected(&env.backend, &testing::FakeBackend::feedConnected);
        auto feed = ChatSocketService::create(channel, env.key(), *env.container);
        QVERIFY(connected.wait(5000));
        const auto service = env.container->read(convo::chatServiceProvider);
        const convo::Message sent = testing::waitForTask(service->sendMessage(
            channel, QStringLiteral("to delete"), std::nullopt, QStringLiteral("temp-1")));
        // Unlike in the test above, the HTTP answer is not passed to the notifier; the message has
        // to come in by itself before it can be pinned.
        QTRY_VERIFY(heldIds(env, channel).contains(sent.id()));

        testing::waitForTask(service->togglePin(sent.id()));
        // The macro evaluates its expression again on every try, so the lambda reads the state
        // anew each time. It gives false while the message is missing or not yet pinned.
        QTRY_VERIFY([&] {
            const auto state = env.container->read(convo::messagesProvider(channel));
            for (const auto &message : state.value().messages()) {
                if (message.id() == sent.id())
                    return message.pinned();
            }
            return false;
        }());
        testing::waitForTask(service->deleteMessage(sent.id(), true));
        QTRY_VERIFY(!heldIds(env, channel).contains(sent.id()));
    }

    void feedWithoutValidTokenIsRefused()
    {
        TestEnvironment env;
        // Sets up the demo routes, but nobody signs in.
        DemoData demo(&env.backend);
        QWebSocket socket;
        QSignalSpy closed(&socket, &QWebSocket::disconnected);
        socket.open(QUrl(env.backend.wsBaseUrl() + "/ws/chat/dm-101/?token=forged"));
        QVERIFY(closed.wait(5000));
        // A close code is sent over an open WebSocket, so the refusal comes after the handshake
        // and not as an HTTP error.
        QCOMPARE(socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
        // The refused socket must not be left among the connected feeds, where it would count as a
        // listener.
        QVERIFY(env.backend.connectedFeeds().isEmpty());
    }
};

QTEST_MAIN(ChatDemoTest)
#include "chat_demo_test.moc"
