/*
 * Drives a FakeBackend over real loopback connections with Qt's own HTTP and WebSocket clients,
 * then compares what the client got with what the backend recorded or signalled. A test normally
 * scripts its routes first, sends through the shared network manager, and waits before it reads a
 * result, because replies and signals only arrive while an event loop runs. Signal spies are
 * created before the action they watch, since a spy misses whatever was emitted earlier. Backend
 * and network manager are rebuilt around every test, so routes and recorded requests never carry
 * over.
 */
#include "tests/backend/fake_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

#include <memory>

using pelorin::testing::FakeBackend;
using pelorin::testing::RecordedRequest;
using pelorin::testing::Reply;

namespace {

// Upper bound in milliseconds for a single wait. A wait ends as soon as its signal comes, so only
// a failure costs the full time. It must stay above the 2000 ms delay that one test waits out.
constexpr int waitMs = 5000;

// The caller owns the reply, but the network manager is also its QObject parent. The returned
// pointer therefore has to be destroyed before the manager; as a local of a test it is, because
// cleanup() runs later.
std::unique_ptr<QNetworkReply> send(QNetworkAccessManager &network,
                                    const QString &method,
                                    const QString &url,
                                    const QByteArray &body = {},
                                    const QList<QPair<QByteArray, QByteArray>> &headers = {})
{
    QNetworkRequest request{QUrl(url)};
    // Setting the same header name twice keeps only the last value, so this list cannot send
    // repeated headers.
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return std::unique_ptr<QNetworkReply>(
        network.sendCustomRequest(request, method.toLatin1(), body));
}

// Returns true once the reply has ended, with success or with an error, and false on a timeout.
// Callers check the status or the error themselves.
bool finish(QNetworkReply *reply)
{
    // A reply that ended during an earlier wait will not emit finished again, so waiting for it
    // would run into the timeout.
    if (reply->isFinished())
        return true;
    QSignalSpy finished(reply, &QNetworkReply::finished);
    return finished.wait(waitMs);
}

// Gives 0 when no HTTP answer arrived, because an invalid attribute converts to 0.
int statusOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Reads the body out of the reply, so a second call on the same reply yields an empty object, as
// does a body that is not a JSON object.
QJsonObject jsonOf(QNetworkReply *reply)
{
    return QJsonDocument::fromJson(reply->readAll()).object();
}

} // namespace

// Qt Test runs the private slots as tests, except init() and cleanup(), which it calls around each
// one, and the slot ending in _data, which supplies rows.
class FakeBackendTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recordsEveryPartOfARequest();
    void answersScriptedStatusAndJson();
    void unmatchedRouteAnswersNotFound();
    void choosesRoute_data();
    void choosesRoute();
    void handlerKeepsState();
    void delayedReplyLeavesOtherRequestsFree();
    void droppedConnectionIsANetworkError();
    void pushesFramesToMatchingFeeds();
    void dropsFeed();
    void closesEverythingWhenDestroyed();

private:
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

// Listening on port 0 takes a free port, so parallel runs do not collide. If the check fails, Qt
// Test skips the test function.
void FakeBackendTest::init()
{
    m_backend = std::make_unique<FakeBackend>();
    QVERIFY(m_backend->listen());
    m_network = std::make_unique<QNetworkAccessManager>();
}

void FakeBackendTest::cleanup()
{
    // The client goes first, so it is no longer there to react when the backend closes its
    // connections. The backend may already be null here, which reset() accepts.
    m_network.reset();
    m_backend.reset();
}

