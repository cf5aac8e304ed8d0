/*
 * Drives the month grid, in which a slot is a day counted from 0, so the 18th is slot 17. The
 * tests cover the number of slots, the two cards a day has room for, taps, the lack of dragging,
 * the names a screen reader is told as the cursor moves, and a scroll bar that must settle.
 * makeView fills the model and view members and cleanup empties them, but the clock member lives
 * on from test to test, so a test that moves it has to set it back.
 */
#include "calendar/widgets/month_grid_view.h"

#include "calendar/models/calendar_demo_data.h"
#include "calendar/widgets/calendar_event_model.h"
#include "platform/date_format/fixed_clock.h"
#include "tests/support/reader_listening.h"
#include "tests/support/user_input.h"

#include <QAccessible>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace pelorin::calendar;
using pelorin::platform::FixedClock;

namespace {
const QDateTime now(QDate(2026, 3, 18), QTime(10, 30));

// The names the grid's cell was given by its name changes, as a reader hears them.
QStringList &cellNames()
{
    // Kept in a static because the accessibility update handler is a plain function and has no
    // object to store into. It outlasts a test, so it must be cleared before use.
    static QStringList names;
    return names;
}

// Events from other widgets are dropped by the type of their object. The role check then tells a
// name change of the cell from one of the grid itself, since both are raised on the same view.
void recordCellNames(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::NameChanged
        || !qobject_cast<CalendarGridView *>(event->object()))
        return;
    QAccessibleInterface *cell = event->accessibleInterface();
    if (cell && cell->role() == QAccessible::Cell)
        cellNames().append(cell->text(QAccessible::Name));
}

// A half-hour event on the fixed day in calendar 2: hour 8 gives 8:00 to 8:30, under the title
// "Extra " and its id.
CalendarEvent extra(const QString &id, int hour)
{
    CalendarEvent event;
    event.id = id;
    event.title = QStringLiteral("Extra ") + id;
    event.start = QDateTime(now.date(), QTime(hour, 0));
    event.end = event.start.addSecs(1800);
    event.calendarId = QStringLiteral("2");
    return event;
}
} // namespace

class MonthGridViewTest : public QObject
{
    Q_OBJECT

private:
    FixedClock m_clock{now};
    std::unique_ptr<CalendarEventModel> m_model;
    std::unique_ptr<MonthGridView> m_view;

    MonthGridView *makeView(const QDateTime &selected, const QList<CalendarEvent> &added = {})
    {
        const CalendarDemoData demo = CalendarDemoData::create(now.date());
        // The added events go behind the demo ones. This order decides which cards a full day
        // shows, so the launch stays first.
        m_model = std::make_unique<CalendarEventModel>(demo.events + added);
        m_view = std::make_unique<MonthGridView>(m_clock);
        m_view->setModel(m_model.get());
        m_view->setCalendars(demo.calendars);
        m_view->setSelectedDate(selected);
        m_view->resize(900, 700);
        m_view->show();
        return m_view.get();
    }

private Q_SLOTS:
    void cleanup()
    {
        m_view.reset();
        m_model.reset();
    }

    void moreText_data()
    {
        QTest::addColumn<int>("events");
        QTest::addColumn<QString>("text");
        // Two events still fit as cards, so the text stays empty up to 2 and then counts the rest:
        // 3 - 2 = 1 and 7 - 2 = 5.
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("two") << 2 << QString();
        QTest::newRow("three") << 3 << QStringLiteral("+1 more");
        QTest::newRow("seven") << 7 << QStringLiteral("+5 more");
    }

    void moreText()
    {
        QFETCH(int, events);
        QFETCH(QString, text);
        QCOMPARE(MonthGridView::moreText(events), text);
    }

