/*
 * Drives the range picker with clicks and keys over an 800 by 600 parent and checks the range it
 * shows against the one its task yields. openOver starts the pick coroutine and finds the dialog
 * among the parent's children. A test then changes the range through the calendars or leaves it
 * alone, and ends the dialog by a button or a key. Waiting for the task gives the range when it
 * was confirmed and an empty optional otherwise. The parent has to be shown first, since clicks
 * and focus depend on a laid out, visible window.
 */
#include "global/widgets/date_range_picker_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <optional>

using pelorin::global::DateRangePickerDialog;
using Range = DateRangePickerDialog::Range;

// Lets the "picked" column of keysPickOrClose_data hold an optional range, so that "no range" can
// be an expected value.
Q_DECLARE_METATYPE(std::optional<Range>)

namespace {

// The allowed days passed to each pick. Both ends count as allowed: the clamping rows below expect
// the dialog to open on exactly these dates.
const QDate first(2000, 1, 1);
const QDate last(2100, 1, 1);
// Both ends lie in one month, so the two calendars open on March 2026 and clickDay can name a day
// by its number alone.
const Range march{QDate(2026, 3, 18), QDate(2026, 3, 25)};

// QCalendarWidget has no accessor for the table that draws its days, so it is looked up by type;
// null if there is none.
QAbstractItemView *gridOf(QCalendarWidget *calendar)
{
    return calendar->findChild<QAbstractItemView *>();
}

// Clicks the cell of that day of the shown month (a day from 8 to 21 appears once in the grid).
bool clickDay(QCalendarWidget *calendar, int day)
{
    QAbstractItemView *grid = gridOf(calendar);
    if (!grid)
        return false;
    const QAbstractItemModel *model = grid->model();
    // Row 0 holds the weekday names. Column 0 is searched as well, so the calendar must show no
    // week numbers: week 10 of 2026 would match before March 10 does.
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data().toInt() != day)
                continue;
            // visualRect is in viewport coordinates, so the click goes to the viewport and not to
            // the view. True then means that a click was sent; whether the range changed is for
            // the caller to check.
            QTest::mouseClick(
                grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
            return true;
        }
    }
    return false;
}

// The task gives the outcome, the pointer lets a test work the dialog. As a QPointer it turns null
// when the dialog is deleted, which the tests wait for.
struct Opened
{
    QCoro::Task<std::optional<Range>> task;
    QPointer<DateRangePickerDialog> dialog;
};

Opened openOver(QWidget &parent, Range initial = march)
{
    // A QCoro task runs at once up to its first suspension, so the dialog can already be looked up
    // when pick returns. If it is missing the pointer stays null and the caller's QVERIFY fails.
    Opened opened{DateRangePickerDialog::pick(&parent, initial, first, last), nullptr};
    opened.dialog = parent.findChild<DateRangePickerDialog *>();
    return opened;
}

} // namespace

class DateRangePickerDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialRangeOpensInsideTheAllowedDays_data()
    {
        QTest::addColumn<Range>("initial");
        QTest::addColumn<Range>("shown");
        QTest::newRow("inside") << march << march;
        // Only the end that is out of bounds moves: December 31, 1999 becomes January 1, 2000,
        // while January 5 stays.
        QTest::newRow("startBeforeFirst")
            << Range(QDate(1999, 12, 31), QDate(2000, 1, 5)) << Range(first, QDate(2000, 1, 5));
        QTest::newRow("endAfterLast")
            << Range(QDate(2099, 12, 20), QDate(2100, 2, 1)) << Range(QDate(2099, 12, 20), last);
        // A reversed range collapses onto its start: March 18 to March 1 opens as March 18 to
        // March 18.
        QTest::newRow("endBeforeStart")
            << Range(QDate(2026, 3, 18), QDate(2026, 3, 1)) << Range(march.first, march.first);
        // Two invalid dates fall back to the first allowed day for both ends.
        QTest::newRow("invalid") << Range() << Range(first, first);
    }

    void initialRangeOpensInsideTheAllowedDays()
    {
        QFETCH(Range, initial);
        QFETCH(Range, shown);
        QWidget parent;
        parent.resize(800, 600);
        parent.show();
        Opened opened = openOver(parent, initial);
        QVERIFY(opened.dialog);
        QCOMPARE(opened.dialog->selectedRange(), shown);
        QCOMPARE(opened.dialog->startCalendar()->minimumDate(), first);
        QCOMPARE(opened.dialog->endCalendar()->maximumDate(), last);
        QTest::mouseClick(opened.dialog->cancelButton(), Qt::LeftButton);
        QCOMPARE(QCoro::waitFor(opened.task), std::optional<Range>());
        // The dialog need not be deleted at the moment the task ends, so the event loop runs until
        // the pointer is null.
        QTRY_VERIFY(!opened.dialog);
    }

    // Days clicked in either calendar make the range; Save gives it, and the line under the
    // calendars tells it.
    void saveGivesTheClickedRange()
    {
        QWidget parent;
        parent.resize(800, 600);
        parent.show();
        Opened opened = openOver(parent);
        QVERIFY(opened.dialog);
        QTRY_VERIFY(opened.dialog->isVisible());
        // March 18 to 25 becomes 18 to 20, then 10 to 20. Neither day crosses the other end, so
        // each click moves one end only.
        QVERIFY(clickDay(opened.dialog->endCalendar(), 20));
        QVERIFY(clickDay(opened.dialog->startCalendar(), 10));
        QCOMPARE(opened.dialog->selectedRange(), Range(QDate(2026, 3, 10), QDate(2026, 3, 20)));
        QCOMPARE(opened.dialog->summaryLabel()->text(),
                 QStringLiteral("Mar 10, 2026 – Mar 20, 2026"));
        QTest::mouseClick(opened.dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(QCoro::waitFor(opened.task),
                 std::optional<Range>(Range(QDate(2026, 3, 10), QDate(2026, 3, 20))));
        QTRY_VERIFY(!opened.dialog);
    }

    // The end never precedes the start: the other side follows a day clicked past it.
    void theOtherEndFollows_data()
    {
        QTest::addColumn<bool>("inStart");
        QTest::addColumn<int>("day");
        QTest::addColumn<Range>("range");
        QTest::newRow("startPastEnd")
            << true << 21 << Range(QDate(2026, 3, 21), QDate(2026, 3, 21));
        QTest::newRow("endBeforeStart")
            << false << 9 << Range(QDate(2026, 3, 9), QDate(2026, 3, 9));
    }

    void theOtherEndFollows()
    {
        QFETCH(bool, inStart);
        QFETCH(int, day);
        QFETCH(Range, range);
        QWidget parent;
        parent.resize(800, 600);
        parent.show();
        // Leaves room on both sides within the days clickDay can find: 21 lies past the end on 16,
        // 9 lies before the start on 12.
        Opened opened = openOver(parent, {QDate(2026, 3, 12), QDate(2026, 3, 16)});
        QVERIFY(opened.dialog);
        QTRY_VERIFY(opened.dialog->isVisible());
        QCalendarWidget *calendar =
            inStart ? opened.dialog->startCalendar() : opened.dialog->endCalendar();
        QVERIFY(clickDay(calendar, day));
        QCOMPARE(opened.dialog->selectedRange(), range);
        // Sent to the calendar's grid, so Escape has to work from inside a calendar; the changed
        // range is dropped with it.
        QTest::keyClick(gridOf(calendar), Qt::Key_Escape);
        QCOMPARE(QCoro::waitFor(opened.task), std::optional<Range>());
    }

    // From the keyboard alone: the start's grid has the focus, the arrows move the day, Enter
    // confirms the range and Escape closes without one.
    void keysPickOrClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<std::optional<Range>>("picked");
        // The test presses Right once before this key, so the start has moved from March 18 to 19
        // while the end stays on 25.
        QTest::newRow("enter") << int(Qt::Key_Return)
                               << std::optional<Range>(Range(QDate(2026, 3, 19), march.second));
        QTest::newRow("escape") << int(Qt::Key_Escape) << std::optional<Range>();
    }

    void keysPickOrClose()
    {
        QFETCH(int, key);
        QFETCH(std::optional<Range>, picked);
        QWidget parent;
        parent.resize(800, 600);
        parent.show();
        // QApplication reports no focus widget without an active window, so the parent must be
        // active before the dialog takes the focus.
        QVERIFY(QTest::qWaitForWindowActive(&parent));
        Opened opened = openOver(parent);
        QVERIFY(opened.dialog);
        QWidget *grid = QApplication::focusWidget();
        QVERIFY(grid);
        QVERIFY(opened.dialog->startCalendar()->isAncestorOf(grid));
        QTest::keyClick(grid, Qt::Key_Right);
        // The range follows the arrow key at once, before anything is confirmed.
        QCOMPARE(opened.dialog->selectedRange().first, QDate(2026, 3, 19));
        QTest::keyClick(grid, Qt::Key(key));
        QCOMPARE(QCoro::waitFor(opened.task), picked);
        QTRY_VERIFY(!opened.dialog);
    }

    // Drawn in the window, over the whole of it, not as a window of its own, with both
    // calendars whole inside the panel at the small window size; their parts are named.
    void opensInTheWindowWithNamedParts()
    {
        QWidget parent;
        parent.resize(800, 600);
        parent.show();
        Opened opened = openOver(parent);
        DateRangePickerDialog *dialog = opened.dialog;
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(!dialog->isWindow());
        QCOMPARE(dialog->geometry(), parent.rect());
        QVERIFY(parent.rect().contains(dialog->panelRect()));
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Select date range"));
        for (QCalendarWidget *calendar : {dialog->startCalendar(), dialog->endCalendar()}) {
            // Calendar positions are relative to their own parent; mapping them into the dialog
            // makes them comparable with panelRect.
            const QRect shown(calendar->mapTo(dialog, QPoint(0, 0)), calendar->size());
            QVERIFY2(dialog->panelRect().contains(shown), qPrintable(calendar->accessibleName()));
            QStringList names;
            for (QToolButton *button : calendar->findChildren<QToolButton *>()) {
                if (button->isVisible())
                    names << button->accessibleName();
            }
            QVERIFY2(names.contains(QStringLiteral("Previous month")), qPrintable(names.join(',')));
            QVERIFY(names.contains(QStringLiteral("Next month")));
            // A visible button without a name would have put an empty string in the list.
            QVERIFY(!names.contains(QString()));
            QCOMPARE(gridOf(calendar)->accessibleName(), calendar->accessibleName());
        }
        QCOMPARE(dialog->startCalendar()->accessibleName(), QStringLiteral("Start date"));
        QCOMPARE(dialog->endCalendar()->accessibleName(), QStringLiteral("End date"));
        QCOMPARE(gridOf(dialog->endCalendar())->accessibleDescription(),
                 QStringLiteral("Wednesday, March 25, 2026"));
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QCOMPARE(QCoro::waitFor(opened.task), std::optional<Range>());
    }
};

QTEST_MAIN(DateRangePickerDialogTest)
#include "date_range_picker_dialog_test.moc"