void FakeBackendTest::recordsEveryPartOfARequest()
{
    m_backend->on(QStringLiteral("POST"),
                  QStringLiteral("/board/tasks/:id/move/"),
                  Reply::json(200, QJsonObject{}));
    QSignalSpy received(m_backend.get(), &FakeBackend::requestReceived);

    const QByteArray body = R"({"status":"done","position":3})";
    // The escapes differ on purpose: %20 in the path and %26 in the query show where decoding
    // happens. The last header has an empty but non-null value, so it is sent and must count as
    // present.
    auto reply = send(*m_network,
                      QStringLiteral("POST"),
                      m_backend->baseUrl()
                          + QStringLiteral("/board/tasks/t%2017/move/?board=7&search=a%26b%20c"),
                      body,
                      {{"Authorization", "Token abc"},
                       {"Content-Type", "application/json"},
                       {"x-corvale-id", ""}});
    QVERIFY(finish(reply.get()));

    QCOMPARE(received.count(), 1);
    QCOMPARE(m_backend->requests().size(), 1);
    const RecordedRequest request = m_backend->lastRequest();
    QCOMPARE(request.method, QStringLiteral("POST"));
    QCOMPARE(request.path, QStringLiteral("/board/tasks/t 17/move/"));
    QCOMPARE(request.pathParam(QStringLiteral("id")), QStringLiteral("t 17"));
    // The raw query keeps its escapes. Splitting has to come before decoding: decoded first,
    // "a%26b" would break into two parameters at the "&".
    QCOMPARE(request.rawQuery, QStringLiteral("board=7&search=a%26b%20c"));
    QCOMPARE(request.queryValue(QStringLiteral("board")), QStringLiteral("7"));
    QCOMPARE(request.queryValue(QStringLiteral("search")), QStringLiteral("a&b c"));
    QCOMPARE(request.header("AUTHORIZATION"), QByteArray("Token abc"));
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    QVERIFY(request.hasHeader("X-Corvale-Id"));
    QVERIFY(!request.hasHeader("X-Missing"));
    QCOMPARE(request.body, body);
    QCOMPARE(request.json().toObject().value(QStringLiteral("position")).toInt(), 3);
    // The method is matched regardless of case, while the path is given in its decoded form.
    QCOMPARE(
        m_backend->requestsTo(QStringLiteral("post"), QStringLiteral("/board/tasks/t 17/move/"))
            .size(),
        1);
}

void FakeBackendTest::answersScriptedStatusAndJson()
{
    m_backend->on(QStringLiteral("GET"),
                  QStringLiteral("/core/corvales/member/"),
                  Reply::json(403, QJsonObject{{QStringLiteral("detail"), QStringLiteral("No.")}})
                      .withHeader("X-Trace", "42"));
    // A body that is not JSON has to reach the client unchanged, so that clients can be tested
    // against broken answers.
    m_backend->on(QStringLiteral("GET"),
                  QStringLiteral("/broken/"),
                  Reply::raw(200, "<html>not json", "text/html"));

    auto refused = send(*m_network,
                        QStringLiteral("GET"),
                        m_backend->baseUrl() + QStringLiteral("/core/corvales/member/"));
    auto broken = send(*m_network, QStringLiteral("GET"), m_backend->baseUrl() + "/broken/");
    QVERIFY(finish(refused.get()));
    // This reply may have ended while the other was awaited; finish() then returns at once.
    QVERIFY(finish(broken.get()));

    QCOMPARE(statusOf(refused.get()), 403);
    QCOMPARE(refused->rawHeader("X-Trace"), QByteArray("42"));
    QCOMPARE(refused->header(QNetworkRequest::ContentTypeHeader).toString(),
             QStringLiteral("application/json"));
    QCOMPARE(jsonOf(refused.get()).value(QStringLiteral("detail")).toString(),
             QStringLiteral("No."));
    QCOMPARE(statusOf(broken.get()), 200);
    QCOMPARE(broken->readAll(), QByteArray("<html>not json"));
}

void FakeBackendTest::unmatchedRouteAnswersNotFound()
{
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/known/"), Reply::json(200, {}));

    // A known path with the wrong method gets the same 404 as an unknown path, not a 405.
    auto wrongMethod = send(*m_network, QStringLiteral("DELETE"), m_backend->baseUrl() + "/known/");
    auto unknown = send(*m_network, QStringLiteral("GET"), m_backend->baseUrl() + "/unknown/");
    QVERIFY(finish(wrongMethod.get()));
    QVERIFY(finish(unknown.get()));

    QCOMPARE(statusOf(wrongMethod.get()), 404);
    QCOMPARE(statusOf(unknown.get()), 404);
    QCOMPARE(jsonOf(unknown.get()),
             (QJsonObject{{QStringLiteral("detail"), QStringLiteral("Not found.")}}));
    // Requests without a matching route are recorded too.
    QCOMPARE(m_backend->requests().size(), 2);
}

// Each row runs choosesRoute() once, with init() and cleanup() around it, so the routes of one row
// do not affect the next.
void FakeBackendTest::choosesRoute_data()
{
    // Route i (in the order added, all GET) answers the status 201 + i.
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");

    QTest::newRow("laterOverridesEarlier")
        << QStringList{"/users/user-profile/me/", "/users/user-profile/me/"}
        << "/users/user-profile/me/" << 202;
    // The first pattern has one literal segment more ("me" against ":id"), so it wins with 201
    // although the other was added later.
    QTest::newRow("literalBeatsLaterWildcard")
        << QStringList{"/users/user-profile/me/", "/users/user-profile/:id/"}
        << "/users/user-profile/me/" << 201;
    // "7" does not equal the literal "me", which leaves only the second route: 201 + 1 = 202.
    QTest::newRow("paramMatchesOtherValues")
        << QStringList{"/users/user-profile/me/", "/users/user-profile/:id/"}
        << "/users/user-profile/7/" << 202;
    QTest::newRow("starMatchesOneSegment") << QStringList{"/chat/*/"} << "/chat/12/" << 201;
    // The segment between the two slashes is empty, and "*" does not accept an empty one.
    QTest::newRow("starNeedsTheSegment") << QStringList{"/chat/*/"} << "/chat//" << 404;
    QTest::newRow("trailingSlashMatters")
        << QStringList{"/core/corvales/"} << "/core/corvales" << 404;
    QTest::newRow("noSlashPath") << QStringList{"/users/users"} << "/users/users" << 201;
}

