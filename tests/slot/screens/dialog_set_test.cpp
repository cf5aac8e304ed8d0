/*
 * Opens the settings dialog over a page with the clock fixed at 07:05 and checks its time columns,
 * text fields and buttons. A click on a column opens a TimePicker, and only its OK button carries
 * the chosen time back to that column's label. Update leaves the dialog open with its input,
 * Cancel closes it, and a newly made dialog starts blank.
 */
#include "slot/screens/dialog_set.h"

#include "platform/date_format/clock.h"
#include "platform/date_format/fixed_clock.h"
#include "slot/widgets/lit_save_btn.h"
#include "slot/widgets/time_picker.h"
#include "slot_test_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

using namespace pelorin;
using slot::DialogSet;
using slot::TimePicker;

class DialogSetTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again for each data row, so each run gets
    // its own clock.
    void init()
    {
        m_clock = std::make_unique<platform::FixedClock>(QDateTime(QDate(2026, 3, 7), QTime(7, 5)));
        platform::Clock::setCurrent(m_clock.get());
    }

    // Runs after each test even when a check failed and returned early. Clearing the pointer here
    // matters because the next init() destroys the old clock before it installs the new one.
    void cleanup() { platform::Clock::setCurrent(nullptr); }

    void timeColumns_data()
    {
        QTest::addColumn<bool>("startColumn");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        // 16:45 is shown as "4:45 PM" in the column that was clicked, and the other column keeps
        // its placeholder.
        QTest::newRow("startPicked") << true << true << "4:45 PM"
                                     << "Select time";
        QTest::newRow("endPicked") << false << true << "Select time"
                                   << "4:45 PM";
        QTest::newRow("dismissedLeavesSelectTime") << true << false << "Select time"
                                                   << "Select time";
    }

    void timeColumns()
    {
        QFETCH(bool, startColumn);
        QFETCH(bool, confirm);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        auto *page = new QWidget;
        testing::SlotTestHost host(page);
        auto *dialog = new DialogSet(page);
        dialog->open();
        QCOMPARE(dialog->startTimeLabel()->text(), DialogSet::noTimeText);

        QTest::mouseClick(startColumn ? dialog->startColumn() : dialog->endColumn(),
                          Qt::LeftButton);
        auto *picker = host.openDialog<TimePicker>();
        QVERIFY(picker);
        // The picker starts at the fixed clock's time, 07:05, which also shows that the later
        // value comes from the edit.
        QCOMPARE(picker->timeEdit()->time(), QTime(7, 5));
        // The time is changed before either way out, so the dismissed row proves that an edited
        // value is dropped, not just an untouched one.
        picker->timeEdit()->setTime(QTime(16, 45));
        if (confirm)
            QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        else
            testing::SlotTestHost::clickOutside(picker);
        // The labels are polled because the picked time may reach them only after events are
        // processed.
        QTRY_COMPARE(dialog->startTimeLabel()->text(), startText);
        QTRY_COMPARE(dialog->endTimeLabel()->text(), endText);
        // The settings dialog itself stays open under the picker.
        QVERIFY(!dialog->isClosing());
    }

    void updateDoesNothingAndCancelCloses()
    {
        auto *page = new QWidget;
        testing::SlotTestHost host(page);
        auto *dialog = new DialogSet(page);
        dialog->open();
        QTest::keyClicks(dialog->nameField(), QStringLiteral("Intro call"));
        QTest::keyClicks(dialog->durationField(), QStringLiteral("forty"));
        // The duration field takes any wording here; letters are not filtered out.
        QCOMPARE(dialog->durationField()->text(), QStringLiteral("forty"));
        // Enter in a field presses "Update", which does nothing either.
        QSignalSpy pressed(dialog->updateButton(), &QAbstractButton::clicked);
        QTest::keyClick(dialog->nameField(), Qt::Key_Return);
        // Exactly one press: Enter must not trigger the button twice.
        QCOMPARE(pressed.size(), 1);
        dialog->updateButton()->click();
        QVERIFY(!dialog->isClosing());
        QCOMPARE(dialog->nameField()->text(), QStringLiteral("Intro call"));
        dialog->cancelButton()->click();
        QVERIFY(dialog->isClosing());

        auto *again = new DialogSet(page);
        again->open();
        // Nothing typed into the first dialog carries over to a new one on the same page.
        QCOMPARE(again->nameField()->text(), QString());
        QCOMPARE(again->startTimeLabel()->text(), DialogSet::noTimeText);
    }

private:
    // A member rather than a local in init(), because the global clock pointer refers to it until
    // cleanup() clears it.
    std::unique_ptr<platform::FixedClock> m_clock;
};

QTEST_MAIN(DialogSetTest)
#include "dialog_set_test.moc"
