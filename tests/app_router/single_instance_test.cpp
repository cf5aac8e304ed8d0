/*
 * Checks that a second start of the program passes its route to a running one, that the call
 * reports failure when nobody listens, and that listening works despite a file left at the
 * socket's path.
 */
#include "app_router/single_instance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtConcurrent>
#include <QtTest>

using pelorin::app::SingleInstance;

namespace {
QString testName()
{
    // The process id keeps test runs that overlap on one machine from meeting under the same name.
    return QStringLiteral("pelorin-test-") + QString::number(QCoreApplication::applicationPid());
}
} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void aLaterStartHandsItsRouteOver_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("route") << QStringLiteral("/calendar");
        QTest::newRow("frontOnly") << QString();
    }

    void aLaterStartHandsItsRouteOver()
    {
        QFETCH(QString, route);
        SingleInstance running;
        QVERIFY(running.listen(testName()));
        QSignalSpy received(&running, &SingleInstance::routeReceived);
        // The later start waits on its own thread; the running program answers from its loop.
        QFuture<bool> handed = QtConcurrent::run(
            [route] { return SingleInstance::handOver(testName(), route, 5000); });
        QVERIFY(received.wait(5000));
        QCOMPARE(received.first().first().toString(), route);
        // This keeps the event loop turning until the future is done. Calling result() at once
        // would block this thread while the other side may still need its answer.
        QTRY_VERIFY(handed.isFinished());
        QVERIFY(handed.result());
    }

    void withoutARunningProgramNothingIsHandedOver()
    {
        QVERIFY(!SingleInstance::handOver(testName() + QStringLiteral("-none"), "/chat", 200));
    }

    void aLeftoverSocketIsTakenOver()
    {
        // A program that ended without closing its socket leaves the socket's file behind.
        const QString name = testName() + QStringLiteral("-left");
        QFile leftover(QDir::temp().filePath(name));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        SingleInstance running;
        QVERIFY(running.listen(name));
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
