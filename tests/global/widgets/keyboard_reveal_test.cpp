/*
 * Checks that keyboard moves scroll a page until the focused control or list row shows whole, and
 * that mouse clicks do not scroll it. Page builds the scroll area, and its helpers translate rows
 * and widgets into the page's viewport, where they are compared with the part above the reserved
 * room. The tests send keys or held clicks and then look at those rectangles, the focus and the
 * scroll bar. The page must be shown and active first, or keys would not reach it.
 */
#include "global/widgets/keyboard_reveal.h"

#include "global/widgets/bottom_room.h"
#include "tests/support/user_input.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

using pelorin::global::BottomRoom;
using pelorin::global::KeyboardReveal;
namespace testing = pelorin::testing;

namespace {

// Buttons and rows share this height, so positions can be computed: the content is (5 + 12 + 5) *
// 40 = 880 pixels high in a viewport of 300.
constexpr int rowHeight = 40;
constexpr int rows = 12;

/// A page 300 pixels high that scrolls: five buttons, a list as tall as its twelve rows (it
/// does not scroll itself), five more buttons.
struct Page
{
    QScrollArea area;
    QStandardItemModel model;
    QListView *list = nullptr;
    QList<QPushButton *> buttons;

    explicit Page(int room)
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Called before and after the list. The labels count on from buttons.size(), so the second
        // group is Button 5 to Button 9.
        const auto addButtons = [&] {
            for (int i = 0; i < 5; ++i) {
                auto *button = new QPushButton(QStringLiteral("Button %1").arg(buttons.size()));
                button->setFixedHeight(rowHeight);
                column->addWidget(button);
                buttons.append(button);
            }
        };
        addButtons();
        for (int row = 0; row < rows; ++row) {
            auto *item = new QStandardItem(QStringLiteral("Row %1").arg(row));
            item->setSizeHint(QSize(100, rowHeight));
            model.appendRow(item);
        }
        list = new QListView;
        list->setModel(&model);
        list->setFrameShape(QFrame::NoFrame);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Exactly as tall as its rows, 480 pixels without a frame, so scrolling inside the list
        // cannot bring a row into view; the page has to move.
        list->setFixedHeight(rows * rowHeight);
        column->addWidget(list);
        addButtons();
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(300, 300);
        // A page with room is set up through BottomRoom alone, and one without through
        // KeyboardReveal alone, so both ways in are tested.
        if (room > 0)
            BottomRoom::keep(&area, room);
        else
            KeyboardReveal::install();
    }

    bool show()
    {
        area.show();
        if (!QTest::qWaitForWindowExposed(&area))
            return false;
        // Being exposed is not enough for keys: they go to the focus widget of the active window.
        area.activateWindow();
        return QTest::qWaitForWindowActive(&area);
    }

    /// Where row shows in the page's viewport.
    QRect rowInPage(int row) const
    {
        // visualRect is relative to the list's viewport, so it is mapped on to the page's. A row
        // scrolled away gets a place outside the page, such as a negative top.
        const QRect place = list->visualRect(model.index(row, 0));
        return QRect(list->viewport()->mapTo(area.viewport(), place.topLeft()), place.size());
    }

    QRect widgetInPage(QWidget *widget) const
    {
        return QRect(widget->mapTo(area.viewport(), QPoint(0, 0)), widget->size());
    }

    /// The part of the viewport the floating button leaves clear.
    QRect clear() const
    {
        // With 88 pixels kept in a viewport 300 high, the clear part runs from 0 to 211.
        return area.viewport()->rect().adjusted(0, 0, 0, -BottomRoom::of(&area));
    }
};

// Puts the vertical extents into the failure message, so a failed wait tells how far the row was
// off.
QString where(const QRect &shown, const QRect &clear)
{
    return QStringLiteral("shown at %1..%2, clear %3..%4")
        .arg(shown.top())
        .arg(shown.bottom())
        .arg(clear.top())
        .arg(clear.bottom());
}

} // namespace

class KeyboardRevealTest : public QObject
{
    Q_OBJECT

private slots:
    // A list inside a page: the row a key moves to shows whole in the page, clear of the room
    // below, whichever way the key goes.
    void keyMovesShowTheRowWholeInThePage_data()
    {
        QTest::addColumn<int>("room");
        QTest::newRow("noRoom") << 0;
        QTest::newRow("room") << 88;
    }

