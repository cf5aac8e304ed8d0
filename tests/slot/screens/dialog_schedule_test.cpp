/*
 * Opens the weekly schedule dialog over a page and checks its day switches, its update and close
 * buttons, and the week a new dialog starts with. Switches, day records and expected lists share
 * one index, with 0 for Monday and 1 for Tuesday. A click on a switch has to show up both in the
 * switch and in the day record behind it.
 */
#include "slot/screens/dialog_schedule.h"

#include "global/widgets/toggle_switch.h"
#include "slot/widgets/avail_time.h"
#include "slot/widgets/button_save.h"
#include "slot_test_host.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using slot::DialogSchedule;

namespace {
QList<bool> switchStates(const DialogSchedule &dialog)
{
    QList<bool> states;
    for (const global::ToggleSwitch *toggle : dialog.switches())
        states << toggle->isChecked();
    return states;
}
} // namespace

class DialogScheduleTest : public QObject
{
    Q_OBJECT

private slots:
    void togglingOneDayChangesOnlyThatDay_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QList<bool>>("after");
        // Each expected list is the starting week, where only Tuesday is off, with one entry
        // flipped. Index 1 therefore gives five times true, and index 4 leaves Tuesday and Friday
        // off.
        QTest::newRow("tuesdayOn") << 1 << QList<bool>{true, true, true, true, true};
        QTest::newRow("mondayOff") << 0 << QList<bool>{false, false, true, true, true};
        QTest::newRow("fridayOff") << 4 << QList<bool>{true, false, true, true, false};
    }

    void togglingOneDayChangesOnlyThatDay()
    {
        QFETCH(int, day);
        QFETCH(QList<bool>, after);
        auto *page = new QWidget;
        testing::SlotTestHost host(page);
        auto *dialog = new DialogSchedule(page);
        dialog->open();
        // Checks the starting week first, since the expected lists hold only if the dialog opens
        // with it.
        QCOMPARE(switchStates(*dialog), (QList<bool>{true, false, true, true, true}));
        QCOMPARE(dialog->days().at(1).day, QStringLiteral("Tuesday"));

        QTest::mouseClick(dialog->switches().at(day), Qt::LeftButton);
        QCOMPARE(switchStates(*dialog), after);
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(dialog->days().at(i).enabled, after.at(i));
        // Switching a day must leave the start times alone, so each row still shows the default
        // text.
        for (const slot::AvailTime *row : dialog->timeRows())
            QCOMPARE(row->startBox()->text(), slot::AvailTime::defaultStartText);
    }

    void updateLeavesItOpenAndCloseButtonCloses()
    {
        auto *page = new QWidget;
        testing::SlotTestHost host(page, {800, 600});
        auto *dialog = new DialogSchedule(page);
        dialog->open();
        // The panel has to fit entirely inside the 800 by 600 host frame.
        QVERIFY(QRect(QPoint(), host.frame.size()).contains(dialog->panelRect()));
        // Turning Tuesday on first gives Update a change that could be lost; the switches must
        // still show it afterwards.
        QTest::mouseClick(dialog->switches().at(1), Qt::LeftButton);
        dialog->updateButton()->click();
        QVERIFY(!dialog->isClosing());
        QCOMPARE(switchStates(*dialog), (QList<bool>{true, true, true, true, true}));
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QVERIFY(dialog->isClosing());

        // Reopening starts from the seeded week again.
        auto *again = new DialogSchedule(page);
        again->open();
        QCOMPARE(switchStates(*again), (QList<bool>{true, false, true, true, true}));
    }
};

QTEST_MAIN(DialogScheduleTest)
#include "dialog_schedule_test.moc"
