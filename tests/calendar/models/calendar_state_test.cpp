/*
 * Checks how CalendarState moves the selected date and holds the view and calendar filter, with no
 * widget involved. Each test builds its own state from one fixed time, so the tests share only
 * that constant and can run in any order. The current time is passed in by the caller, which keeps
 * the results independent of the system clock.
 */
#include "calendar/models/calendar_state.h"

#include <QTest>

using pelorin::calendar::CalendarState;
using pelorin::calendar::CalendarView;

namespace {
const QDateTime now(QDate(2026, 1, 31), QTime(10, 30));
}

class CalendarStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsAtNowInMonthViewShowingEveryCalendar()
    {
        const CalendarState state(now);
        QCOMPARE(state.selectedDate(), now);
        QCOMPARE(state.currentView(), CalendarView::Month);
        QCOMPARE(state.selectedCalendar(), QStringLiteral("unified"));
    }

    void switchingViewsKeepsDateAndFilter()
    {
        CalendarState state(now);
        QVERIFY(state.setSelectedCalendar(QStringLiteral("2")));
        state.setCurrentView(CalendarView::Day);
        state.setCurrentView(CalendarView::Week);
        QCOMPARE(state.selectedDate(), now);
        QCOMPARE(state.selectedCalendar(), QStringLiteral("2"));
    }

    void stepsFollowTheCurrentView()
    {
        CalendarState state(now);
        // February 2026 has no 31st, so the month step clamps to the 28th and also drops 10:30 to
        // midnight. Seven days on is March 7, and one day back is March 6.
        state.goToNext();
        QCOMPARE(state.selectedDate(), QDateTime(QDate(2026, 2, 28), QTime(0, 0)));
        state.setCurrentView(CalendarView::Week);
        state.goToNext();
        QCOMPARE(state.selectedDate(), QDateTime(QDate(2026, 3, 7), QTime(0, 0)));
        state.setCurrentView(CalendarView::Day);
        state.goToPrevious();
        QCOMPARE(state.selectedDate(), QDateTime(QDate(2026, 3, 6), QTime(0, 0)));
    }

    void todayReturnsToNowWithItsTime()
    {
        CalendarState state(now);
        state.setCurrentView(CalendarView::Week);
        state.goToNext();
        // Ninety seconds past the starting time, so a state that merely went back to its initial
        // date would fail here.
        const QDateTime later = now.addSecs(90);
        state.goToToday(later);
        QCOMPARE(state.selectedDate(), later);
    }

    void pickedDateIsTakenAtMidnight()
    {
        CalendarState state(now);
        state.pickDate(QDate(2030, 7, 4));
        QCOMPARE(state.selectedDate(), QDateTime(QDate(2030, 7, 4), QTime(0, 0)));
    }

    void emptyFilterChoiceIsIgnored()
    {
        CalendarState state(now);
        QVERIFY(state.setSelectedCalendar(QStringLiteral("1")));
        // A refused choice is reported as false and leaves the earlier filter in place.
        QVERIFY(!state.setSelectedCalendar(QString()));
        QCOMPARE(state.selectedCalendar(), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(CalendarStateTest)
#include "calendar_state_test.moc"
