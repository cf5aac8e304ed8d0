#include "global/widgets/date_picker_dialog.h"

#include <QCalendarWidget>
#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QTest>

using pelorin::global::DatePickerDialog;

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
        QTest::newRow("beforeFirst") << QDate(1999, 12, 31) << first;
        QTest::newRow("afterLast") << QDate(2100, 1, 2) << last;
        QTest::newRow("onLast") << last << last;
        QTest::newRow("invalid") << QDate() << first;
    }

    void initialDateIsClampedToTheRange()
    {
        QFETCH(QDate, initial);
        QFETCH(QDate, shown);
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
        QCOMPARE(QCoro::waitFor(task), std::optional<QDate>());
    }

    void okGivesTheChosenDate()
    {
        QWidget parent;
        parent.show();
        auto task = DatePickerDialog::pick(&parent, QDate(2026, 3, 18), first, last);
        auto *dialog = parent.findChild<DatePickerDialog *>();
        QVERIFY(dialog);
        dialog->calendar()->setSelectedDate(QDate(2026, 4, 2));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QCOMPARE(QCoro::waitFor(task), std::optional<QDate>(QDate(2026, 4, 2)));
    }

    void escapeGivesNothing()
    {
        QWidget parent;
        parent.show();
        auto task = DatePickerDialog::pick(&parent, QDate(2026, 3, 18), first, last);
        auto *dialog = parent.findChild<DatePickerDialog *>();
        QVERIFY(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(QCoro::waitFor(task), std::optional<QDate>());
    }
};

QTEST_MAIN(DatePickerDialogTest)
#include "date_picker_dialog_test.moc"
