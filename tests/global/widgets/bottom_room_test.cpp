#include "global/widgets/bottom_room.h"

#include "tests/support/user_input.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QWheelEvent>

using pelorin::global::BottomRoom;

namespace {

constexpr int rowHeight = 40;
constexpr int room = 88;

/// A list of rows 40 pixels high in a viewport 300 pixels high.
struct List
{
    QStandardItemModel model;
    QListView view;

    explicit List(int rows)
    {
        for (int row = 0; row < rows; ++row) {
            auto *item = new QStandardItem(QStringLiteral("Row %1").arg(row));
            item->setSizeHint(QSize(100, rowHeight));
            model.appendRow(item);
        }
        view.setModel(&model);
        view.setFrameShape(QFrame::NoFrame);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.resize(200, 300);
    }

    void wheelToTheEnd()
    {
        QScrollBar *bar = view.verticalScrollBar();
        for (int turn = 0; turn < 100 && bar->value() < bar->maximum(); ++turn) {
            QWheelEvent down(QPointF(20, 20),
                             view.viewport()->mapToGlobal(QPointF(20, 20)),
                             QPoint(0, -120),
                             QPoint(0, -120),
                             Qt::NoButton,
                             Qt::NoModifier,
                             Qt::NoScrollPhase,
                             false);
            QApplication::sendEvent(view.viewport(), &down);
        }
    }

    /// Keeps the room, shows the list and gives it the window's keyboard.
    bool showWithRoom()
    {
        BottomRoom::keep(&view, room);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return false;
        view.activateWindow();
        return QTest::qWaitForWindowActive(&view);
    }

    /// Where the last row ends in the viewport.
    int lastRowBottom() const
    {
        return view.visualRect(model.index(model.rowCount() - 1, 0)).bottom() + 1;
    }
};

} // namespace

class BottomRoomTest : public QObject
{
    Q_OBJECT

private slots:
    void lastRowScrollsClearOfTheRoom_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("lastRowBottom");
        // Longer than the viewport: the end comes up by the room.
        QTest::newRow("long") << 20 << 300 - room;
        // Fits, but its last row reaches into the room: it scrolls just enough.
        QTest::newRow("reachesTheRoom") << 6 << 300 - room;
        // Ends above the room: nothing moves.
        QTest::newRow("endsAbove") << 4 << 4 * rowHeight;
    }

    void lastRowScrollsClearOfTheRoom()
    {
        QFETCH(int, rows);
        QFETCH(int, lastRowBottom);
        List list(rows);
        BottomRoom::keep(&list.view, room);
        list.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        QCOMPARE(BottomRoom::of(&list.view), room);
        QTRY_COMPARE(list.view.verticalScrollBar()->maximum(),
                     std::max(0, rows * rowHeight + room - list.view.viewport()->height()));
        list.wheelToTheEnd();
        QCOMPARE(list.lastRowBottom(), lastRowBottom);
    }

    // Rows that come while the list is shown, and a shorter viewport, move the end again.
    void followsRowsAndSize()
    {
        List list(4);
        BottomRoom::keep(&list.view, room);
        list.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        QCOMPARE(list.view.verticalScrollBar()->maximum(), 0);
        for (int row = 0; row < 2; ++row) {
            auto *item = new QStandardItem(QStringLiteral("More"));
            item->setSizeHint(QSize(100, rowHeight));
            list.model.appendRow(item);
        }
        QTRY_COMPARE(list.view.verticalScrollBar()->maximum(), 6 * rowHeight + room - 300);
        list.view.resize(200, 200);
        QTRY_COMPARE(list.view.verticalScrollBar()->maximum(), 6 * rowHeight + room - 200);
        list.wheelToTheEnd();
        QCOMPARE(list.lastRowBottom(), 200 - room);
    }

    // Walking the rows with the keyboard, the current row never stays under the room.
    void keyboardBringsTheCurrentRowOut()
    {
        List list(20);
        QVERIFY(list.showWithRoom());
        list.view.setFocus(Qt::TabFocusReason);
        list.view.setCurrentIndex(list.model.index(0, 0));
        const int clear = list.view.viewport()->height() - room;
        for (int row = 1; row < 12; ++row) {
            QTest::keyClick(&list.view, Qt::Key_Down);
            QCOMPARE(list.view.currentIndex().row(), row);
            const QRect current = list.view.visualRect(list.view.currentIndex());
            QTRY_VERIFY2(list.view.visualRect(list.view.currentIndex()).bottom() < clear,
                         qPrintable(QStringLiteral("row %1 ends at %2, under the room from %3")
                                        .arg(row)
                                        .arg(current.bottom())
                                        .arg(clear)));
        }
    }

    // A click held as a hand holds it on a row in the room's band lands on that row: the list
    // stays where it was until the button is up, and clicked names the row pressed, once.
    void heldClickLandsOnTheRowPressed_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("focusedBefore");
        // Its top above the band, its bottom in it.
        QTest::newRow("rowReachingTheBand") << 5 << false;
        QTest::newRow("rowInTheBand") << 6 << false;
        QTest::newRow("listAlreadyFocused") << 6 << true;
    }

    void heldClickLandsOnTheRowPressed()
    {
        QFETCH(int, row);
        QFETCH(bool, focusedBefore);
        List list(20);
        QVERIFY(list.showWithRoom());
        if (focusedBefore) {
            list.view.setFocus(Qt::TabFocusReason);
            list.view.setCurrentIndex(list.model.index(0, 0));
        }
        const QRect place = list.view.visualRect(list.model.index(row, 0));
        QVERIFY(place.bottom() >= list.view.viewport()->height() - room);
        QVERIFY(list.view.viewport()->rect().contains(place.center()));
        QSignalSpy clicked(&list.view, &QAbstractItemView::clicked);
        pelorin::testing::holdClickOn(list.view.viewport(), place.center());
        QCOMPARE(list.view.verticalScrollBar()->value(), 0);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toModelIndex().row(), row);
        QCOMPARE(list.view.currentIndex().row(), row);
    }
};

QTEST_MAIN(BottomRoomTest)
#include "bottom_room_test.moc"
