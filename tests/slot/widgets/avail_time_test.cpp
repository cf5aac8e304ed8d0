/*
 * Tests the pair of time boxes and the picker that they open, under a fixed clock. A click on a
 * box opens a picker over the frame; confirming it changes that box, while the other ways of
 * leaving keep the old text. The clock is installed before and removed after every test run,
 * because the picker takes its opening time from it. Start and end are independent, with no check
 * of their order.
 */
#include "slot/widgets/avail_time.h"

#include "global/widgets/app_frame.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/fixed_clock.h"
#include "slot/widgets/time_picker.h"

#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace pelorin;
using slot::AvailTime;
using slot::TimePicker;

namespace {

// Ways to leave the picker. Ok is the one value whose rows expect a changed box.
enum class Ending { Ok, Cancel, Escape, ClickOutside };

// Clicks the box and returns the picker that is not closing, or null if the click opened none. The
// closing check matters when a second picker is opened while the first may still be a child of the
// frame.
TimePicker *openPicker(global::AppFrame &frame, QPushButton *box)
{
    QTest::mouseClick(box, Qt::LeftButton);
    TimePicker *picker = nullptr;
    for (TimePicker *candidate : frame.findChildren<TimePicker *>()) {
        if (!candidate->isClosing())
            picker = candidate;
    }
    return picker;
}

} // namespace

// Qt needs the enum registered as a metatype before it can be a test data column. The macro has to
// stand outside the namespace.
Q_DECLARE_METATYPE(Ending)

class AvailTimeTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before each data row. The time 14:25 differs from both default texts, so a picker
        // that opened at the displayed time would be noticed.
        m_clock =
            std::make_unique<platform::FixedClock>(QDateTime(QDate(2026, 3, 7), QTime(14, 25)));
        platform::Clock::setCurrent(m_clock.get());
    }

    // The current clock is a plain pointer while m_clock owns the object. Resetting it here keeps
    // the pointer from referring to a destroyed clock when the next init() replaces m_clock.
    void cleanup() { platform::Clock::setCurrent(nullptr); }

    // Both texts are given in every row, so a change to the wrong box fails too. Default texts
    // have spaces around the colon and picked times have none, which tells "9 : 00 AM" from a
    // picked time.
    void pickingATime_data()
    {
        QTest::addColumn<bool>("startBox");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        QTest::newRow("startPicked") << true << Ending::Ok << "10:30 AM"
                                     << "5 : 00 PM";
        QTest::newRow("endPicked") << false << Ending::Ok << "9 : 00 AM"
                                   << "10:30 AM";
        QTest::newRow("cancelKeepsDefault") << true << Ending::Cancel << "9 : 00 AM"
                                            << "5 : 00 PM";
        QTest::newRow("escapeKeepsDefault") << false << Ending::Escape << "9 : 00 AM"
                                            << "5 : 00 PM";
        QTest::newRow("outsideKeepsDefault") << true << Ending::ClickOutside << "9 : 00 AM"
                                             << "5 : 00 PM";
    }

    void pickingATime()
    {
        QFETCH(bool, startBox);
        QFETCH(Ending, ending);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        global::AppFrame frame;
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        auto *times = new AvailTime(page);
        layout->addWidget(times);
        layout->addStretch(1);
        frame.setContent(page);
        frame.resize(800, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(times->startBox()->text(), AvailTime::defaultStartText);
        QCOMPARE(times->endBox()->text(), AvailTime::defaultEndText);

        TimePicker *picker = openPicker(frame, startBox ? times->startBox() : times->endBox());
        QVERIFY(picker);
        // The picker opens at the current time of day, not at the time shown.
        QCOMPARE(picker->timeEdit()->time(), QTime(14, 25));
        // 10:30 matches neither the defaults nor the clock, so finding it in a box proves that it
        // came from the picker.
        picker->timeEdit()->setTime(QTime(10, 30));
        switch (ending) {
        case Ending::Ok:
            QTest::mouseClick(picker->okButton(), Qt::LeftButton);
            break;
        case Ending::Cancel:
            QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
            break;
        case Ending::Escape:
            QTest::keyClick(picker->timeEdit(), Qt::Key_Escape);
            break;
        case Ending::ClickOutside:
            // The click goes to the picker widget itself, near its top left corner and away from
            // the panel.
            QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(5, 5));
            break;
        }
        QVERIFY(picker->isClosing());
        // The picker is already closing here, but the boxes may be updated a little later, so the
        // texts are polled.
        QTRY_COMPARE(times->startBox()->text(), startText);
        QTRY_COMPARE(times->endBox()->text(), endText);
        // startTime() is empty until a start time is confirmed. In the endPicked row it stays
        // empty although the end box has changed.
        QCOMPARE(times->startTime().has_value(), startText != AvailTime::defaultStartText);
    }

    // A start of 18:00 followed by an end of 8:15 is kept as entered: neither box is corrected or
    // refused.
    void endBeforeStartIsAccepted()
    {
        global::AppFrame frame;
        auto *times = new AvailTime;
        frame.setContent(times);
        frame.resize(800, 600);
        frame.show();
        TimePicker *picker = openPicker(frame, times->startBox());
        QVERIFY(picker);
        picker->timeEdit()->setTime(QTime(18, 0));
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        QTRY_COMPARE(times->startTime(), std::optional<QTime>(QTime(18, 0)));
        picker = openPicker(frame, times->endBox());
        QVERIFY(picker);
        picker->timeEdit()->setTime(QTime(8, 15));
        // Return inside the time field confirms the picker just as the OK button does.
        QTest::keyClick(picker->timeEdit(), Qt::Key_Return);
        QTRY_COMPARE(times->endTime(), std::optional<QTime>(QTime(8, 15)));
        // Hours are shown on a 12-hour scale without a leading zero: 18:00 becomes "6:00 PM" and
        // 8:15 becomes "8:15 AM".
        QCOMPARE(times->startBox()->text(), QStringLiteral("6:00 PM"));
        QCOMPARE(times->endBox()->text(), QStringLiteral("8:15 AM"));
    }

private:
    std::unique_ptr<platform::FixedClock> m_clock;
};

QTEST_MAIN(AvailTimeTest)
#include "avail_time_test.moc"
