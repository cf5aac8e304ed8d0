/*
 * Drives the hour grid in its day and week modes over the demo events, with the clock held at one
 * Wednesday morning. makeView builds a model and a view for the test, which then sends mouse or
 * key input and watches the grid's signals, or asks for slots, card rectangles and the scroll
 * position; cleanup takes both down again. Slots count hours: the hour itself in the day mode, and
 * 24 per day from Monday on in the week mode.
 */
#include "calendar/widgets/hour_grid_view.h"

#include "calendar/models/calendar_demo_data.h"
#include "calendar/widgets/calendar_event_model.h"
#include "calendar/widgets/event_card_painter.h"
#include "platform/date_format/fixed_clock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace pelorin::calendar;
using pelorin::platform::FixedClock;

namespace {
const QDateTime now(QDate(2026, 3, 18), QTime(10, 30)); // a Wednesday

// sendEvent delivers before it returns, so the spies can be checked straight afterwards. A move
// has no button of its own and only reports those held down, which is why the button and the
// buttons are given separately.
void sendMouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type,
                      QPointF(pos),
                      QPointF(target->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void click(QWidget *target, QPoint pos)
{
    sendMouse(target, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

// Day 0 is Monday, so Wednesday at 14:00 is 2 * 24 + 14 = 62.
int weekSlot(int day, int hour)
{
    return day * 24 + hour;
}
} // namespace

class HourGridViewTest : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the clock outlives the view that was built with
    // it, and the model outlives the view as well.
    FixedClock m_clock{now};
    std::unique_ptr<CalendarEventModel> m_model;
    std::unique_ptr<HourGridView> m_view;

    // The fixture keeps ownership of the model and the view. The returned pointer is only borrowed
    // and is dead after cleanup.
    HourGridView *makeView(HourGridView::Mode mode)
    {
        const CalendarDemoData demo = CalendarDemoData::create(now.date());
        m_model = std::make_unique<CalendarEventModel>(demo.events);
        m_view = std::make_unique<HourGridView>(mode, m_clock);
        m_view->setModel(m_model.get());
        m_view->setCalendars(demo.calendars);
        // The full time is passed, not just the date, because its hour decides where the cursor
        // starts; the keyboard test counts its steps from there.
        m_view->setSelectedDate(now);
        m_view->resize(900, 600);
        m_view->show();
        return m_view.get();
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row. The view goes first because
    // it still refers to the model.
    void cleanup()
    {
        m_view.reset();
        m_model.reset();
    }

    void eventIsDrawnAtItsStartHourOnly_data()
    {
        QTest::addColumn<HourGridView::Mode>("mode");
        QTest::addColumn<int>("startSlot");
        QTest::newRow("day") << HourGridView::Mode::Day << 14;
        QTest::newRow("week") << HourGridView::Mode::Week << weekSlot(2, 14);
    }

    void eventIsDrawnAtItsStartHourOnly()
    {
        QFETCH(HourGridView::Mode, mode);
        QFETCH(int, startSlot);
        HourGridView *view = makeView(mode);
        QCOMPARE(view->eventsOfSlot(startSlot).size(), 1);
        QCOMPARE(view->eventsOfSlot(startSlot).first().title, QStringLiteral("Product Launch"));
        // The launch runs from 14:00 to 16:00, so it covers the 15:00 slot too, yet that slot must
        // list nothing: an event belongs to its start hour alone.
        QVERIFY(view->eventsOfSlot(startSlot + 1).isEmpty());
        QCOMPARE(view->slotTime(startSlot), QDateTime(now.date(), QTime(14, 0)));
    }

    void tapOnEmptyCellAsksForANewEvent()
    {
        HourGridView *view = makeView(HourGridView::Mode::Week);
        QSignalSpy requested(view, &CalendarGridView::newEventRequested);
        const int slot = weekSlot(2, 9);
        // Slot rectangles are in viewport coordinates and move with scrolling, so the slot is
        // brought into view before its centre is taken.
        view->ensureSlotVisible(slot);
        click(view->viewport(), view->slotViewportRect(slot).center());
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.first().first().toDateTime(), QDateTime(now.date(), QTime(9, 0)));
    }

    void tapOnChipEditsTheEvent()
    {
        HourGridView *view = makeView(HourGridView::Mode::Day);
        QSignalSpy activated(view, &CalendarGridView::eventActivated);
        QSignalSpy requested(view, &CalendarGridView::newEventRequested);
        view->ensureSlotVisible(14);
        const QRect card = view->cardViewportRect(QStringLiteral("1"));
        QVERIFY(!card.isEmpty());
        click(view->viewport(), card.center());
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.first().first().value<CalendarEvent>().id, QStringLiteral("1"));
        // The card lies on top of a cell, so the same click must not also ask for a new event
        // there.
        QCOMPARE(requested.count(), 0);
    }

    void dragOntoAnotherHourDropsAtThatSlot()
    {
        HourGridView *view = makeView(HourGridView::Mode::Week);
        QSignalSpy dropped(view, &CalendarGridView::eventDropped);
        QSignalSpy activated(view, &CalendarGridView::eventActivated);
        // Week rows are 50 pixels high, so this puts 8AM at the top. The card at 2PM is then 300
        // pixels further down and the target at 9AM only 50, which keeps both in reach of the
        // mouse.
        view->verticalScrollBar()->setValue(8 * 50);
        const QRect card = view->cardViewportRect(QStringLiteral("1"));
        QVERIFY(!card.isEmpty());
        const QPoint target = view->slotViewportRect(weekSlot(3, 9)).center();
        QWidget *viewport = view->viewport();
        sendMouse(viewport, QEvent::MouseButtonPress, card.center(), Qt::LeftButton);
        // The first move covers 20 pixels, more than Qt's default drag start distance of 10, and
        // the second goes on to the target.
        sendMouse(viewport, QEvent::MouseMove, card.center() + QPoint(20, 0), Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseMove, target, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseButtonRelease, target, Qt::NoButton);
        QCOMPARE(activated.count(), 0);
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped.first().at(0).toString(), QStringLiteral("1"));
        // The drop carries the time of the slot under the mouse: slot 3 * 24 + 9 = 81 is Thursday
        // at 9:00. No activation may come with it, as the release ends a drag and not a click.
        QCOMPARE(dropped.first().at(1).toDateTime(), QDateTime(now.date().addDays(1), QTime(9, 0)));
    }