void FakeBackendTest::choosesRoute()
{
    QFETCH(QStringList, patterns);
    QFETCH(QString, path);
    QFETCH(int, status);

    // The status identifies the route that answered: index 0 gives 201, index 1 gives 202, and 404
    // means none matched.
    for (qsizetype i = 0; i < patterns.size(); ++i)
        m_backend->on(QStringLiteral("GET"), patterns.at(i), Reply::json(201 + int(i), {}));
    auto reply = send(*m_network, QStringLiteral("GET"), m_backend->baseUrl() + path);
    QVERIFY(finish(reply.get()));
    QCOMPARE(statusOf(reply.get()), status);
}

void FakeBackendTest::handlerKeepsState()
{
    // The handler holds a reference to this local while the route lives on until cleanup(), so no
    // request may reach the route after this function returns.
    int created = 0;
    m_backend->on(QStringLiteral("*"),
                  QStringLiteral("/board/labels/"),
                  [&created](const RecordedRequest &request) {
                      if (request.method == QLatin1String("POST"))
                          ++created;
                      return Reply::json(200, QJsonObject{{QStringLiteral("count"), created}});
                  });

    // Each request is finished before the next is sent, which fixes the order. The two POSTs raise
    // the count to 2; the GET reaches the same handler through "*" and only reads it.
    auto first = send(*m_network, QStringLiteral("POST"), m_backend->baseUrl() + "/board/labels/");
    QVERIFY(finish(first.get()));
    auto second = send(*m_network, QStringLiteral("POST"), m_backend->baseUrl() + "/board/labels/");
    QVERIFY(finish(second.get()));
    auto read = send(*m_network, QStringLiteral("GET"), m_backend->baseUrl() + "/board/labels/");
    QVERIFY(finish(read.get()));

    QCOMPARE(jsonOf(read.get()).value(QStringLiteral("count")).toInt(), 2);
}

void FakeBackendTest::delayedReplyLeavesOtherRequestsFree()
{
    m_backend->on(QStringLiteral("GET"),
                  QStringLiteral("/slow/"),
                  Reply::json(200, QJsonObject{{QStringLiteral("late"), true}}).withDelay(2000));
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/fast/"), Reply::json(200, {}));
    QSignalSpy received(m_backend.get(), &FakeBackend::requestReceived);

    auto slow = send(*m_network, QStringLiteral("GET"), m_backend->baseUrl() + "/slow/");
    // Makes sure the slow request is already with the backend before the fast one is sent;
    // otherwise the test would not show that a pending delay leaves others free.
    QVERIFY(received.wait(waitMs));
    auto fast = send(*m_network, QStringLiteral("GET"), m_backend->baseUrl() + "/fast/");
    QVERIFY(finish(fast.get()));

    // Holds as long as the fast round trip takes less than the 2000 ms delay.
    QVERIFY(!slow->isFinished());
    QVERIFY(finish(slow.get()));
    QCOMPARE(statusOf(slow.get()), 200);
    QVERIFY(jsonOf(slow.get()).value(QStringLiteral("late")).toBool());
}

