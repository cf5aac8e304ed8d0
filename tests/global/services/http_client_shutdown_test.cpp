// A request still running as the application object goes is cut first: the client its caller
// keeps alive, and the thread of the client's network manager, are gone while the application
// still stands. Each case makes and ends its own application object.
#include "global/services/http_client.h"
#include "global/services/http_exception.h"
#include "tests/support/own_application.h"

#include <QCoro/QCoroTask>
#include <QTcpServer>
#include <QTest>

#include <memory>

using namespace pelorin;
using pelorin::global::HttpClient;
using pelorin::global::HttpException;

namespace {

// Holds its client until the request ends, as every caller's coroutine does.
QCoro::Task<> fetch(std::shared_ptr<HttpClient> client, QUrl url, bool *failed)
{
    try {
        co_await client->get(url, {});
    } catch (const HttpException &) {
        *failed = true;
    }
}

} // namespace

class HttpClientShutdownTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runningRequestIsCutWhileTheApplicationStands()
    {
        testing::OwnApplication app;
        // Takes the connection and never answers; goes with the application's children.
        auto *silent = new QTcpServer(app.get());
        QVERIFY(silent->listen(QHostAddress::LocalHost));
        bool failed = false;
        auto client = std::make_shared<HttpClient>();
        app.watch(client.get());
        {
            // Left to run on its own, as callers leave their requests.
            QCoro::Task<> running =
                fetch(client,
                      QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent->serverPort())),
                      &failed);
        }
        client.reset();
        QTRY_VERIFY(silent->hasPendingConnections());
        QVERIFY(!failed);

        app.end();
        QVERIFY(failed);
        QVERIFY(app.watchedGone());
        QVERIFY(app.stoodThen());
    }
};

QTEST_APPLESS_MAIN(HttpClientShutdownTest)
#include "http_client_shutdown_test.moc"
