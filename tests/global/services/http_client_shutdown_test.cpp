// A request still running as the application object goes is cut first: the client its caller
// keeps alive, and the thread of the client's network manager, are gone while the application
// still stands. Each case makes and ends its own application object.
#include "global/services/http_client.h"
#include "global/services/http_exception.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTcpServer>
#include <QTest>

#include <memory>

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
        int argc = 1;
        char name[] = "http_client_shutdown";
        char *argv[] = {name, nullptr};
        auto app = std::make_unique<QCoreApplication>(argc, argv);
        // Takes the connection and never answers; goes with the application's children.
        auto *silent = new QTcpServer(app.get());
        QVERIFY(silent->listen(QHostAddress::LocalHost));
        bool failed = false;
        bool clientGone = false;
        bool applicationStood = false;
        auto client = std::make_shared<HttpClient>();
        QObject::connect(client.get(), &QObject::destroyed, [&] {
            clientGone = true;
            applicationStood = QCoreApplication::instance() != nullptr;
        });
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

        app.reset();
        QVERIFY(failed);
        QVERIFY(clientGone);
        QVERIFY(applicationStood);
    }
};

QTEST_APPLESS_MAIN(HttpClientShutdownTest)
#include "http_client_shutdown_test.moc"
