/*
 * Tests a reconnecting WebSocket feed against a real server on the loopback interface. A queue of
 * addresses plays the feed's address factory: each attempt to connect takes the next one, and an
 * empty queue tells the feed to stop. The server keeps each client it accepts, so a test can send
 * frames or cut the connection and then watch the feed's signals, the retry numbers it passes to
 * its delay function and the count of addresses asked for. The address source is declared before
 * the feed in each test, because the factory points back to it and must not outlive it.
 */
#include "global/services/feed_socket.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

using pelorin::global::FeedSocket;
using namespace std::chrono_literals;

namespace {

/// A loopback WebSocket server that keeps its clients and the addresses they asked for.
class LoopbackServer : public QObject
{
    Q_OBJECT

public:
    LoopbackServer()
        : m_server(QStringLiteral("feed-test"), QWebSocketServer::NonSecureMode)
    {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        // The client and its address are stored before accepted() goes out, which lets a handler
        // use clients.last() for the connection just made.
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket *client = m_server.nextPendingConnection()) {
                client->setParent(this);
                clients.append(client);
                requested.append(client->requestUrl());
                emit accepted();
            }
        });
    }

    // Port 0 lets the system choose a free port, so tests running side by side do not collide;
    // port() tells which one it was.
    bool listen(quint16 port = 0) { return m_server.listen(QHostAddress::LocalHost, port); }
    void stopListening() { m_server.close(); }
    quint16 port() const { return m_server.serverPort(); }
    // Without a port the server's own is used, which is known only once it listens. A test that
    // needs addresses before that passes the port itself.
    QUrl address(const QString &token, quint16 port = 0) const
    {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/chat/7/?token=%2")
                        .arg(port ? port : m_server.serverPort())
                        .arg(token));
    }
    /// Cuts the newest client without a close handshake.
    void cutNewest() { clients.last()->abort(); }

    // Entries are not taken out when a client leaves, so the size counts all connections ever
    // accepted. The pointers turn null if a socket is deleted.
    QList<QPointer<QWebSocket>> clients;
    QList<QUrl> requested;

signals:
    void accepted();

private:
    QWebSocketServer m_server;
};

/// The feed's address factory: hands out the queued addresses in order (none once empty) and
/// can hold its answer until released.
class AddressSource : public QObject
{
    Q_OBJECT

public:
    // The call is counted before any waiting, so a test can see that an address was asked for
    // while the answer is still held back. The queue is looked at only after the release. With
    // hold off, the coroutine runs to its end without suspending.
    QCoro::Task<std::optional<QUrl>> next()
    {
        ++calls;
        if (hold)
            co_await qCoro(this, &AddressSource::released);
        if (addresses.isEmpty())
            co_return std::nullopt;
        co_return addresses.takeFirst();
    }

    // The returned function holds a bare pointer to this source, so the source has to live as long
    // as a feed may call it.
    FeedSocket::AddressFactory factory()
    {
        return [this] {
            return next();
        };
    }

    QList<QUrl> addresses;
    int calls = 0;
    bool hold = false;

signals:
    void released();
};

// Tells connections apart: each test address carries its own token, and the server records the
// address the client asked for.
QString tokenOf(const QUrl &url)
{
    return QUrlQuery(url).queryItemValue(QStringLiteral("token"));
}

// A message handler is a plain function pointer and cannot capture anything, so the lines it
// collects have to be kept outside the test.
QStringList g_logged;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_logged.append(message);
}

} // namespace

class FeedSocketTest : public QObject
{
    Q_OBJECT

private slots:
    void deliversTextFrames()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        AddressSource source;
        source.addresses = {server.address(QStringLiteral("t1"))};
        FeedSocket feed(QStringLiteral("7"), source.factory());
        // The spies are in place before open(), so no signal can slip by between opening and
        // waiting.
        QSignalSpy connected(&feed, &FeedSocket::connected);
        QSignalSpy frames(&feed, &FeedSocket::textReceived);
        feed.open();
        QVERIFY(connected.wait(5000));
        QVERIFY(feed.isConnected());
        QCOMPARE(tokenOf(server.requested.value(0)), QStringLiteral("t1"));

