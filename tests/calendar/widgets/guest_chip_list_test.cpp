/*
 * Checks the guest list model together with the chip list that shows it. The list follows the
 * model: it has no height while there are no guests, gains one when a guest arrives and loses it
 * again with the last. Removal is a request in the other direction, as the list only emits the row
 * to remove and these tests read that signal.
 */
#include "calendar/widgets/guest_chip_list.h"

#include "calendar/widgets/guest_chip_delegate.h"
#include "calendar/widgets/guest_list_model.h"

#include <QSignalSpy>
#include <QTest>

using namespace pelorin::calendar;

class GuestChipListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chipTextAndHeight()
    {
        GuestListModel model;
        GuestChipList list(&model);
        list.resize(400, 10);
        list.show();
        // The list was resized to a height of 10, so 0 shows that it sets its own height from the
        // model.
        QCOMPARE(list.height(), 0);
        model.appendGuest({QStringLiteral("ada"), QStringLiteral("ada@example.com")});
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("ada (ada@example.com)"));
        QVERIFY(list.height() > 0);
        model.removeGuest(0);
        QCOMPARE(list.height(), 0);
    }

    // The same guest added twice shows two chips; removing one leaves the other.
    void repeatedGuestKeepsBothChips()
    {
        GuestListModel model;
        const Guest ada{QStringLiteral("ada"), QStringLiteral("ada@example.com")};
        model.setGuests({ada, ada});
        model.appendGuest(ada);
        QCOMPARE(model.rowCount(), 3);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.removeGuest(1);
        QCOMPARE(removed.count(), 1);
        // The second argument of rowsRemoved is the first row taken out. Row 1 shows that the
        // guest went by position, since a search by equality would have stopped at row 0.
        QCOMPARE(removed.first().at(1).toInt(), 1);
        QCOMPARE(model.guests(), (QList<Guest>{ada, ada}));
    }

    void closeGlyphAndDeleteKeyAskForRemoval()
    {
        GuestListModel model;
        model.setGuests({{QStringLiteral("ada"), QStringLiteral("ada@example.com")},
                         {QStringLiteral("tom"), QStringLiteral("tom@example.com")}});
        GuestChipList list(&model);
        list.resize(500, 10);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy removal(&list, &GuestChipList::removeRequested);
        const QRect chip = list.chipRect(1);
        QVERIFY(!chip.isEmpty());
        // The close area is worked out from the chip's rectangle, which is in viewport
        // coordinates, so the click goes to the viewport and not to the list.
        QTest::mouseClick(
            list.viewport(), Qt::LeftButton, {}, GuestChipDelegate::closeRect(chip).center());
        QCOMPARE(removal.count(), 1);
        QCOMPARE(removal.first().first().toInt(), 1);

        list.setCurrentIndex(model.index(0, 0));
        list.setFocus();
        // Delete acts on the current row, set to 0 above, so this request carries 0 where the
        // click carried 1.
        QTest::keyClick(&list, Qt::Key_Delete);
        QCOMPARE(removal.count(), 2);
        QCOMPARE(removal.last().first().toInt(), 0);
    }
};

QTEST_MAIN(GuestChipListTest)
#include "guest_chip_list_test.moc"
