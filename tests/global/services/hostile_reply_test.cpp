/*
 * Runs the REST client and the feed socket against a local fake server that redirects, stalls,
 * drips or sends too much, and checks both the failure text and where the requests went. In the
 * REST tests the reply for "/thing/" and the limits on the container's clients are set first; then
 * sendVia() makes one request, and its AppException message, or an empty text for success, is
 * compared with the row's. Rows come for two roads, "shared" and "plain", which go through
 * different clients of the same container. The feed test needs no container: it hands the socket
 * an address source and watches its signals and a count of attempts.
 */
#include "global/services/api_client.h"
#include "global/services/feed_socket.h"
#include "global/services/http_client.h"
#include "global/services/http_exception.h"
#include "platform/json/ordered_json_object.h"
#include "tests/backend/fake_backend.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace pelorin;
using global::ApiRequest;
using global::HttpClient;
using global::HttpException;
using testing::FakeBackend;
using testing::Reply;
using testing::TestEnvironment;
using namespace std::chrono_literals;

namespace {

// The expected texts say "over 1 MB", so this value and those texts must change together. The body
// and stream sizes below are derived from it.
constexpr qint64 smallCap = 1024 * 1024;

// Builds the body whole in memory, which suits sizes around the cap; the longer replies use
// chunkedStream() instead.
QByteArray bodyOf(qint64 bytes)
{
    return QByteArray(bytes, 'x');
}

/// What a hostile origin answers to "/thing/", and what the client must make of it.
struct Scenario
{
    Reply reply;
    /// The failure text; empty when the request must succeed with "done".
    QString failure;
};

// Besides returning the reply, this registers "/target/" and "/loop/:n/" on origin, so it has to
// run before the request is sent. The name picks the case by plain text comparison, and a name
// that matches none falls through to the last return, the oversizeDeclared case: a mistyped row
// name would quietly test that one.
Scenario scenario(const QString &name, const FakeBackend &other, FakeBackend &origin)
{
    // This address is used at once, which is why the caller has `other` listening before it calls
    // here.
    const QByteArray elsewhere = other.baseUrl().toUtf8() + "/steal/";
    const QString redirected = QStringLiteral("The server redirected to another address");
    const QString stalled = QStringLiteral("The server did not answer in time");
    const QString tooLarge = QStringLiteral("The server's reply is too large (over 1 MB)");
    origin.on(QStringLiteral("*"), QStringLiteral("/target/"), Reply::raw(200, "done"));
    // Each hop to a new address, as a loop through a few addresses would go.
    origin.on(QStringLiteral("*"),
              QStringLiteral("/loop/:n/"),
              [](const testing::RecordedRequest &request) {
                  // A request for "/loop/3/" is sent on to "/loop/4/". No address comes twice, so
                  // remembering visited addresses would not end this; only counting the hops does.
                  const int next = request.pathParams.value(QStringLiteral("n")).toInt() + 1;
                  return Reply::redirect(302, "/loop/" + QByteArray::number(next) + "/");
              });
    if (name == QLatin1String("crossOrigin302"))
        return {Reply::redirect(302, elsewhere), redirected};
    if (name == QLatin1String("crossOrigin307"))
        return {Reply::redirect(307, elsewhere), redirected};
    if (name == QLatin1String("otherScheme")) {
        // The port is origin's own, so a check that compares ports alone would let this through;
        // the change of scheme must count as another address.
        const QByteArray https =
            "https://127.0.0.1:" + QByteArray::number(origin.port()) + "/target/";
        return {Reply::redirect(302, https), redirected};
    }
    // A 307 keeps the method and the body, so the POST row must arrive at "/target/" as a POST.
    // The empty failure text marks the request as one that has to succeed.
    if (name == QLatin1String("sameOrigin"))
        return {Reply::redirect(307, "/target/"), {}};
    if (name == QLatin1String("loop"))
        return {Reply::redirect(302, "/loop/1/"),
                QStringLiteral("The server redirected too many times")};
    if (name == QLatin1String("stall"))
        return {Reply::stalled(), stalled};
    // The head and 10 of the 1000 body bytes arrive, then nothing more: the time limit has to hold
    // while the body is read, not just until the head comes.
    if (name == QLatin1String("stallInBody"))
        return {Reply::raw(200, bodyOf(1000)).stalledAfter(10), stalled};
    // One byte over, 1048577 in all, is the smallest body that must be refused.
    if (name == QLatin1String("oversize"))
        return {Reply::raw(200, bodyOf(smallCap + 1)), tooLarge};
    // A chunked reply declares no length up front, so the cap can only be applied by counting the
    // bytes as they come.
    if (name == QLatin1String("oversizeChunked"))
        return {Reply::chunkedStream(8 * smallCap), tooLarge};
    // Only the head is sent: the declared length alone must refuse it.
    return {Reply::raw(200, bodyOf(smallCap + 1)).stalledAfter(0), tooLarge};
}

// Sends one request to "/thing/" and gives back the reply's text. A failure leaves expect() as an
// exception and passes through this coroutine to whoever waits for it. The api is held by
// reference, so it must outlive the task; the tests wait for the task in the same expression that
// starts it.
QCoro::Task<QString>
sendVia(global::ApiClient &api, bool plain, bool withBody, bool wholeDeadline = false)
{
    ApiRequest request = withBody ? ApiRequest::post({QStringLiteral("thing")}, "{\"a\":1}")
                                  : ApiRequest::get({QStringLiteral("thing")});
    // The builder calls consume the request they are made on, so each result is assigned back
    // before the next step.
    request = std::move(request).expecting({200}, global::Failure::withBody("Failed: "));
    request.wholeDeadline = wholeDeadline;
    if (plain)
        request = std::move(request).plain().contentOnly();
    const global::HttpReply reply = co_await api.expect(std::move(request));
    co_return reply.text();
}

} // namespace

