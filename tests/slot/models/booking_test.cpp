/*
 * Checks that the demo bookings are dated relative to the time passed in, not to the real clock.
 * Each data row names one booking by its place in the list and gives its expected title, status
 * and offset in hours.
 */
#include "slot/models/booking.h"

#include <QTest>

using pelorin::slot::Booking;

class BookingTest : public QObject
{
    Q_OBJECT

private slots:
    void demoBookingsFollowTheClock_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("hoursFromNow");
        QTest::addColumn<QString>("status");
        // The offsets are cast because a streamed value must have exactly the column's type, here
        // qint64.
        QTest::newRow("pastOneFirst") << 0 << "Product Demo" << qint64(-48) << "Completed";
        QTest::newRow("tomorrow") << 1 << "Team Sync" << qint64(24) << "Confirmed";
        QTest::newRow("inThreeDays") << 2 << "Client Meeting" << qint64(72) << "Pending";
    }

    void demoBookingsFollowTheClock()
    {
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(qint64, hoursFromNow);
        QFETCH(QString, status);
        const QDateTime now(QDate(2026, 3, 7), QTime(14, 25, 10));
        const QList<Booking> bookings = Booking::demoBookings(now);
        QCOMPARE(bookings.size(), 3);
        const Booking &booking = bookings.at(row);
        QCOMPARE(booking.title, title);
        QCOMPARE(booking.status, status);
        // For row 0, -48 * 3600 is -172800 seconds, which takes 7 March 14:25:10 back to 5 March
        // 14:25:10.
        QCOMPARE(booking.date, now.addSecs(hoursFromNow * 3600));
        QCOMPARE(booking.date.time(), now.time());
        QVERIFY(!booking.participants.isEmpty());
    }
};

QTEST_GUILESS_MAIN(BookingTest)
#include "booking_test.moc"
