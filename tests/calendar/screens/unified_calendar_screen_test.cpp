/*
 * Drives the whole calendar app through its widgets and checks what the screen, its three grids
 * and the event editor then show or store. Each test calls makeScreen to build a new app on a
 * fixed clock, acts by clicks, keys or directly emitted signals, and reads the result back from
 * the screen state, the event model or the open modal. The clock belongs to the fixture, and
 * cleanup puts it back and destroys the app between tests. The expected counts and positions rely
 * on the demo events, three at the start.
 */
#include "calendar/screens/unified_calendar_screen.h"

#include "calendar/screens/best_availability_dialog.h"
#include "calendar/screens/calendar_header.h"
#include "calendar/screens/event_modal.h"
#include "calendar/screens/pelorin_calendar_app.h"
#include "calendar/widgets/calendar_event_model.h"
#include "calendar/widgets/calendar_filter_model.h"
#include "calendar/widgets/guest_chip_list.h"
#include "calendar/widgets/hour_grid_view.h"
#include "calendar/widgets/month_grid_view.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/date_picker_dialog.h"
#include "platform/date_format/fixed_clock.h"
#include "tests/support/user_input.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace pelorin::calendar;
using pelorin::global::BottomSheet;
using pelorin::global::DatePickerDialog;
using pelorin::platform::FixedClock;
namespace testing = pelorin::testing;

namespace {
const QDateTime now(QDate(2026, 3, 18), QTime(10, 30)); // a Wednesday

// Changing the index from code does not make QComboBox emit activated, which Qt reserves for a
// choice by the user. The helper emits it so that handlers connected to that signal run as well. A
// text missing from the box fails the test and leaves the selection unchanged.
void chooseIn(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}
} // namespace

class UnifiedCalendarScreenTest : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so being declared before m_app lets the clock
    // outlive the app built from it.
    FixedClock m_clock{now};
    std::unique_ptr<PelorinCalendarApp> m_app;

    // The size is fixed so that layout and click positions do not depend on the platform's default
    // window size. The pointer is good only while m_app lives, which means until cleanup or
    // another call to this method.
    UnifiedCalendarScreen *makeScreen()
    {
        m_app = std::make_unique<PelorinCalendarApp>(m_clock);
        m_app->resize(1100, 720);
        m_app->show();
        return m_app->screen();
    }

    // Returns null when no modal exists, so a caller must check the result before using it.
    EventModal *openModal() const { return m_app->findChild<EventModal *>(); }