    void altArrowMovesTheSlotsEventByKeyboard()
    {
        HourGridView *view = makeView(HourGridView::Mode::Week);
        QSignalSpy dropped(view, &CalendarGridView::eventDropped);
        view->setFocus();
        // The cursor starts at the selected hour (Wednesday 10AM); walk to 2PM.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentSlot(), weekSlot(2, 14));
        QTest::keyClick(view, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped.first().at(1).toDateTime(),
                 QDateTime(now.date().addDays(1), QTime(14, 0)));
        // The cursor goes along with the event. One day to the right is 24 slots on, from 62 to
        // 86.
        QCOMPARE(view->currentSlot(), weekSlot(3, 14));
    }

    // The drag text takes two lines with spaces around the dash, while the card text stays on one
    // line without them. Midnight and noon are the corner cases of the 12-hour clock, as hours 0
    // and 12 both read 12. Day headings pad the number to two digits.
    void texts()
    {
        const CalendarDemoData demo = CalendarDemoData::create(now.date());
        QCOMPARE(EventCardPainter::dragFeedbackText(demo.events.first()),
                 QStringLiteral("Product Launch\n2PM - 4PM"));
        QCOMPARE(EventCardPainter::cardText(demo.events.first()),
                 QStringLiteral("Product Launch (2PM-4PM)"));
        QCOMPARE(EventCardPainter::hourText(QDateTime(now.date(), QTime(0, 0))),
                 QStringLiteral("12AM"));
        QCOMPARE(EventCardPainter::hourText(QDateTime(now.date(), QTime(12, 0))),
                 QStringLiteral("12PM"));
        QCOMPARE(HourGridView::dayHeading(QDate(2026, 3, 2)), QStringLiteral("Mon\n02"));
    }

    void opensOnTheWorkingDayOrItsFirstEvent_data()
    {
        QTest::addColumn<HourGridView::Mode>("mode");
        QTest::addColumn<bool>("withEvents");
        QTest::newRow("day, empty") << HourGridView::Mode::Day << false;
        QTest::newRow("day, events") << HourGridView::Mode::Day << true;
        QTest::newRow("week, events") << HourGridView::Mode::Week << true;
    }

    void opensOnTheWorkingDayOrItsFirstEvent()
    {
        QFETCH(HourGridView::Mode, mode);
        QFETCH(bool, withEvents);
        HourGridView *view = makeView(mode);
        int expected = HourGridView::workdayStartHour;
        if (withEvents) {
            // The demo day has an event; the first one of the days shown opens the view.
            const CalendarDemoData demo = CalendarDemoData::create(now.date());
            // One past the last hour, so an event that is shown must lower it, and the check after
            // the loop proves that one was found. In the day mode only the launch counts, which
            // gives 14; in the week mode the retrospective at 10 brings it down further.
            expected = 24;
            for (const CalendarEvent &event : demo.events) {
                // weekNumber follows ISO weeks, which begin on Monday like the columns of the
                // grid.
                const bool shown = mode == HourGridView::Mode::Day
                                       ? event.start.date() == now.date()
                                       : event.start.date().weekNumber() == now.date().weekNumber();
                if (shown)
                    expected = std::min(expected, event.start.time().hour());
            }
            QVERIFY(expected < 24);
        } else {
            // The view gets the empty model before the assignment to m_model frees the old one, so
            // it is not left pointing at a destroyed model.
            auto empty = std::make_unique<CalendarEventModel>(QList<CalendarEvent>());
            view->setModel(empty.get());
            m_model = std::move(empty);
        }
        QCOMPARE(view->openingHour(), expected);
        // Back to the top first, so the position checked below comes from scrollToOpeningHour and
        // not from the way the view opened.
        view->verticalScrollBar()->setValue(0);
        view->scrollToOpeningHour();
        // Pixels per hour differ by mode. In the day mode with events this gives 14 * 60 = 840,
        // unless the scroll bar ends sooner and its maximum is the furthest the view can go.
        const int row = mode == HourGridView::Mode::Day ? 60 : 50;
        QCOMPARE(view->verticalScrollBar()->value(),
                 std::min(expected * row, view->verticalScrollBar()->maximum()));
        // Without this, a view that was never laid out would pass with 0 on both sides of the
        // comparison above.
        QVERIFY(view->verticalScrollBar()->value() > 0);
    }
};

QTEST_MAIN(HourGridViewTest)
#include "hour_grid_view_test.moc"