// Each test function builds its own environment or backends for each row, so no limit, route or
// recorded request carries over from one row to the next.
class HostileReplyTest : public QObject
{
    Q_OBJECT

private slots:
    // Two roads, ten names and two methods give 40 rows, with tags such as "shared-loop-get". The
    // names are the strings scenario() compares with.
    void restRoads_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("withBody");
        QTest::addColumn<QString>("name");
        for (const bool plain : {false, true}) {
            const char *road = plain ? "plain" : "shared";
            for (const char *name : {"crossOrigin302",
                                     "crossOrigin307",
                                     "otherScheme",
                                     "sameOrigin",
                                     "loop",
                                     "stall",
                                     "stallInBody",
                                     "oversize",
                                     "oversizeChunked",
                                     "oversizeDeclared"}) {
                for (const bool withBody : {false, true}) {
                    QTest::addRow("%s-%s-%s", road, name, withBody ? "post" : "get")
                        << plain << withBody << QString::fromLatin1(name);
                }
            }
        }
    }

    void restRoads()
    {
        QFETCH(bool, plain);
        QFETCH(bool, withBody);
        QFETCH(QString, name);
        TestEnvironment env;
        env.storeToken(QStringLiteral("secret-token"));
        FakeBackend other;
        QVERIFY(other.listen());
        // Answers 200 on purpose: if a redirect here were followed, the request would succeed with
        // "stolen" and the failure text would stay empty, so the mistake shows plainly.
        other.on(QStringLiteral("*"), QStringLiteral("/steal/"), Reply::raw(200, "stolen"));
        const Scenario expected = scenario(name, other, env.backend);
        env.backend.on(QStringLiteral("*"), QStringLiteral("/thing/"), expected.reply);
        // Only the stalls are meant to meet the short limit: a loaded machine may pause longer
        // than that between a stream's chunks.
        const std::chrono::milliseconds transferLimit =
            name.startsWith(QLatin1String("stall")) ? 300ms : 5000ms;
        // Both clients get the limits, whichever road the row takes. ApiClient is given the same
        // container, so these are the limits its request meets.
        for (const auto &provider :
             {&global::httpClientProvider, &global::plainHttpClientProvider}) {
            auto client = env.container->read(*provider);
            client->setTransferTimeout(transferLimit);
            client->setMaxReplyBytes(smallCap);
        }
        global::ApiClient api(env.backend.baseUrl(), *env.container);

        QElapsedTimer clock;
        clock.start();
        QString failure;
        QString text;
        try {
            text = testing::waitForTask(sendVia(api, plain, withBody));
        } catch (const global::AppException &error) {
            failure = error.message();
        }
        // One comparison covers both directions: an unexpected success leaves the text empty, and
        // an unexpected failure puts text where the row has none.
        QCOMPARE(failure, expected.failure);
        if (failure.isEmpty()) {
            QCOMPARE(text, QStringLiteral("done"));
            // The body went again to the same origin, with the token where it was asked for.
            const auto followed =
                env.backend.requestsTo(withBody ? QStringLiteral("POST") : QStringLiteral("GET"),
                                       QStringLiteral("/target/"));
            QCOMPARE(followed.size(), 1);
            if (withBody)
                QCOMPARE(followed.first().body, QByteArray("{\"a\":1}"));
        }
        // Nothing ever reaches another origin: no token, no password, no body.
        QVERIFY(other.requests().isEmpty());
        // The hop past the limit is never asked for (a hop may be sent twice: Qt sends a
        // request again on a fresh connection when the server closed the one it was queued on).
        for (const testing::RecordedRequest &request : env.backend.requests()) {
            // "/thing/" leads to "/loop/1/", so the number in the path equals the hops made so
            // far, and maxRedirects + 1 names the first hop over the limit. Rows without a loop
            // pass this trivially.
            QVERIFY2(request.path != QStringLiteral("/loop/%1/").arg(HttpClient::maxRedirects + 1),
                     qPrintable(request.path));
        }
        // Stalls end on the short limit, not on the shared client's 30 s head limit.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }

    void chunkedReplyIsHeldToTheCap_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::newRow("shared") << false;
        QTest::newRow("plain") << true;
    }

    // The oversizeChunked row above checks only the failure text; this test also measures how much
    // the client held and how much the server managed to send.
    void chunkedReplyIsHeldToTheCap()
    {
        QFETCH(bool, plain);
        TestEnvironment env;
        env.storeToken(QStringLiteral("secret-token"));
        // 256 MiB, large enough that a quarter of it, 64 MiB, is still far above the cap. With a
        // short stream, socket buffers could swallow so much that the last check would say
        // nothing.
        constexpr qint64 streamBytes = 256 * smallCap;
        env.backend.on(
            QStringLiteral("GET"), QStringLiteral("/thing/"), Reply::chunkedStream(streamBytes));
        // Reads just the client this row's request uses and keeps it, since its byte counts are
        // asked for after the request has failed.
        auto client = env.container->read(plain ? global::plainHttpClientProvider
                                                : global::httpClientProvider);
        client->setMaxReplyBytes(smallCap);
        global::ApiClient api(env.backend.baseUrl(), *env.container);
        QString failure;
        try {
            testing::waitForTask(sendVia(api, plain, false));
        } catch (const global::AppException &error) {
            failure = error.message();
        }
        QCOMPARE(failure, QStringLiteral("The server's reply is too large (over 1 MB)"));
        // Never more than the cap and one read ahead, however fast the bytes come.
        QVERIFY2(client->largestHeldBytes() > 0, "nothing was read");
        QVERIFY2(client->largestHeldBytes() <= smallCap + HttpClient::readAheadBytes,
                 qPrintable(QString::number(client->largestHeldBytes())));
        // The client stops reading: what the server got out is the cap, the read ahead and what
        // the system's socket buffers hold, far from the whole stream.
        QVERIFY2(env.backend.streamedBytes() < streamBytes / 4,
                 qPrintable(QString::number(env.backend.streamedBytes())));
    }

    void wholeDeadline_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("wholeDeadline");
        QTest::addColumn<QString>("failure");
        for (const bool plain : {false, true}) {
            const char *road = plain ? "plain" : "shared";
            QTest::addRow("%s-deadline", road)
                << plain << true << QStringLiteral("The server did not answer in time");
            // Without a deadline a reply that keeps moving is waited for.
            QTest::addRow("%s-stallLimitOnly", road) << plain << false << QString();
        }
    }

    // Both clients get a deadline in both rows, but only a request with wholeDeadline set is cut
    // by it. The row without it shows that setting a deadline on the client alone changes nothing.
    void wholeDeadline()
    {
        QFETCH(bool, plain);
        QFETCH(bool, wholeDeadline);
        QFETCH(QString, failure);
        TestEnvironment env;
        env.storeToken(QStringLiteral("secret-token"));
        // A byte every 50 ms: never a stall, and 1.5 s in all.
        env.backend.on(QStringLiteral("*"),
                       QStringLiteral("/thing/"),
                       Reply::raw(200, "done" + QByteArray(26, ' ')).dripping(50));
        // The reply is 30 bytes at 50 ms each, 1500 ms in all. The deadline of 500 ms falls inside
        // that, so the first row fails. The transfer limit of 1000 ms is also shorter than the
        // whole, so the second row succeeds only if that limit starts again whenever bytes arrive.
        for (const auto &provider :
             {&global::httpClientProvider, &global::plainHttpClientProvider}) {
            auto client = env.container->read(*provider);
            // Longer than the deadline: a busy machine's pause between two bytes is no stall.
            client->setTransferTimeout(1000ms);
            client->setDeadline(500ms);
        }
        global::ApiClient api(env.backend.baseUrl(), *env.container);
        QString shown;
        QString text;
        try {
            text = testing::waitForTask(sendVia(api, plain, true, wholeDeadline));
        } catch (const global::AppException &error) {
            shown = error.message();
        }
        QCOMPARE(shown, failure);
        // The 26 spaces that stretch the reply out are trimmed off before comparing.
        if (failure.isEmpty())
            QCOMPARE(text.trimmed(), QStringLiteral("done"));
    }

    void feedRoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("crossOriginRedirect") << QStringLiteral("crossOriginRedirect");
        QTest::newRow("sameOriginRedirect") << QStringLiteral("sameOriginRedirect");
        QTest::newRow("stalledHandshake") << QStringLiteral("stalledHandshake");
        QTest::newRow("oversizeMessage") << QStringLiteral("oversizeMessage");
    }

    // The first three cases must fail the handshake and be tried again. The oversizeMessage case
    // registers no answer for the feed's path, and there the handshake is expected to succeed.
    void feedRoad()
    {
        QFETCH(QString, name);
        FakeBackend origin;
        FakeBackend other;
        QVERIFY(origin.listen());
        QVERIFY(other.listen());
        const QUrl address(origin.wsBaseUrl() + QStringLiteral("/ws/chat/7/?token=secret-token"));
        if (name == QLatin1String("crossOriginRedirect")) {
            origin.on(QStringLiteral("WS"),
                      QStringLiteral("/ws/chat/7/"),
                      Reply::redirect(302, other.wsBaseUrl().toUtf8() + "/ws/chat/7/"));
        } else if (name == QLatin1String("sameOriginRedirect")) {
            // A handshake is never redirected, even within the origin.
            origin.on(QStringLiteral("WS"),
                      QStringLiteral("/ws/chat/7/"),
                      Reply::redirect(302, "/ws/chat/8/"));
        } else if (name == QLatin1String("stalledHandshake")) {
            origin.on(QStringLiteral("WS"), QStringLiteral("/ws/chat/7/"), Reply::stalled());
        }
        int attempts = 0;
        // The socket calls this for an address, and attempts counts the calls. The inner lambda
        // captures nothing and takes its values as parameters, because a coroutine keeps its
        // parameters in its own frame while the captures of a temporary lambda would be gone once
        // it suspends. The count is a reference, which holds because attempts is declared before
        // feed and so outlives it.
        global::FeedSocket feed(QStringLiteral("7"), [&attempts, address]() {
            return [](int &count, QUrl url) -> QCoro::Task<std::optional<QUrl>> {
                ++count;
                co_return url;
            }(attempts, address);
        });
        feed.setRetryDelay([](int) { return 50ms; });
        feed.setHandshakeTimeout(300ms);
        feed.setMaxMessageBytes(smallCap);
        // The spies are set up before open(), so that no early signal is missed.
        QSignalSpy connected(&feed, &global::FeedSocket::connected);
        QSignalSpy frames(&feed, &global::FeedSocket::textReceived);
        feed.open();

        if (name == QLatin1String("oversizeMessage")) {
            QVERIFY(connected.wait(5000));
            QSignalSpy dropped(&feed, &global::FeedSocket::dropped);
            // One character over the cap, and one byte each in UTF-8. The spy for dropped exists
            // before the push, since the drop is the answer to it.
            origin.pushText(QStringLiteral("/ws/chat/7/"), QString(smallCap + 1, QLatin1Char('x')));
            QVERIFY(dropped.wait(5000));
            // This may go out before the feed is back, so its arrival is not waited for on its
            // own.
            origin.pushText(QStringLiteral("/ws/chat/7/"), QStringLiteral("small"));
            // The first count is the connection that was dropped, the second the one made after
            // it: the feed has to recover by itself.
            QTRY_VERIFY_WITH_TIMEOUT(connected.count() == 2, 5000);
            origin.pushText(QStringLiteral("/ws/chat/7/"), QStringLiteral("small"));
            QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 5000);
            // Whichever small messages arrived, the long one must not be among them, whole or in
            // part.
            for (const auto &frame : frames)
                QCOMPARE(frame.at(0).toString(), QStringLiteral("small"));
            return;
        }
        // A failed handshake is retried later; meanwhile nothing connects anywhere.
        QTRY_VERIFY_WITH_TIMEOUT(attempts >= 2, 5000);
        QCOMPARE(connected.count(), 0);
        QVERIFY(other.requests().isEmpty());
        QVERIFY(other.connectedFeeds().isEmpty());
        QVERIFY(origin.requestsTo(QStringLiteral("WS"), QStringLiteral("/ws/chat/8/")).isEmpty());
        QVERIFY(origin.connectedFeeds().isEmpty());
    }
};

QTEST_MAIN(HostileReplyTest)
#include "hostile_reply_test.moc"
