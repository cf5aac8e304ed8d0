/*
 * Checks the event form dialog: title validation, the location field that follows the meeting
 * type, the default values and closing by a click outside. The tests place a plain page in the
 * host frame, build the dialog on that page and open it before touching its fields. Results are
 * read from two places, the error label inside the dialog and the message bar of the frame. A
 * successful save leaves the dialog open with its text, so one test can save repeatedly on the
 * same dialog.
 */
#include "slot/screens/general_set.h"

#include "slot/widgets/avail_time.h"
#include "slot_test_host.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace pelorin;
using slot::GeneralSet;

class GeneralSetTest : public QObject
{
    Q_OBJECT

private slots:
    // Only a truly empty title is refused. Three spaces pass, so trimming the title before the
    // check would break the second row. The byEnter column repeats both outcomes through the
    // keyboard.
    void titleCheck_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("emptyRefused") << "" << false << false;
        QTest::newRow("spacesOnlyPass") << "   " << true << false;
        QTest::newRow("textPasses") << "Team strategy session" << true << false;
        // Enter in the title field presses "Schedule Event".
        QTest::newRow("enterPasses") << "Retro" << true << true;
        QTest::newRow("enterRefused") << "" << false << true;
    }

    void titleCheck()
    {
        QFETCH(QString, title);
        QFETCH(bool, passes);
        QFETCH(bool, byEnter);
        auto *page = new QWidget;
        testing::SlotTestHost host(page);
        // The page is already inside the shown frame when the dialog is built on it, so the dialog
        // has a visible window to open over.
        auto *dialog = new GeneralSet(page);
        dialog->open();
        // An empty title sends no key events, so those rows test the field just as the dialog
        // opened it.
        QTest::keyClicks(dialog->titleField(), title);
        if (byEnter)
            QTest::keyClick(dialog->titleField(), Qt::Key_Return);
        else
            QTest::mouseClick(dialog->scheduleButton(), Qt::LeftButton);

        // Label and message bar exclude each other: a refused title shows the error and posts no
        // message, an accepted one posts the message and leaves the error hidden with empty text.
        QCOMPARE(dialog->titleError()->isVisible(), !passes);
        QCOMPARE(dialog->titleError()->text(),
                 passes ? QString() : QStringLiteral("Title required"));
        QCOMPARE(host.frame.currentMessage(),
                 passes ? QStringLiteral("Meeting scheduled successfully!") : QString());
        // Nothing closes and nothing is cleared.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->titleField()->text(), title);
    }

    // Validation runs on a save, not on each key. The error therefore outlives the typing that
    // cures it and goes away with the next accepted save.
    void errorStaysWhileTypingUntilNextPress()
    {
        auto *page = new QWidget;
        testing::SlotTestHost host(page);
        auto *dialog = new GeneralSet(page);
        dialog->open();
        // saveEvent() is called directly here because its return value tells whether the title was
        // accepted, which a click cannot report.
        QVERIFY(!dialog->saveEvent());
        QTest::keyClicks(dialog->titleField(), QStringLiteral("Retro"));
        QVERIFY(dialog->titleError()->isVisible());
        QCOMPARE(dialog->titleError()->text(), QStringLiteral("Title required"));
        QVERIFY(dialog->saveEvent());
        QVERIFY(!dialog->titleError()->isVisible());
        // Pressing again shows the confirmation again.
        host.frame.messageBar()->dismiss();
        // The bar was dismissed just before, so the message of the previous save does not stand in
        // for the one expected from this call.
        QVERIFY(dialog->saveEvent());
        QCOMPARE(host.frame.currentMessage(), QStringLiteral("Meeting scheduled successfully!"));
    }

    // The choices are applied in order on one dialog. The empty list tests the untouched form, and
    // the last row goes to In-person and on to Zoom to prove that the video hint comes back and
    // the map action hides again.
    void locationFollowsMeetingType_data()
    {
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("mapShown");
        QTest::newRow("onOpening") << QStringList() << GeneralSet::videoLocationHint << false;
        QTest::newRow("inPerson") << QStringList{"In-person"} << "Office Room 5" << true;
        QTest::newRow("zoomAfterInPerson")
            << QStringList{"In-person", "Zoom"} << GeneralSet::videoLocationHint << false;
    }

    void locationFollowsMeetingType()
    {
        QFETCH(QStringList, choices);
        QFETCH(QString, hint);
        QFETCH(bool, mapShown);
        auto *page = new QWidget;
        testing::SlotTestHost host(page);
        auto *dialog = new GeneralSet(page);
        dialog->open();
        QComboBox *types = dialog->meetingTypeBox();
        // Index -1 means that nothing is selected in the box, yet the dialog already reports
        // Google Meet. The default is thus a fallback value and not a chosen entry.
        QCOMPARE(types->currentIndex(), -1);
        QCOMPARE(dialog->selectedMeetingType(), QStringLiteral("Google Meet"));
        for (const QString &choice : choices) {
            const int index = types->findText(choice);
            // findText() returns -1 for a missing entry, and passing that on would clear the
            // selection instead of failing the test.
            QVERIFY(index >= 0);
            types->setCurrentIndex(index);
            // QComboBox emits activated() only for a choice made by the user, not for
            // setCurrentIndex(), so the signal is sent by hand to imitate one.
            Q_EMIT types->activated(index);
        }
        QCOMPARE(dialog->locationField()->placeholderText(), hint);
        QCOMPARE(dialog->mapAction()->isVisible(), mapShown);
        QVERIFY(GeneralSet::videoLocationHint.endsWith(QStringLiteral("xxx-yyyy-zzz")));
    }

    void startsOnDefaultsAndClosesOnClickOutside()
    {
        auto *page = new QWidget;
        // The height of 600 is what the panel check below relies on: 80 % of 600 is 480.
        testing::SlotTestHost host(page, {800, 600});
        auto *dialog = new GeneralSet(page);
        dialog->open();
        QCOMPARE(dialog->reminderChannelBox()->currentText(), QStringLiteral("Email"));
        QCOMPARE(dialog->reminderMinutesBox()->currentText(), QStringLiteral("30 minutes before"));
        QCOMPARE(dialog->reminderMinutes(), 30);
        QCOMPARE(dialog->availability()->startBox()->text(), slot::AvailTime::defaultStartText);
        // The panel is 80 % of the window high and stays inside the window.
        QCOMPARE(dialog->panelRect().height(), 480);
        QVERIFY(QRect(QPoint(), host.frame.size()).contains(dialog->panelRect()));

        QTest::keyClicks(dialog->titleField(), QStringLiteral("Kept only while open"));
        testing::SlotTestHost::clickOutside(dialog);
        QVERIFY(dialog->isClosing());
        // Closing dialogs are skipped by the lookup, so null is right here even while the dialog
        // object still exists.
        QVERIFY(!host.openDialog<GeneralSet>());
    }
};

QTEST_MAIN(GeneralSetTest)
#include "general_set_test.moc"
