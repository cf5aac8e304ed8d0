/*
 * Checks the texts and colours of a booking card and the list that presents the demo bookings.
 * Colour, date and participant line come from static functions and are tested without a widget.
 * The list test reads the item model instead of painted output, so it covers the order and the
 * spoken text but not the drawing.
 */
#include "slot/widgets/booking_card.h"

#include "slot/widgets/booking_list_model.h"
#include "slot/widgets/list_item.h"

#include <QTest>

using namespace pelorin::slot;

class BookingCardTest : public QObject
{
    Q_OBJECT

private slots:
    // Status names match exactly and with case, so "completed" gets the same grey as an empty
    // name. Canceled is grey as well, which makes it look like an unknown status.
    void statusColour_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("completedGreen") << "Completed" << QRgb(0xFF4CAF50);
        QTest::newRow("confirmedBlue") << "Confirmed" << QRgb(0xFF2196F3);
        QTest::newRow("pendingOrange") << "Pending" << QRgb(0xFFFF9800);
        QTest::newRow("canceledGrey") << "Canceled" << QRgb(0xFF9E9E9E);
        QTest::newRow("lowerCaseNameGrey") << "completed" << QRgb(0xFF9E9E9E);
        QTest::newRow("emptyGrey") << "" << QRgb(0xFF9E9E9E);
    }

    void statusColour()
    {
        QFETCH(QString, status);
        QFETCH(QRgb, colour);
        QCOMPARE(BookingCard::statusColor(status).rgba(), colour);
    }

    // The times lie at the two ends of a day, 23:59 and 0:00, so a shift in time would show up as
    // a wrong date. Day 5 must be padded to "05".
    void dateShowsDayWithLeadingZeroAndNoTime_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("fifthOfMonth")
            << QDateTime(QDate(2026, 3, 5), QTime(23, 59)) << "Mar 05, 2026";
        QTest::newRow("twoDigitDay")
            << QDateTime(QDate(2025, 12, 31), QTime(0, 0)) << "Dec 31, 2025";
    }

    void dateShowsDayWithLeadingZeroAndNoTime()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, text);
        QCOMPARE(BookingCard::dateText(date), text);
    }

    void longParticipantListEndsWithEllipsis()
    {
        // The braces matter: with QFont() in their place the line would declare a function instead
        // of a variable.
        const QFontMetrics metrics(QFont{});
        const QStringList many = {QStringLiteral("Alexandra Montgomery"),
                                  QStringLiteral("Bartholomew Fitzgerald"),
                                  QStringLiteral("Cornelia Vanderbilt")};
        const QString line = BookingCard::participantsLine(many, metrics, 120);
        QVERIFY(line.endsWith(QChar(0x2026)));
        QVERIFY(!line.contains(QLatin1Char('\n')));
        // The width limit includes the ellipsis. The 400 pixel call that follows shows that a name
        // that fits comes back unchanged.
        QVERIFY(metrics.horizontalAdvance(line) <= 120);
        QCOMPARE(BookingCard::participantsLine({QStringLiteral("Team Alpha")}, metrics, 400),
                 QStringLiteral("Team Alpha"));
    }

    void listShowsBookingsInGivenOrderWithTheirTexts()
    {
        // The demo bookings are dated relative to this moment: with 7 March as now, the first one
        // falls on 5 March, which the spoken text must contain.
        const QDateTime now(QDate(2026, 3, 7), QTime(9, 0));
        ListItem list(Booking::demoBookings(now), 12, 16);
        const QAbstractItemModel *model = list.model();
        QCOMPARE(model->rowCount(), 3);
        QStringList titles;
        for (int row = 0; row < 3; ++row)
            titles << model->index(row, 0).data(BookingListModel::TitleRole).toString();
        QCOMPARE(titles, QStringList({"Product Demo", "Team Sync", "Client Meeting"}));
        // This is the text offered to screen readers. Searching for fragments leaves its wording
        // and order free, as long as status, date and duration are in it.
        const QString spoken = model->index(0, 0).data(Qt::AccessibleTextRole).toString();
        QVERIFY(spoken.contains(QStringLiteral("Completed")));
        QVERIFY(spoken.contains(QStringLiteral("Mar 05, 2026")));
        QVERIFY(spoken.contains(QStringLiteral("45 min")));
    }
};

QTEST_MAIN(BookingCardTest)
#include "booking_card_test.moc"
