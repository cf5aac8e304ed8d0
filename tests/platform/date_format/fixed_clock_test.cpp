/*
 * Checks a clock that shows only the time it was given, and the process-wide setting that puts it
 * in place of the system clock.
 */
#include "platform/date_format/fixed_clock.h"

#include "platform/date_format/system_clock.h"

#include <QTest>

using pelorin::platform::Clock;
using pelorin::platform::FixedClock;
using pelorin::platform::SystemClock;

class FixedClockTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void showsSetTime();
    void movesWhenAdvanced();
    void replacesCurrentClock();
};

namespace {

QDateTime noonUtc()
{
    return QDateTime(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);
}

} // namespace

// Qt Test calls this after each case, also after one that failed midway, so the current clock
// never stays pointed at a case's local object.
void FixedClockTest::cleanup()
{
    Clock::setCurrent(nullptr);
}

void FixedClockTest::showsSetTime()
{
    FixedClock clock(noonUtc());
    QCOMPARE(clock.now(), noonUtc());
    // Comparing two QDateTime values compares instants, so the UTC value matches above although
    // the clock answers in local time; the zone needs its own check.
    QCOMPARE(clock.now().timeSpec(), Qt::LocalTime);

    const QDateTime later = noonUtc().addDays(3);
    clock.setNow(later);
    QCOMPARE(clock.now(), later);
}

void FixedClockTest::movesWhenAdvanced()
{
    FixedClock clock(noonUtc());
    clock.advanceMSecs(90 * 1000);
    QCOMPARE(clock.now(), noonUtc().addSecs(90));
    // A negative step moves the clock back, here from 12:01:30 to the same time a day earlier.
    clock.advanceMSecs(-24 * 3600 * 1000);
    QCOMPARE(clock.now(), noonUtc().addSecs(90).addDays(-1));
}

void FixedClockTest::replacesCurrentClock()
{
    QVERIFY(dynamic_cast<const SystemClock *>(&Clock::current()));

    FixedClock clock(noonUtc());
    Clock::setCurrent(&clock);
    QCOMPARE(&Clock::current(), &clock);
    QCOMPARE(Clock::current().now(), noonUtc());

    Clock::setCurrent(nullptr);
    QVERIFY(dynamic_cast<const SystemClock *>(&Clock::current()));
}

QTEST_GUILESS_MAIN(FixedClockTest)
#include "fixed_clock_test.moc"
