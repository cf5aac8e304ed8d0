/*
 * Checks a date picker dialog whose pick() returns a task holding an optional date: a value when a
 * day is accepted, empty when the dialog is cancelled or closed. The tests find the open dialog
 * under its parent, act on its calendar and buttons, then wait for the task. They cover clamping
 * to the allowed range, fading of days outside it, keyboard use and the names given to assistive
 * tools.
 */
#include "global/widgets/date_picker_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>

using pelorin::global::DatePickerDialog;

// Lets the optional date be stored in a QVariant, which the "picked" column of keysPickOrClose
// needs. It has to stand at global scope, ahead of that use.
Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {
const QDate first(2000, 1, 1);
const QDate last(2100, 1, 1);
} // namespace

class DatePickerDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialDateIsClampedToTheRange_data()
    {
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("inside") << QDate(2026, 3, 18) << QDate(2026, 3, 18);
        // One day before the range is raised to its first day; the next row, one day past the end,
        // is lowered to the last.
        QTest::newRow("beforeFirst") << QDate(1999, 12, 31) << first;
        QTest::newRow("afterLast") << QDate(2100, 1, 2) << last;
        QTest::newRow("onLast") << last << last;
        // A null date has no nearest day in the range, so the first day is the agreed fallback.
        QTest::newRow("invalid") << QDate() << first;
    }

    void initialDateIsClampedToTheRange()
    {
        QFETCH(QDate, initial);
        QFETCH(QDate, shown);
        // The rule is checked on the static helper first and then through an open dialog, which
        // must start on the same day.
        QCOMPARE(DatePickerDialog::clampToRange(initial, first, last), shown);
        QWidget parent;
        parent.show();
        auto task = DatePickerDialog::pick(&parent, initial, first, last);
        auto *dialog = parent.findChild<DatePickerDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->selectedDate(), shown);
        QCOMPARE(dialog->calendar()->minimumDate(), first);
        QCOMPARE(dialog->calendar()->maximumDate(), last);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // A day was selected when Cancel was pressed, yet the result is empty: a selection alone
        // does not count as a choice.
        QCOMPARE(QCoro::waitFor(task), std::optional<QDate>());
    }

    // Days before the first that may be picked show faded, as days that cannot be picked.
    void daysOutOfRangeShowFaded()
    {
        QWidget parent;
        parent.show();
        const QDate today(2026, 3, 18);
        // The same day is both the initial date and the lower limit, so the day before it is
        // already out of range.
        auto task = DatePickerDialog::pick(&parent, today, today, last);
        auto *dialog = parent.findChild<DatePickerDialog *>();
        QVERIFY(dialog);
        const auto alphaOf = [dialog](QDate day) {
            const QBrush brush = dialog->calendar()->dateTextFormat(day).foreground();
            // A format without a foreground brush means the day has no colour of its own, which
            // counts as full strength.
            return brush.style() == Qt::NoBrush ? 1.0 : brush.color().alphaF();
        };
        QVERIFY(alphaOf(today.addDays(-1)) < 0.5);
        // Seventeen days before the limit, to show that the fading reaches back through the month
        // and not just to the neighbouring day.
        QVERIFY(alphaOf(QDate(2026, 3, 1)) < 0.5);
        QCOMPARE(alphaOf(today), 1.0);
        QCOMPARE(alphaOf(today.addDays(1)), 1.0);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QCOMPARE(QCoro::waitFor(task), std::optional<QDate>());
    }

    void okGivesTheChosenDate()
    {
        QWidget parent;
        parent.show();
        auto task = DatePickerDialog::pick(&parent, QDate(2026, 3, 18), first, last);
        auto *dialog = parent.findChild<DatePickerDialog *>();
        QVERIFY(dialog);
        // Picks a day in another month than the one the dialog opened on.
        dialog->calendar()->setSelectedDate(QDate(2026, 4, 2));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QCOMPARE(QCoro::waitFor(task), std::optional<QDate>(QDate(2026, 4, 2)));
    }

    // From the keyboard alone: the grid has the focus, the arrows move the day, Enter picks it
    // and Escape closes without a date.
    void keysPickOrClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<std::optional<QDate>>("picked");
        // The dialog opens on March 18 and the test presses Right before either key, so Enter
        // gives the 19th while Escape drops the moved day.
        QTest::newRow("enter") << int(Qt::Key_Return) << std::optional<QDate>(QDate(2026, 3, 19));
        QTest::newRow("escape") << int(Qt::Key_Escape) << std::optional<QDate>();
    }

    void keysPickOrClose()
    {
        QFETCH(int, key);
        QFETCH(std::optional<QDate>, picked);
        QWidget parent;
        parent.resize(800, 600);
        parent.show();
        QVERIFY(QTest::qWaitForWindowActive(&parent));
        auto task = DatePickerDialog::pick(&parent, QDate(2026, 3, 18), first, last);
        // A QPointer, because the last check needs to see the dialog being deleted; a plain
        // pointer would not turn null.
        QPointer<DatePickerDialog> dialog = parent.findChild<DatePickerDialog *>();
        QVERIFY(dialog);
        // Nothing in the test sets the focus. Whatever has it must lie inside the calendar, so the
        // dialog has to put it there when it opens.
        QWidget *grid = QApplication::focusWidget();
        QVERIFY(grid);
        QVERIFY(dialog->calendar()->isAncestorOf(grid));
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(dialog->selectedDate(), QDate(2026, 3, 19));
        QTest::keyClick(grid, Qt::Key(key));
        QCOMPARE(QCoro::waitFor(task), picked);
        // The parent is still alive here, so the dialog must delete itself once it has answered.
        // The retry lets a deferred deletion run.
        QTRY_VERIFY(!dialog);
    }

    // Drawn in the window, over the whole of it, not as a window of its own; the month controls
    // and the grid are named, the grid telling the chosen day.
    void opensInTheWindowWithNamedParts()
    {
        QWidget parent;
        parent.resize(800, 600);
        parent.show();
        auto task = DatePickerDialog::pick(&parent, QDate(2026, 3, 18), first, last);
        auto *dialog = parent.findChild<DatePickerDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(!dialog->isWindow());
        QCOMPARE(dialog->geometry(), parent.rect());
        QVERIFY(parent.rect().contains(dialog->panelRect()));
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Select date"));
        QStringList names;
        for (QToolButton *button : dialog->calendar()->findChildren<QToolButton *>()) {
            // Hidden buttons are left out, so the check for empty names below applies to the tool
            // buttons a user can reach.
            if (button->isVisible())
                names << button->accessibleName();
        }
        QVERIFY2(names.contains(QStringLiteral("Previous month")), qPrintable(names.join(',')));
        QVERIFY(names.contains(QStringLiteral("Next month")));
        QVERIFY(!names.contains(QString()));
        auto *grid = dialog->calendar()->findChild<QAbstractItemView *>();
        QVERIFY(grid);
        QCOMPARE(grid->accessibleName(), QStringLiteral("Calendar"));
        // The expected text is the long date in English with its weekday, so the comparison
        // depends on that wording and order.
        QCOMPARE(grid->accessibleDescription(), QStringLiteral("Wednesday, March 18, 2026"));
        dialog->calendar()->setSelectedDate(QDate(2026, 4, 2));
        // Read straight after the selection changes, with no wait, so the description must be
        // updated synchronously. A stale one would still name the March day.
        QCOMPARE(grid->accessibleDescription(), QStringLiteral("Thursday, April 2, 2026"));
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QCOMPARE(QCoro::waitFor(task), std::optional<QDate>());
    }
};

QTEST_MAIN(DatePickerDialogTest)
#include "date_picker_dialog_test.moc"