        server.clients.last()->sendTextMessage(QStringLiteral("{\"type\":\"a\"}"));
        server.clients.last()->sendTextMessage(QStringLiteral("second"));
        // Two frames are awaited so that their order can be checked as well as their content.
        QTRY_COMPARE(frames.count(), 2);
        QCOMPARE(frames.at(0).at(0).toString(), QStringLiteral("{\"type\":\"a\"}"));
        QCOMPARE(frames.at(1).at(0).toString(), QStringLiteral("second"));
    }

    void dropReconnectsWithAFreshAddress()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        AddressSource source;
        source.addresses = {server.address(QStringLiteral("old")),
                            server.address(QStringLiteral("new"))};
        FeedSocket feed(QStringLiteral("7"), source.factory());
        QList<int> retries;
        // Stands in for the real delays: it notes which retry the feed is about to make and keeps
        // the wait to a millisecond.
        feed.setRetryDelay([&retries](int retry) {
            retries.append(retry);
            return 1ms;
        });
        feed.setSteadyAfter(50ms);
        QSignalSpy connected(&feed, &FeedSocket::connected);
        QSignalSpy reconnected(&feed, &FeedSocket::reconnected);
        QSignalSpy dropped(&feed, &FeedSocket::dropped);
        feed.open();
        QVERIFY(connected.wait(5000));
        // The first connection is not a reconnection; only connected is emitted for it.
        QCOMPARE(reconnected.count(), 0);
        QTRY_COMPARE(feed.pendingRetry(), 0);

        server.cutNewest();
        QVERIFY(reconnected.wait(5000));
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(connected.count(), 2);
        QCOMPARE(source.calls, 2);
        // One drop asks for one delay, numbered 1. The second address comes from a new call of the
        // factory, not from reusing the first.
        QCOMPARE(retries, QList<int>{1});
        QCOMPARE(tokenOf(server.requested.value(1)), QStringLiteral("new"));
        // The count starts again once a connection has stayed open for a while.
        QTRY_COMPARE(feed.pendingRetry(), 0);

        QSignalSpy frames(&feed, &FeedSocket::textReceived);
        server.clients.last()->sendTextMessage(QStringLiteral("after"));
        QVERIFY(frames.wait(5000));
    }

    void serverCloseCountsAsDrop()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        AddressSource source;
        source.addresses = {server.address(QStringLiteral("a")),
                            server.address(QStringLiteral("b"))};
        FeedSocket feed(QStringLiteral("7"), source.factory());
        feed.setRetryDelay([](int) { return 1ms; });
        QSignalSpy connected(&feed, &FeedSocket::connected);
        QSignalSpy reconnected(&feed, &FeedSocket::reconnected);
        feed.open();
        QVERIFY(connected.wait(5000));
        // Closes with a proper handshake, unlike cutNewest(), which breaks the connection off. The
        // feed has to come back after either.
        server.clients.last()->close();
        QVERIFY(reconnected.wait(5000));
        QCOMPARE(source.calls, 2);
    }

    // A server that takes each handshake and closes the feed at once: each reopening counts
    // as one more retry, as a refused handshake does, until a connection stays open.
    void feedClosedAtOnceBacksOff()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        // The size includes the client just accepted, so connections one to four are closed and
        // the fifth is left open.
        connect(&server, &LoopbackServer::accepted, &server, [&server] {
            if (server.clients.size() <= 4)
                server.clients.last()->close();
        });
        AddressSource source;
        // Six addresses: four for the connections closed at once, one for the fifth that stays,
        // and one for the reconnection after it is cut.
        for (int i = 0; i < 6; ++i)
            source.addresses.append(server.address(QString::number(i)));
        FeedSocket feed(QStringLiteral("7"), source.factory());
        QList<int> retries;
        feed.setRetryDelay([&retries](int retry) {
            retries.append(retry);
            return 1ms;
        });
        // Has to be longer than a connection closed at once lasts, or the count would start again
        // between two of them and the retries would not grow.
        feed.setSteadyAfter(50ms);
        QSignalSpy connected(&feed, &FeedSocket::connected);
        feed.open();
        QTRY_COMPARE(connected.count(), 5);
        // Each of the four closed connections did connect, yet the numbers go on rising: a
        // completed handshake alone does not reset the count.
        QCOMPARE(retries, (QList<int>{1, 2, 3, 4}));
        // The fifth stays open: the next drop waits the first delay again.
        QTRY_COMPARE(feed.pendingRetry(), 0);
        server.cutNewest();
        QTRY_COMPARE(connected.count(), 6);
        QCOMPARE(retries.last(), 1);
    }

    // A server that answers each new feed with one frame (an error, a shutdown notice) and
    // closes it: the frame proves nothing, and the feed backs off as one closed without a frame,
    // the delays growing to their cap and the reconnects, each a reload of the gap, with them.
    void feedClosedAfterAFrameBacksOffToTheCap()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        connect(&server, &LoopbackServer::accepted, &server, [&server] {
            server.clients.last()->sendTextMessage(QStringLiteral("{\"type\":\"error\"}"));
            server.clients.last()->close();
        });
        AddressSource source;
        for (int i = 0; i < 9; ++i)
            source.addresses.append(server.address(QString::number(i)));
        FeedSocket feed(QStringLiteral("7"), source.factory());
        QList<int> retries;
        QList<qint64> delays;
        // The program's own delays, a hundredth as long.
        feed.setRetryDelay([&](int retry) {
            retries.append(retry);
            // The first delay of at most 1000 ms becomes at most 10, and the cap of 30000 ms
            // becomes 300, so the growth can be watched in a few seconds.
            delays.append(FeedSocket::defaultRetryDelay(retry).count() / 100);
            return std::chrono::milliseconds(delays.last());
        });
        QSignalSpy connected(&feed, &FeedSocket::connected);
        QSignalSpy reconnected(&feed, &FeedSocket::reconnected);
        QSignalSpy frames(&feed, &FeedSocket::textReceived);
        feed.open();
        // Nine connections, each closed after its frame; the tenth address is none.
        QTRY_VERIFY_WITH_TIMEOUT(feed.isStopped(), 20000);
        QCOMPARE(connected.count(), 9);
        QCOMPARE(frames.count(), 9);
        // Nine drops ask for nine delays. The ninth retry is counted too, although the factory
        // then has no address for it and the feed stops.
        QCOMPARE(retries, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // One fewer than the connections, as the first of the nine is no reconnection.
        QCOMPARE(reconnected.count(), 8);
        // From the sixth retry on, each waits the longest delay (less up to a fifth).
        for (qsizetype i = 5; i < delays.size(); ++i)
            QVERIFY2(delays.at(i) >= 240, qPrintable(QString::number(delays.at(i))));
    }

    // A connection that stays open the steady time ends the back-off, whatever came on it and
    // however short the delay before it was: the next drop waits the first delay again.
    void feedOpenTheSteadyTimeStartsAgainFromTheFirstDelay()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        connect(&server, &LoopbackServer::accepted, &server, [&server] {
            // Each connection gets a frame, the one that stays open as well, so only the time open
            // tells it from the first three.
            server.clients.last()->sendTextMessage(QStringLiteral("{}"));
            if (server.clients.size() <= 3)
                server.clients.last()->close();
        });
        AddressSource source;
        for (int i = 0; i < 5; ++i)
            source.addresses.append(server.address(QString::number(i)));
        FeedSocket feed(QStringLiteral("7"), source.factory());
        QList<int> retries;
        feed.setRetryDelay([&retries](int retry) {
            retries.append(retry);
            return 1ms;
        });
        // Far longer than the 1 ms delays, so the steady time cannot be mistaken for the length of
        // the last delay.
        feed.setSteadyAfter(300ms);
        QList<int> retryAtConnect;
        // Reads the count at the moment of connecting, before the steady time can have passed.
        connect(&feed, &FeedSocket::connected, &feed, [&feed, &retryAtConnect] {
            retryAtConnect.append(feed.pendingRetry());
        });
        feed.open();
        QTRY_COMPARE(retryAtConnect.size(), 4);
        // The first connection follows no retry and shows 0; the next three still show the retry
        // that led to them, so connecting by itself clears nothing.
        QCOMPARE(retryAtConnect, (QList<int>{0, 1, 2, 3}));
        // The fourth stays open: once the steady time has passed, the count starts again.
        QTRY_COMPARE_WITH_TIMEOUT(feed.pendingRetry(), 0, 5000);
        server.cutNewest();
        QTRY_COMPARE(retryAtConnect.size(), 5);
        // Three closed connections give 1, 2 and 3; the cut of the steady fourth gives 1 again.
        QCOMPARE(retries, (QList<int>{1, 2, 3, 1}));
    }

    void failedAttemptsRetryWithGrowingCount()
    {
        // Take a free port, then give it back so that the first attempts are refused.
        quint16 port = 0;
        {
            // The inner scope destroys the probe, which frees the port for the server to take
            // later.
            LoopbackServer probe;
            QVERIFY(probe.listen());
            port = probe.port();
        }
        LoopbackServer server;
        AddressSource source;
        // The port is passed in because this server does not listen yet and has no port of its
        // own.
        for (int i = 0; i < 5; ++i)
            source.addresses.append(server.address(QString::number(i), port));
        FeedSocket feed(QStringLiteral("7"), source.factory());
        QList<int> retries;
        feed.setRetryDelay([&](int retry) {
            retries.append(retry);
            // The server starts listening while the second delay is being asked for, so the first
            // attempt and retry 1 are refused and retry 2 gets through.
            if (retry == 2)
                server.listen(port);
            return 1ms;
        });
        QSignalSpy reconnected(&feed, &FeedSocket::reconnected);
        QSignalSpy dropped(&feed, &FeedSocket::dropped);
        feed.open();
        QVERIFY(reconnected.wait(5000));
        QCOMPARE(retries, (QList<int>{1, 2}));
        // Each attempt, refused or not, uses up an address: one for the first and one for each of
        // the two retries.
        QCOMPARE(source.calls, 3);
        // Attempts that never connected are no drops.
        QCOMPARE(dropped.count(), 0);
    }

    void noAddressStops()
    {
        AddressSource source;
        FeedSocket feed(QStringLiteral("7"), source.factory());
        QSignalSpy stopped(&feed, &FeedSocket::stopped);
        feed.open();
        // Checks the count instead of waiting for the signal, so it also passes if stopped was
        // already emitted inside open().
        QTRY_COMPARE(stopped.count(), 1);
        QVERIFY(feed.isStopped());
        QVERIFY(feed.findChildren<QWebSocket *>().isEmpty());
    }

    void noAddressOnReconnectStops()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        AddressSource source;
        // With just one address, the reconnection after the cut finds the queue empty, and that
        // ends the feed instead of starting another retry.
        source.addresses = {server.address(QStringLiteral("only"))};
        FeedSocket feed(QStringLiteral("7"), source.factory());
        feed.setRetryDelay([](int) { return 1ms; });
        QSignalSpy connected(&feed, &FeedSocket::connected);
        QSignalSpy stopped(&feed, &FeedSocket::stopped);
        feed.open();
        QVERIFY(connected.wait(5000));
        server.cutNewest();
        QVERIFY(stopped.wait(5000));
        QCOMPARE(source.calls, 2);
        // No second client shows that the feed stopped without trying the old address again.
        QCOMPARE(server.clients.size(), 1);
    }

    void closeStopsWithoutRetry()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        AddressSource source;
        source.addresses = {server.address(QStringLiteral("a")),
                            server.address(QStringLiteral("b"))};
        FeedSocket feed(QStringLiteral("7"), source.factory());
        int retries = 0;
        feed.setRetryDelay([&retries](int) {
            ++retries;
            return 1ms;
        });
        QSignalSpy connected(&feed, &FeedSocket::connected);
        feed.open();
        QVERIFY(connected.wait(5000));
        // Watches the server's end of the connection and is set up before close(), so the test
        // sees the connection really end and not merely the feed's own state change.
        QSignalSpy serverSide(server.clients.last().data(), &QWebSocket::disconnected);
        feed.close();
        QVERIFY(serverSide.wait(5000));
        QVERIFY(feed.isStopped());
        QVERIFY(!feed.isConnected());
        QCOMPARE(retries, 0);
        QCOMPARE(source.calls, 1);
        // A closed feed stays closed: opening it again does not ask for an address, though one is
        // still queued.
        feed.open();
        QCOMPARE(source.calls, 1);
    }

    void closeWhileAddressIsPendingConnectsNothing()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        AddressSource source;
        source.hold = true;
        source.addresses = {server.address(QStringLiteral("a"))};
        FeedSocket feed(QStringLiteral("7"), source.factory());
        feed.open();
        // The factory is called within open() itself, and its answer is now held back, so close()
        // comes in between.
        QCOMPARE(source.calls, 1);
        feed.close();
        emit source.released();
        // The queue is emptied only when the held coroutine goes on, so this waits until the late
        // answer has been given before checking that no socket was made from it.
        QTRY_COMPARE(source.addresses.size(), 0);
        QVERIFY(feed.findChildren<QWebSocket *>().isEmpty());
        QVERIFY(!feed.isConnected());
    }

    void destroyedWhileAddressIsPending()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        AddressSource source;
        source.hold = true;
        source.addresses = {server.address(QStringLiteral("a"))};
        auto feed = std::make_unique<FeedSocket>(QStringLiteral("7"), source.factory());
        feed->open();
        // Destroys the feed while it still waits for its address; the source lives on and finishes
        // its coroutine afterwards.
        feed.reset();
        emit source.released();
        // The factory still runs to its end; the gone feed makes nothing of its answer.
        QTRY_COMPARE(source.addresses.size(), 0);
        QCOMPARE(source.calls, 1);
    }

    void destroyedInsideItsOwnFrame()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        AddressSource source;
        source.addresses = {server.address(QStringLiteral("a"))};
        QPointer<FeedSocket> feed = new FeedSocket(QStringLiteral("7"), source.factory());
        QSignalSpy connected(feed.data(), &FeedSocket::connected);
        // The feed is deleted by a handler of its own signal, so it must not touch any member once
        // that emission returns. The QPointer turns null with the deletion, which is what the test
        // waits for.
        connect(feed.data(), &FeedSocket::textReceived, feed.data(), [&feed] { delete feed; });
        feed->open();
        QVERIFY(connected.wait(5000));
        server.clients.last()->sendTextMessage(QStringLiteral("bye"));
        QTRY_VERIFY(feed.isNull());
    }

    void addressNeverLogged()
    {
        // Debug output of the feed's category is switched on, so that there are lines to look
        // through.
        QLoggingCategory::setFilterRules(QStringLiteral("pelorin.feed.debug=true"));
        g_logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
        {
            LoopbackServer server;
            QVERIFY(server.listen());
            AddressSource source;
            source.addresses = {server.address(QStringLiteral("secret-token-1")),
                                server.address(QStringLiteral("secret-token-2"))};
            FeedSocket feed(QStringLiteral("7"), source.factory());
            feed.setRetryDelay([](int) { return 1ms; });
            QSignalSpy reconnected(&feed, &FeedSocket::reconnected);
            QSignalSpy stopped(&feed, &FeedSocket::stopped);
            feed.open();
            QTRY_COMPARE(server.clients.size(), 1);
            server.cutNewest();
            QVERIFY(reconnected.wait(5000));
            // Both addresses are used up by now, so this second cut leads to a stop and takes the
            // log through connecting, dropping, reconnecting and stopping.
            server.cutNewest();
            QVERIFY(stopped.wait(5000));
        }
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        // Without any lines the loop below would pass having checked nothing.
        QVERIFY(!g_logged.isEmpty());
        for (const QString &line : std::as_const(g_logged)) {
            QVERIFY2(!line.contains(QLatin1String("secret-token")), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("ws://")), qPrintable(line));
        }
    }

    void defaultDelays_data()
    {
        QTest::addColumn<int>("retry");
        QTest::addColumn<int>("longest");
        QTest::newRow("first") << 1 << 1000;
        QTest::newRow("second") << 2 << 2000;
        QTest::newRow("third") << 3 << 4000;
        QTest::newRow("fifth") << 5 << 16000;
        // Doubling from 1000 ms gives 16000 at the fifth retry and would give 32000 at the sixth,
        // which is cut to 30000.
        QTest::newRow("sixthCapped") << 6 << 30000;
        // Doubling 39 times would go far beyond an int, so a high retry number must reach the cap
        // without overflowing.
        QTest::newRow("manyCapped") << 40 << 30000;
    }

    void defaultDelays()
    {
        QFETCH(int, retry);
        QFETCH(int, longest);
        // The delay varies from call to call, so it is drawn fifty times. Each must lie between
        // four fifths of the longest and the longest: 800 to 1000 ms for the first retry.
        for (int i = 0; i < 50; ++i) {
            const auto delay = FeedSocket::defaultRetryDelay(retry).count();
            QVERIFY2(delay <= longest && delay >= longest * 4 / 5,
                     qPrintable(QString::number(delay)));
        }
    }
};

QTEST_GUILESS_MAIN(FeedSocketTest)
#include "feed_socket_test.moc"