    void keyMovesShowTheRowWholeInThePage()
    {
        QFETCH(int, room);
        Page page(room);
        QVERIFY(page.show());
        page.list->setFocus(Qt::TabFocusReason);
        // Gives the keys a known start, so End has to cross the whole list.
        page.list->setCurrentIndex(page.model.index(0, 0));
        // Both must hold: the key moved the current row, and that row lies whole in the clear
        // part.
        const auto shown = [&](int row) {
            return page.list->currentIndex().row() == row
                   && page.clear().contains(page.rowInPage(row));
        };
        const auto says = [&](int row) {
            return QStringLiteral("row %1 current %2, %3")
                .arg(row)
                .arg(page.list->currentIndex().row())
                .arg(where(page.rowInPage(row), page.clear()));
        };
        // The longest jump. Row 11 spans 640 to 679 in the content, so with room 88 the page must
        // scroll by at least 468 to bring its last pixel to 211.
        testing::tapKey(Qt::Key_End);
        QTRY_VERIFY2(shown(rows - 1), qPrintable(says(rows - 1)));
        testing::tapKey(Qt::Key_Home);
        QTRY_VERIFY2(shown(0), qPrintable(says(0)));
        for (int row = 1; row < rows; ++row) {
            testing::tapKey(Qt::Key_Down);
            QTRY_VERIFY2(shown(row), qPrintable(says(row)));
        }
        // The loop above ended on the last row, so the first Up leads to the one before it.
        for (int row = rows - 2; row >= 0; --row) {
            testing::tapKey(Qt::Key_Up);
            QTRY_VERIFY2(shown(row), qPrintable(says(row)));
        }
    }

    // Tab down the page: each control it reaches shows whole above the room.
    void tabShowsEachControlClearOfTheRoom()
    {
        Page page(88);
        QVERIFY(page.show());
        page.buttons.first()->setFocus(Qt::TabFocusReason);
        // Ten steps from the first button: four more buttons, the list as one stop, then the five
        // buttons below it.
        for (int step = 0; step < 10; ++step) {
            testing::tapKey(Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            // The list is taller than the page and can never show whole, so its current row is
            // checked in its place.
            QTRY_VERIFY2(focused == page.list ? page.clear().contains(
                             page.rowInPage(page.list->currentIndex().row()))
                                              : page.clear().contains(page.widgetInPage(focused)),
                         qPrintable(focused->objectName() + focused->metaObject()->className()));
        }
        // This button ends at 879, so clearing the room takes a scroll of 668. The content alone
        // allows 880 - 300 = 580, so the page must be able to scroll 88 further.
        QCOMPARE(QApplication::focusWidget(), page.buttons.last());
    }

    // A held click on a control in the room's band presses it: nothing scrolls before the
    // release. So too for a row of the list inside the page.
    void heldClickInTheBandPressesWhatWasPressed()
    {
        Page page(88);
        QVERIFY(page.show());
        const QRect clear = page.clear();
        const QRect viewport = page.area.viewport()->rect();
        // The page scrolled so that a button is in the band.
        QPushButton *target = nullptr;
        // Scrolls by 10 until a button's lower edge is in the band while its centre is still
        // visible for the click. From the top this is Button 5, at 680 to 719 in the content, once
        // the page has scrolled 400.
        for (int turn = 0; turn < 80 && !target; ++turn) {
            for (QPushButton *button : std::as_const(page.buttons)) {
                const QRect shown = page.widgetInPage(button);
                if (shown.bottom() > clear.bottom() && viewport.contains(shown.center()))
                    target = button;
            }
            if (!target)
                page.area.verticalScrollBar()->setValue(page.area.verticalScrollBar()->value()
                                                        + 10);
        }
        QVERIFY(target);
        const int scrolled = page.area.verticalScrollBar()->value();
        QSignalSpy pressed(target, &QAbstractButton::clicked);
        testing::holdClickOn(target);
        // A button counts a click only if the release lands on it too, so a page that moved under
        // the held pointer would lose it.
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(page.area.verticalScrollBar()->value(), scrolled);

        // A row of the list in the band.
        int row = -1;
        // Scrolls on from where the button was found. At 400, row 10 shows at 200 to 239 and
        // already reaches into the band below 211.
        for (int turn = 0; turn < 80 && row < 0; ++turn) {
            for (int r = 0; r < rows && row < 0; ++r) {
                const QRect shown = page.rowInPage(r);
                if (shown.bottom() > clear.bottom() && viewport.contains(shown.center()))
                    row = r;
            }
            if (row < 0)
                page.area.verticalScrollBar()->setValue(page.area.verticalScrollBar()->value()
                                                        + 10);
        }
        QVERIFY(row >= 0);
        const int scrolledToRow = page.area.verticalScrollBar()->value();
        QSignalSpy clicked(page.list, &QAbstractItemView::clicked);
        // The rectangle is in the coordinates of the list's viewport, so the click is aimed at
        // that widget.
        testing::holdClickOn(page.list->viewport(),
                             page.list->visualRect(page.model.index(row, 0)).center());
        QCOMPARE(page.area.verticalScrollBar()->value(), scrolledToRow);
        QCOMPARE(clicked.count(), 1);
        // The signal carries the index that was hit, so a shift by one row would show here even
        // with a click counted.
        QCOMPARE(clicked.first().first().toModelIndex().row(), row);
    }
};

QTEST_MAIN(KeyboardRevealTest)
#include "keyboard_reveal_test.moc"
