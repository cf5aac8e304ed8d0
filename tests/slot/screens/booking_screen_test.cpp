/*
 * Opens the booking screen in a test host and checks its list of three bookings, then works
 * through the filter sheet to show that the list stays as it was. The list is read through its
 * model's roles, and the sheet is reached by clicking the screen's filter button and finding the
 * BottomSheet under the host frame. Clicking a chip, typing a date and pressing apply leave the
 * sheet open, whereas reset closes it.
 */
#include "slot/screens/booking_screen.h"

#include "global/widgets/bottom_sheet.h"
#include "global/widgets/chip.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/fixed_clock.h"
#include "slot/screens/booking_filter_sheet.h"
#include "slot/widgets/booking_list_model.h"
#include "slot/widgets/list_item.h"
#include "slot_test_host.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace pelorin;
using slot::BookingFilterSheet;
using slot::BookingScreen;

namespace {
// Collects titles in row order, so a comparison covers both the content and the order of the list.
QStringList titles(const QAbstractItemModel *model)
{
    QStringList result;
    for (int row = 0; row < model->rowCount(); ++row)
        result << model->index(row, 0).data(slot::BookingListModel::TitleRole).toString();
    return result;
}

QStringList checkedChips(const BookingFilterSheet *sheet)
{
    QStringList result;
    for (const global::Chip *chip : sheet->statusChips()) {
        if (chip->isChecked())
            result << chip->text();
    }
    return result;
}
} // namespace

class BookingScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void historyListsThreeBookingsInSeedOrder()
    {
        platform::FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(11, 0)));
        // The clock is pinned only while the screen is built and hosted. It is a local object, so
        // the global pointer is cleared again before it goes out of scope.
        platform::Clock::setCurrent(&clock);
        auto *screen = new BookingScreen;
        testing::SlotTestHost host(screen);
        platform::Clock::setCurrent(nullptr);
        const QAbstractItemModel *model = screen->bookingList()->model();
        QCOMPARE(titles(model), QStringList({"Product Demo", "Team Sync", "Client Meeting"}));
        // The first booking lies 48 hours before the pinned time: 7 March 11:00 becomes 5 March
        // 11:00. It is read after the clock was reset, so the date must have been fixed earlier.
        QCOMPARE(model->index(0, 0).data(slot::BookingListModel::DateRole).toDateTime(),
                 QDateTime(QDate(2026, 3, 5), QTime(11, 0)));
    }

    void filterSheetChangesNothing_data()
    {
        QTest::addColumn<QString>("chipClicked");
        QTest::newRow("completed") << "Completed";
        QTest::newRow("canceled") << "Canceled";
        QTest::newRow("allAgain") << "All";
    }

    void filterSheetChangesNothing()
    {
        QFETCH(QString, chipClicked);
        auto *screen = new BookingScreen;
        testing::SlotTestHost host(screen);
        QTest::mouseClick(screen->filterButton(), Qt::LeftButton);
        auto *bottomSheet = host.frame.findChild<global::BottomSheet *>();
        QVERIFY(bottomSheet);
        auto *sheet = qobject_cast<BookingFilterSheet *>(bottomSheet->content());
        QVERIFY(sheet);
        QCOMPARE(checkedChips(sheet), QStringList{"All"});

        for (global::Chip *chip : sheet->statusChips()) {
            if (chip->text() == chipClicked)
                QTest::mouseClick(chip, Qt::LeftButton);
        }
        // "All" stays the one checked chip whichever status was clicked, including "All" itself,
        // which a click does not uncheck.
        QCOMPARE(checkedChips(sheet), QStringList{"All"});
        QTest::keyClicks(sheet->fromField(), QStringLiteral("2026-01-01"));
        QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
        QVERIFY(!bottomSheet->isClosing());
        QCOMPARE(screen->bookingList()->model()->rowCount(), 3);

        // The spy is connected before the click so that it can catch the signal. isClosing() turns
        // true at once, while closed follows later, within the two seconds allowed.
        QSignalSpy closed(bottomSheet, &global::BottomSheet::closed);
        QTest::mouseClick(sheet->resetButton(), Qt::LeftButton);
        QVERIFY(bottomSheet->isClosing());
        QVERIFY(closed.wait(2000));
        QCOMPARE(titles(screen->bookingList()->model()),
                 QStringList({"Product Demo", "Team Sync", "Client Meeting"}));
    }
};

QTEST_MAIN(BookingScreenTest)
#include "booking_screen_test.moc"