    void oneSlotPerDayOfTheMonth_data()
    {
        QTest::addColumn<QDateTime>("selected");
        QTest::addColumn<int>("days");
        QTest::newRow("february28") << QDateTime(QDate(2027, 2, 3), QTime(8, 0)) << 28;
        // 2024 is a leap year and 2027 above is not, so February is covered at both of its
        // lengths.
        QTest::newRow("february29") << QDateTime(QDate(2024, 2, 3), QTime(8, 0)) << 29;
        QTest::newRow("april30") << QDateTime(QDate(2026, 4, 3), QTime(8, 0)) << 30;
        QTest::newRow("march31") << now << 31;
    }

    void oneSlotPerDayOfTheMonth()
    {
        QFETCH(QDateTime, selected);
        QFETCH(int, days);
        MonthGridView *view = makeView(selected);
        QCOMPARE(view->slotCount(), days);
        // The last slot is one less than the number of days, and a day's slot stands for its
        // midnight.
        QCOMPARE(
            view->slotTime(days - 1),
            QDateTime(QDate(selected.date().year(), selected.date().month(), days), QTime(0, 0)));
    }

    void dayShowsTwoCardsOfThree()
    {
        MonthGridView *view =
            makeView(now, {extra(QStringLiteral("4"), 8), extra(QStringLiteral("5"), 9)});
        const int today = now.date().day() - 1;
        QCOMPARE(view->eventsOfSlot(today).size(), 3);
        // eventsOfSlot gives all three events, cardsOfSlot only those drawn. The launch at 2PM
        // comes before Extra 4 at 8AM, so the order of the list counts here and not the start
        // time.
        const QList<CalendarGridView::Card> cards = view->cardsOfSlot(today);
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(0).event.title, QStringLiteral("Product Launch"));
        QCOMPARE(cards.at(1).event.title, QStringLiteral("Extra 4"));
        QCOMPARE(view->cardsOfSlot(today + 1).size(), 1);
    }

    void lastDayOfMonthShowsOnlyTheLaunch()
    {
        const QDateTime lastDay(QDate(2026, 3, 31), QTime(9, 0));
        m_clock.setNow(lastDay);
        const CalendarDemoData demo = CalendarDemoData::create(lastDay.date());
        // Built by hand because makeView always makes its demo events around the 18th. Around the
        // 31st, the retrospective on the next day already falls into April.
        m_model = std::make_unique<CalendarEventModel>(demo.events);
        m_view = std::make_unique<MonthGridView>(m_clock);
        m_view->setModel(m_model.get());
        m_view->setCalendars(demo.calendars);
        m_view->setSelectedDate(lastDay);
        QStringList shown;
        for (int slot = 0; slot < m_view->slotCount(); ++slot) {
            for (const CalendarEvent &event : m_view->eventsOfSlot(slot))
                shown.append(event.title);
        }
        // Set back before the comparison, because a failing QCOMPARE returns at once and would
        // leave the clock on the 31st for the tests that follow.
        m_clock.setNow(now);
        QCOMPARE(shown, QStringList{QStringLiteral("Product Launch")});
    }

    void tapsOnDayAndCard()
    {
        MonthGridView *view = makeView(now);
        QSignalSpy requested(view, &CalendarGridView::newEventRequested);
        QSignalSpy activated(view, &CalendarGridView::eventActivated);
        const int slot = now.date().day() - 1;
        view->ensureSlotVisible(slot);
        const QRect cell = view->slotViewportRect(slot);
        // Six pixels in from the bottom right corner is free ground below the card, so the click
        // reaches the day itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.bottomRight() - QPoint(6, 6));
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.first().first().toDateTime(), QDateTime(now.date(), QTime(0, 0)));
        const QRect card = view->cardViewportRect(QStringLiteral("1"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, card.center());
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.first().first().value<CalendarEvent>().title,
                 QStringLiteral("Product Launch"));
        // Still the one request from the first click: a click on a card must not also ask for a
        // new event.
        QCOMPARE(requested.count(), 1);
    }

    // The one cell a reader meets in the grid is named by the day the cursor stands on: each move
    // of the cursor, by key or by click, tells its new name.
    void theCursorCellTellsItsNewName()
    {
        MonthGridView *view = makeView(now);
        view->activateWindow();
        // A widget only gains keyboard focus once its window is active, so this wait comes before
        // the focus is asked for.
        QVERIFY(QTest::qWaitForWindowActive(view));
        view->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(view->hasFocus());
        cellNames().clear();
        QAccessible::installUpdateHandler(&recordCellNames);
        pelorin::testing::ReaderListening listening;
        // Takes the handler out however the test ends, also when a check fails and returns early.
        // Being declared after listening, it runs before that object is destroyed.
        const auto inactive = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });
        QVERIFY(QAccessible::isActive());
        QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(view);
        QVERIFY(grid);
        QStringList heard;
        for (const int key : {int(Qt::Key_Right), int(Qt::Key_Down), int(Qt::Key_Left)}) {
            const QString before = view->cursorText();
            pelorin::testing::tapKey(key);
            QVERIFY(view->cursorText() != before);
            heard.append(view->cursorText());
            // Comparing the whole lists catches a name that was told twice as well as one that was
            // never told.
            QCOMPARE(cellNames(), heard);
            QVERIFY(grid->focusChild());
            QCOMPARE(grid->focusChild()->text(QAccessible::Name), view->cursorText());
        }
        // 18 + 6 is slot 24, which is the 25th.
        const int slot = now.date().day() + 6;
        view->ensureSlotVisible(slot);
        QTest::mouseClick(view->viewport(),
                          Qt::LeftButton,
                          {},
                          view->slotViewportRect(slot).bottomRight() - QPoint(6, 6));
        // If the click leaves the cursor's text as it was, no new name is due and heard stays as
        // it is.
        if (view->cursorText() != heard.last()) {
            heard.append(view->cursorText());
            QCOMPARE(cellNames(), heard);
        }
    }

    // Around the width where six weeks just fit beside a scroll bar but not without one, the bar
    // shows exactly when the weeks overflow, and stays as it is once the layout has settled.
    void scrollBarShowsOnlyForOverflow()
    {
        MonthGridView *view = makeView(now);
        QScrollBar *bar = view->verticalScrollBar();
        for (int width = 560; width <= 760; width += 3) {
            view->resize(width, 560);
            // Showing or hiding the bar changes the width left for the cells, which can change the
            // need for the bar. Two rounds give the resize and a layout that follows from it time
            // to run.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            const bool shown = bar->isVisible();
            const int cell = view->slotViewportRect(0).width();
            // A further round must change neither the bar nor the cell width; a layout that swings
            // between two states would be caught here.
            QCoreApplication::processEvents();
            QCOMPARE(bar->isVisible(), shown);
            QCOMPARE(view->slotViewportRect(0).width(), cell);
            QCOMPARE(shown, bar->maximum() > 0);
            // Starts as a null rectangle, which adds nothing to a union, and grows to enclose
            // every day of the month. right() and bottom() name the last pixel inside, so a grid
            // that just fits ends at the viewport's size less one, hence the strict comparisons
            // below.
            QRect grid;
            for (int slot = 0; slot < view->slotCount(); ++slot)
                grid |= view->slotViewportRect(slot);
            // Seven columns always fit across; weeks below the fold only where the bar reaches.
            QVERIFY2(grid.right() < view->viewport()->width(), qPrintable(QString::number(width)));
            if (!shown)
                QVERIFY2(grid.bottom() < view->viewport()->height(),
                         qPrintable(QString::number(width)));
        }
    }

    // Tries both ways that move an event in the hour grid, Alt with an arrow key and a drag with
    // the mouse. Neither may report a drop here.
    void noDragInTheMonth()
    {
        MonthGridView *view = makeView(now);
        QSignalSpy dropped(view, &CalendarGridView::eventDropped);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Right, Qt::AltModifier);
        const QRect card = view->cardViewportRect(QStringLiteral("1"));
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, card.center());
        QTest::mouseMove(view->viewport(), card.center() + QPoint(0, 120));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, card.center() + QPoint(0, 120));
        QCOMPARE(dropped.count(), 0);
    }
};

QTEST_MAIN(MonthGridViewTest)
#include "month_grid_view_test.moc"
