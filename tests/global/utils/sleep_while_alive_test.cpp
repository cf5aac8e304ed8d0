/*
 * Checks the ways a wait tied to an owner object can end: the time passes, the owner is destroyed,
 * or there was no owner to begin with. A small coroutine awaits the sleep and writes the result
 * through a pointer, so that a test can watch it from outside. The returned task is not kept, and
 * the outcome variable has to outlive the wait.
 */
#include "global/utils/sleep_while_alive.h"

#include <QObject>
#include <QTest>

#include <memory>

using pelorin::global::sleepWhileAlive;
using namespace std::chrono_literals;

namespace {

enum class Outcome { Waiting, Elapsed, OwnerGone };

QCoro::Task<> waitFor(QObject *owner, std::chrono::milliseconds duration, Outcome *outcome)
{
    const bool elapsed = co_await sleepWhileAlive(owner, duration);
    *outcome = elapsed ? Outcome::Elapsed : Outcome::OwnerGone;
}

} // namespace

class SleepWhileAliveTest : public QObject
{
    Q_OBJECT

private slots:
    void endsWhenTheTimePasses()
    {
        QObject owner;
        Outcome outcome = Outcome::Waiting;
        waitFor(&owner, 20ms, &outcome);
        QCOMPARE(outcome, Outcome::Waiting);
        QTRY_COMPARE(outcome, Outcome::Elapsed);
        // The timer went with the wait.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(owner.findChildren<QObject *>().isEmpty());
    }

    void endsAtOnceWhenTheOwnerIsDestroyed()
    {
        auto owner = std::make_unique<QObject>();
        Outcome outcome = Outcome::Waiting;
        waitFor(owner.get(), 1h, &outcome);
        // With an hour to wait, only the destruction can end it in time. The check follows without
        // running the event loop, so the coroutine must resume inside this reset.
        owner.reset();
        QCOMPARE(outcome, Outcome::OwnerGone);
    }

    // The owner going after the wait ended, while its timer still waits for deletion, resumes
    // nothing a second time.
    void anOwnerGoneAfterTheWaitIsNoSecondEnd()
    {
        auto owner = std::make_unique<QObject>();
        Outcome outcome = Outcome::Waiting;
        waitFor(owner.get(), 0ms, &outcome);
        // Plain event processing leaves the timer's deferred deletion pending, whereas QTest's own
        // waiting would carry it out and remove the situation under test.
        while (outcome == Outcome::Waiting)
            QCoreApplication::processEvents();
        QCOMPARE(outcome, Outcome::Elapsed);
        owner.reset();
        QCOMPARE(outcome, Outcome::Elapsed);
    }

    void aMissingOwnerDoesNotWait()
    {
        Outcome outcome = Outcome::Waiting;
        waitFor(nullptr, 1h, &outcome);
        QCOMPARE(outcome, Outcome::OwnerGone);
    }
};

QTEST_GUILESS_MAIN(SleepWhileAliveTest)
#include "sleep_while_alive_test.moc"