private Q_SLOTS:
    // Qt Test runs this after each test and each data row, even after a failure. The app goes
    // first, so no screen is alive when the clock changes back.
    void cleanup()
    {
        m_app.reset();
        m_clock.setNow(now);
    }

    void frameAndHeader()
    {
        UnifiedCalendarScreen *screen = makeScreen();
        QCOMPARE(m_app->title(), QStringLiteral("Enhanced Pelorin Calendar"));
        QCOMPARE(screen->header()->title(), QStringLiteral("Mar 2026"));
        QCOMPARE(screen->currentGridView(), screen->monthView());
        QCOMPARE(screen->header()->pickDateButton()->toolTip(), QStringLiteral("Pick Date"));
        QCOMPARE(screen->header()->todayButton()->toolTip(), QStringLiteral("Today"));
        QComboBox *filter = screen->header()->calendarFilter();
        // The entry for showing everything comes first, followed by one entry for each of the two
        // demo calendars.
        QCOMPARE(filter->count(), 3);
        QCOMPARE(filter->itemText(0), QStringLiteral("Unified"));
        QCOMPARE(filter->itemText(1), QStringLiteral("Work"));
        QCOMPARE(filter->itemText(2), QStringLiteral("Personal"));
    }

    void weekViewTitleKeepsTheSelectedMonthAndTodayReturns()
    {
        // The clock must be set before makeScreen, because the screen takes its first selected
        // date from it.
        m_clock.setNow(QDateTime(QDate(2026, 3, 28), QTime(16, 45)));
        UnifiedCalendarScreen *screen = makeScreen();
        QTest::mouseClick(screen->header()->viewButton(CalendarView::Week), Qt::LeftButton);
        QCOMPARE(screen->currentGridView(), screen->weekView());
        QCOMPARE(screen->header()->title(), QStringLiteral("Mar 2026"));
        QTest::mouseClick(screen->header()->nextButton(), Qt::LeftButton);
        // A week step adds seven days and keeps the time: March 28 at 16:45 becomes April 4 at
        // 16:45. The week around April 4 also holds days of March, and the title follows the
        // selected date, not the first day shown.
        QCOMPARE(screen->state().selectedDate(), QDateTime(QDate(2026, 4, 4), QTime(16, 45)));
        QCOMPARE(screen->header()->title(), QStringLiteral("Apr 2026"));
        QTest::mouseClick(screen->header()->todayButton(), Qt::LeftButton);
        QCOMPARE(screen->state().selectedDate(), m_clock.now());
        QTest::mouseClick(screen->header()->viewButton(CalendarView::Day), Qt::LeftButton);
        QCOMPARE(screen->currentGridView(), screen->dayView());
        QCOMPARE(screen->state().selectedDate(), m_clock.now());
    }

    void filterHidesOtherCalendarsInEveryView_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("dentistShown");
        QTest::newRow("work") << QStringLiteral("Work") << 2 << false;
        QTest::newRow("personal") << QStringLiteral("Personal") << 1 << true;
        QTest::newRow("unified") << QStringLiteral("Unified") << 3 << true;
    }

    void filterHidesOtherCalendarsInEveryView()
    {
        QFETCH(QString, choice);
        QFETCH(int, rows);
        QFETCH(bool, dentistShown);
        UnifiedCalendarScreen *screen = makeScreen();
        chooseIn(screen->header()->calendarFilter(), choice);
        // Row counts come from the filtered model: two work events and one personal event add up
        // to the three shown when unified.
        QCOMPARE(screen->filteredEvents()->rowCount(), rows);
        // Month slots count the days from zero. The dentist is two days after the 18th, on the
        // 20th, so its slot is 18 + 2 - 1 = 19.
        const int dentistDay = now.date().day() + 2 - 1;
        QCOMPARE(screen->monthView()->eventsOfSlot(dentistDay).size(), dentistShown ? 1 : 0);
        // Week slots run hour by hour through each day, starting on Monday. Friday is day 4, so
        // 9:00 is slot 4 * 24 + 9 = 105. The week grid is queried while the month is still the
        // current view, so hidden grids must follow the filter too.
        QCOMPARE(screen->weekView()->eventsOfSlot(4 * 24 + 9).size(), dentistShown ? 1 : 0);
        // Switching views keeps the filter.
        QTest::mouseClick(screen->header()->viewButton(CalendarView::Week), Qt::LeftButton);
        QCOMPARE(screen->filteredEvents()->rowCount(), rows);
    }

    void dropMovesTheEventAndTheMonthShowsIt()
    {
        UnifiedCalendarScreen *screen = makeScreen();
        const QDateTime slot(now.date().addDays(1), QTime(9, 0));
        // Emitting the signal stands in for a real drag and covers everything after the drop:
        // finding the event by id, moving it and refreshing the views.
        Q_EMIT screen->weekView()->eventDropped(QStringLiteral("1"), slot);
        // The day number of today equals the zero-based slot of tomorrow: 18 is the slot of March
        // 19.
        const int tomorrow = now.date().day();
        const QList<CalendarEvent> events = screen->monthView()->eventsOfSlot(tomorrow);
        // The moved event joins the one already on that day and is listed first. It keeps its
        // two-hour length, so a start at 9:00 gives an end at 11:00.
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(0).title, QStringLiteral("Product Launch"));
        QCOMPARE(events.at(0).end, QDateTime(now.date().addDays(1), QTime(11, 0)));
        QCOMPARE(events.at(1).title, QStringLiteral("Team Retrospective"));
    }

    void tapOnHourOpensANewEventThere()
    {
        UnifiedCalendarScreen *screen = makeScreen();
        QTest::mouseClick(screen->header()->viewButton(CalendarView::Day), Qt::LeftButton);
        HourGridView *day = screen->dayView();
        // The click goes to a point in the viewport, so the 9:00 row has to be scrolled into view
        // before its rectangle is used.
        day->ensureSlotVisible(9);
        QTest::mouseClick(day->viewport(), Qt::LeftButton, {}, day->slotViewportRect(9).center());
        EventModal *modal = openModal();
        QVERIFY(modal);
        QCOMPARE(modal->heading()->text(), QStringLiteral("New Event"));
        // The tapped hour becomes the prefill, and the draft adds its default hour to give the end
        // at 10AM.
        QCOMPARE(modal->startButton()->text(), QStringLiteral("Start: Mar 18, 9AM"));
        QCOMPARE(modal->endButton()->text(), QStringLiteral("End: Mar 18, 10AM"));
        QCOMPARE(modal->calendarBox()->currentText(), QStringLiteral("Work"));
        QCOMPARE(modal->meetingTypeBox()->currentText(), QStringLiteral("Pelorin Meeting"));
        // A new event starts as a Pelorin meeting, for which the link field and the join button
        // stay hidden.
        QVERIFY(!modal->isLinkShown());
        QVERIFY(!modal->isJoinShown());
        QCOMPARE(modal->saveButton()->text(), QStringLiteral("Create Event"));
    }

    void createWithEmptyFieldsAppendsWithTheClockId()
    {
        UnifiedCalendarScreen *screen = makeScreen();
        // Midnight is an ordinary prefill here, not a sign that no time was given, and the button
        // shows it as 12AM.
        EventModal *modal =
            screen->showEventModal(std::nullopt, QDateTime(now.date(), QTime(0, 0)));
        QCOMPARE(modal->startButton()->text(), QStringLiteral("Start: Mar 18, 12AM"));
        QTest::mouseClick(modal->saveButton(), Qt::LeftButton);
        // The reference is to the model's own list. The new event is appended, making four, and no
        // title is required to save.
        const QList<CalendarEvent> &events = screen->eventModel()->events();
        QCOMPARE(events.size(), 4);
        QCOMPARE(events.last().title, QString());
        QCOMPARE(events.last().id, QString::number(now.toMSecsSinceEpoch()));
        // Saving begins closing the sheet, but the modal still exists at this point and can be
        // asked for its sheet.
        QVERIFY(BottomSheet::of(modal)->isClosing());

        // A second event made at the same clock time gets the next free id.
        EventModal *again =
            screen->showEventModal(std::nullopt, QDateTime(now.date(), QTime(0, 0)));
        QTest::mouseClick(again->saveButton(), Qt::LeftButton);
        QCOMPARE(screen->eventModel()->events().last().id,
                 QString::number(now.toMSecsSinceEpoch() + 1));
    }

    void editingTheDentistOffersTheLinkAndJoin()
    {
        UnifiedCalendarScreen *screen = makeScreen();
        // Taken by value, so the original id and link are still there to compare with after the
        // save has replaced the stored event.
        const CalendarEvent dentist = screen->eventModel()->events().at(2);
        EventModal *modal = screen->showEventModal(dentist);
        QCOMPARE(modal->heading()->text(), QStringLiteral("Edit Event"));
        QVERIFY(modal->isLinkShown());
        // Reading the optional directly requires that this demo event has a link.
        QCOMPARE(modal->externalLinkField()->text(), *dentist.externalLink);
        QVERIFY(modal->isJoinShown());

        QTest::mouseClick(modal->joinButton(), Qt::LeftButton);
        QCOMPARE(m_app->currentMessage(), QStringLiteral("Joining meeting..."));
        // Joining only shows a message. The sheet must stay open so that editing can go on.
        QVERIFY(!BottomSheet::of(modal)->isClosing());

        // Changing the type hides the link and join controls at once, and saving then drops the
        // stored link.
        chooseIn(modal->meetingTypeBox(), QStringLiteral("Pelorin Meeting"));
        QVERIFY(!modal->isLinkShown());
        QVERIFY(!modal->isJoinShown());
        modal->titleField()->setText(QStringLiteral("Dentist"));
        QTest::mouseClick(modal->saveButton(), Qt::LeftButton);
        // An edit replaces the event at its old position, so index 2 still finds it and the count
        // stays at three.
        const CalendarEvent saved = screen->eventModel()->events().at(2);
        QCOMPARE(saved.id, dentist.id);
        QCOMPARE(saved.title, QStringLiteral("Dentist"));
        QVERIFY(!saved.externalLink);
        QCOMPARE(screen->eventModel()->events().size(), 3);
    }

    void guestsAreEditedOnACopy()
    {
        UnifiedCalendarScreen *screen = makeScreen();
        const CalendarEvent launch = screen->eventModel()->events().at(0);
        EventModal *modal = screen->showEventModal(launch);
        QTest::keyClicks(modal->guestField(), QStringLiteral("mo@example.com"));
        QTest::keyClick(modal->guestField(), Qt::Key_Return);
        // The field keeps its text after Enter, so a second press adds the same guest again. The
        // two stored guests plus these two make four.
        QTest::keyClick(modal->guestField(), Qt::Key_Return);
        QCOMPARE(modal->draft().guests().size(), 4);
        QCOMPARE(modal->draft().guests().last().name, QStringLiteral("mo"));
        QCOMPARE(modal->guestField()->text(), QStringLiteral("mo@example.com"));
        // "Add" does nothing.
        QTest::mouseClick(modal->addGuestButton(), Qt::LeftButton);
        QCOMPARE(modal->draft().guests().size(), 4);
        // The signal carries the row to remove and stands in for the user's action on the first
        // chip.
        Q_EMIT modal->guestList()->removeRequested(0);
        QCOMPARE(modal->draft().guests().size(), 3);
        // Dismissing the sheet discards the draft: three guests are left in it, while the stored
        // event still has its original list.
        BottomSheet::of(modal)->dismiss();
        QCOMPARE(screen->eventModel()->events().at(0).guests, launch.guests);
    }

    // From Location, Tab goes past the empty guest list to the e-mail field: what is typed there
    // and its Enter add the guest, the sheet staying open; the list then takes the focus with a
    // chip current, which shows it.
    void guestIsAddedFromTheKeyboard()
    {
        UnifiedCalendarScreen *screen = makeScreen();
        m_app->activateWindow();
        // Focus checks only mean something in an active window, since QApplication::focusWidget
        // and key delivery depend on activation.
        QVERIFY(QTest::qWaitForWindowActive(m_app.get()));
        EventModal *modal =
            screen->showEventModal(std::nullopt, QDateTime(now.date(), QTime(9, 0)));
        QVERIFY(modal->draft().guests().isEmpty());
        QTest::mouseClick(modal->locationField(), Qt::LeftButton);
        // Focus may arrive after the click returns, so this check retries. The later ones compare
        // at once.
        QTRY_COMPARE(QApplication::focusWidget(), modal->locationField());
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), modal->guestField());
        testing::typeText(QStringLiteral("mo@example.com"));
        testing::tapKey(Qt::Key_Return);
        QCOMPARE(modal->draft().guests().size(), 1);
        QCOMPARE(modal->draft().guests().first().email, QStringLiteral("mo@example.com"));
        // Enter must be used up by the guest field. If it went on to the sheet, it could close the
        // editor before the guest is saved.
        QVERIFY(!BottomSheet::of(modal)->isClosing());
        QCOMPARE(QApplication::focusWidget(), modal->guestField());
        // Going backwards now stops at the list, because it has a chip. Its first row must be
        // current at once so that the focus can be seen and Delete has a target.
        testing::pressChord({Qt::Key_Shift}, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), modal->guestList());
        QCOMPARE(modal->guestList()->currentIndex().row(), 0);
        // Removing the last chip leaves the list no stop: the focus goes on to the field.
        testing::tapKey(Qt::Key_Delete);
        QVERIFY(modal->draft().guests().isEmpty());
        QCOMPARE(QApplication::focusWidget(), modal->guestField());
        // The list accepts Tab focus only while it has chips, so an empty list is skipped in both
        // directions.
        QVERIFY(!(modal->guestList()->focusPolicy() & Qt::TabFocus));
    }

    void datePickInTheEditorFollowsTheRule()
    {
        UnifiedCalendarScreen *screen = makeScreen();
        EventModal *modal =
            screen->showEventModal(std::nullopt, QDateTime(now.date(), QTime(9, 0)));
        QTest::mouseClick(modal->startButton(), Qt::LeftButton);
        // The search starts from the top-level window, so it does not depend on which widget the
        // dialog was parented to.
        auto *picker = m_app->window()->findChild<DatePickerDialog *>();
        QVERIFY(picker);
        QCOMPARE(picker->selectedDate(), now.date());
        picker->calendar()->setSelectedDate(QDate(2026, 3, 25));
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        // The result may reach the editor after the click, hence the retry. The new start is March
        // 25 at 9AM, later than the old end on March 18, so the end is reset to an hour after it.
        QTRY_COMPARE(modal->startButton()->text(), QStringLiteral("Start: Mar 25, 9AM"));
        QCOMPARE(modal->endButton()->text(), QStringLiteral("End: Mar 25, 10AM"));
    }

    void pickDateSelectsMidnightAndCancelKeeps()
    {
        UnifiedCalendarScreen *screen = makeScreen();
        QTest::mouseClick(screen->header()->pickDateButton(), Qt::LeftButton);
        auto *picker = m_app->window()->findChild<DatePickerDialog *>();
        QVERIFY(picker);
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        // Wait until the cancelled dialog is gone. Otherwise the next search could return it
        // instead of the newly opened one.
        QTRY_VERIFY(!m_app->window()->findChild<DatePickerDialog *>());
        // Cancelling keeps the whole value, including 10:30, whereas accepting a date sets the
        // time to midnight.
        QCOMPARE(screen->state().selectedDate(), now);

        QTest::mouseClick(screen->header()->pickDateButton(), Qt::LeftButton);
        picker = m_app->window()->findChild<DatePickerDialog *>();
        QVERIFY(picker);
        picker->calendar()->setSelectedDate(QDate(2031, 7, 4));
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->state().selectedDate(), QDateTime(QDate(2031, 7, 4), QTime(0, 0)));
        QCOMPARE(screen->header()->title(), QStringLiteral("Jul 2031"));
    }

    void bestAvailabilityListsFixedRows()
    {
        UnifiedCalendarScreen *screen = makeScreen();
        EventModal *modal = screen->showEventModal(std::nullopt);
        QTest::mouseClick(modal->findAvailabilityButton(), Qt::LeftButton);
        auto *dialog = m_app->window()->findChild<BestAvailabilityDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Best Availability"));
        // The rows are static and fixed, not worked out from the events in the model.
        QCOMPARE(BestAvailabilityDialog::rows(),
                 (QStringList{QStringLiteral("10:00 AM - 11:00 AM"),
                              QStringLiteral("2:00 PM - 3:00 PM"),
                              QStringLiteral("4:00 PM - 5:00 PM")}));
        // Having the right list is not enough: each row must also appear as the exact text of some
        // label in the dialog.
        for (const QString &row : BestAvailabilityDialog::rows()) {
            bool found = false;
            for (QLabel *label : dialog->findChildren<QLabel *>())
                found = found || label->text() == row;
            QVERIFY2(found, qPrintable(row));
        }
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_app->window()->findChild<BestAvailabilityDialog *>());
        // Looking at the suggestions and closing the dialog creates no event, so the model still
        // holds the three demo events.
        QCOMPARE(screen->eventModel()->events().size(), 3);
    }
};

// Widgets need a QApplication, which this main creates, unlike the guiless one that suits tests of
// plain models.
QTEST_MAIN(UnifiedCalendarScreenTest)
#include "unified_calendar_screen_test.moc"