void FakeBackendTest::droppedConnectionIsANetworkError()
{
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/drop/"), Reply::dropped());

    auto reply = send(*m_network, QStringLiteral("GET"), m_backend->baseUrl() + "/drop/");
    QVERIFY(finish(reply.get()));

    QVERIFY(reply->error() != QNetworkReply::NoError);
    // No status line was received, so the attribute is not merely 0 but unset.
    QVERIFY(!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    // The client may retry a connection closed before any answer; each try is recorded.
    QVERIFY(!m_backend->requestsTo(QStringLiteral("GET"), QStringLiteral("/drop/")).isEmpty());
}

void FakeBackendTest::pushesFramesToMatchingFeeds()
{
    QSignalSpy feedConnected(m_backend.get(), &FakeBackend::feedConnected);
    QWebSocket chat;
    QWebSocket board;
    QSignalSpy chatMessages(&chat, &QWebSocket::textMessageReceived);
    QSignalSpy boardMessages(&board, &QWebSocket::textMessageReceived);
    chat.open(QUrl(m_backend->wsBaseUrl() + QStringLiteral("/ws/chat/12/?token=secret")));
    board.open(QUrl(m_backend->wsBaseUrl() + QStringLiteral("/ws/board/5/?token=secret")));
    // Polls the count, because a single wait on the spy could return after the first of the two
    // connections.
    QTRY_COMPARE_WITH_TIMEOUT(feedConnected.count(), 2, waitMs);

    const auto feeds = m_backend->connectedFeeds();
    QCOMPARE(feeds.size(), 2);
    // Searches by path, since the two clients may connect in either order. The path excludes the
    // query, which is read separately below.
    const auto chatFeed = std::find_if(feeds.begin(), feeds.end(), [](const auto &feed) {
        return feed.path == QLatin1String("/ws/chat/12/");
    });
    QVERIFY(chatFeed != feeds.end());
    QCOMPARE(chatFeed->queryValue(QStringLiteral("token")), QStringLiteral("secret"));

    const QJsonObject message{{QStringLiteral("type"), QStringLiteral("new_message")}};
    // The prefix fits "/ws/chat/12/" but not the board feed, hence one receiver.
    QCOMPARE(m_backend->pushFrame(QStringLiteral("/ws/chat/"), message), 1);
    QVERIFY(chatMessages.wait(waitMs));
    QCOMPARE(QJsonDocument::fromJson(chatMessages.at(0).at(0).toString().toUtf8()).object(),
             message);
    QCOMPARE(m_backend->pushText(QStringLiteral("/ws/board/5/"), QStringLiteral("not json")), 1);
    QVERIFY(boardMessages.wait(waitMs));
    QCOMPARE(boardMessages.at(0).at(0).toString(), QStringLiteral("not json"));
    // The board's frame has arrived by now, and the chat feed still has only its own.
    QCOMPARE(chatMessages.count(), 1);
    QCOMPARE(m_backend->pushFrame(QStringLiteral("/ws/chat/99/"), message), 0);

    // The same port still answers plain requests.
    auto reply = send(*m_network, QStringLiteral("GET"), m_backend->baseUrl() + "/after/");
    QVERIFY(finish(reply.get()));
    QCOMPARE(statusOf(reply.get()), 404);
}

void FakeBackendTest::dropsFeed()
{
    QSignalSpy feedConnected(m_backend.get(), &FakeBackend::feedConnected);
    QSignalSpy feedDisconnected(m_backend.get(), &FakeBackend::feedDisconnected);
    QWebSocket socket;
    QSignalSpy closed(&socket, &QWebSocket::disconnected);
    socket.open(QUrl(m_backend->wsBaseUrl() + QStringLiteral("/board/5/?token=t")));
    QVERIFY(feedConnected.wait(waitMs));

    QCOMPARE(m_backend->dropFeed(QStringLiteral("/board/5/")), 1);

    // The client has to notice the cut even though no close handshake takes place.
    QVERIFY(closed.wait(waitMs));
    QCOMPARE(feedDisconnected.count(), 1);
    QCOMPARE(feedDisconnected.at(0).at(0).toString(), QStringLiteral("/board/5/"));
    QVERIFY(m_backend->connectedFeeds().isEmpty());
}

void FakeBackendTest::closesEverythingWhenDestroyed()
{
    // The delay is far longer than waitMs, so the reply can only end in time through the backend's
    // destruction.
    m_backend->on(QStringLiteral("GET"),
                  QStringLiteral("/slow/"),
                  Reply::json(200, QJsonObject{}).withDelay(60000));
    QSignalSpy feedConnected(m_backend.get(), &FakeBackend::feedConnected);
    QSignalSpy received(m_backend.get(), &FakeBackend::requestReceived);
    QWebSocket socket;
    QSignalSpy closed(&socket, &QWebSocket::disconnected);
    socket.open(QUrl(m_backend->wsBaseUrl() + QStringLiteral("/ws/chat/1/")));
    QVERIFY(feedConnected.wait(waitMs));
    auto pending = send(*m_network, QStringLiteral("GET"), m_backend->baseUrl() + "/slow/");
    QVERIFY(received.wait(waitMs));

    // Destroys the backend while a feed is open and a delayed reply is pending; both clients must
    // see their connection end.
    m_backend.reset();

    QVERIFY(finish(pending.get()));
    QVERIFY(pending->error() != QNetworkReply::NoError);
    // The socket may have closed while finish() ran the event loop. The count is checked first, as
    // wait() only notices a new signal.
    QVERIFY(closed.count() == 1 || closed.wait(waitMs));
}

// Supplies a main() with an event loop but no GUI. The moc include below is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(FakeBackendTest)
#include "fake_backend_test.moc"
