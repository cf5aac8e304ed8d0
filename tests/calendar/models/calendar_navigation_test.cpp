/*
 * Checks the date arithmetic behind the calendar's month, week and day views. One group steps
 * forwards or backwards by a view's unit, another works out the size of the month grid, and a
 * third turns a clicked cell into a date and time. The last compares two times by day and by hour.
 * The functions take their dates as arguments and are static, so no setup or order of calls is
 * needed.
 */
#include "calendar/models/calendar_navigation.h"

#include <QTest>

using pelorin::calendar::CalendarNavigation;
using pelorin::calendar::CalendarView;

namespace {
// Builds a local date and time; the hour and minute default to midnight, which is what month steps
// and month cells are expected to return.
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}
} // namespace

class CalendarNavigationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void monthStep_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QDateTime>("expected");
        // A month step keeps the day number where the target month has it and otherwise takes that
        // month's last day. Here 31 January becomes 28 February, and the time 10:15 is dropped.
        QTest::newRow("jan31NextClampsToFeb28")
            << at(2026, 1, 31, 10, 15) << true << at(2026, 2, 28);
        QTest::newRow("jan31NextClampsToFeb29InLeapYear")
            << at(2024, 1, 31) << true << at(2024, 2, 29);
        QTest::newRow("mar31PreviousClampsToFeb28")
            << at(2026, 3, 31, 8) << false << at(2026, 2, 28);
        QTest::newRow("mar31PreviousClampsToFeb29InLeapYear")
            << at(2028, 3, 31) << false << at(2028, 2, 29);
        QTest::newRow("may31NextClampsTo30DayJune") << at(2026, 5, 31) << true << at(2026, 6, 30);
        // The day number is kept, not the position at the end of the month: 30 April goes to 30
        // May, not to the 31st.
        QTest::newRow("apr30NextKeeps30In31DayMay") << at(2026, 4, 30) << true << at(2026, 5, 30);
        QTest::newRow("feb28NextKeeps28") << at(2026, 2, 28) << true << at(2026, 3, 28);
        QTest::newRow("feb29NextKeeps29") << at(2024, 2, 29, 23, 59) << true << at(2024, 3, 29);
        QTest::newRow("midMonthGoesToMidnight")
            << at(2026, 6, 15, 17, 45) << false << at(2026, 5, 15);
        // Stepping past December has to raise the year as well as wrap the month.
        QTest::newRow("decemberNextToJanuaryOfNextYear")
            << at(2026, 12, 10, 9) << true << at(2027, 1, 10);
        QTest::newRow("dec31NextToJan31") << at(2026, 12, 31) << true << at(2027, 1, 31);
        QTest::newRow("januaryPreviousToDecemberOfLastYear")
            << at(2026, 1, 5) << false << at(2025, 12, 5);
    }

    void monthStep()
    {
        QFETCH(QDateTime, from);
        QFETCH(bool, forward);
        QFETCH(QDateTime, expected);
        const QDateTime result = forward ? CalendarNavigation::next(from, CalendarView::Month)
                                         : CalendarNavigation::previous(from, CalendarView::Month);
        QCOMPARE(result, expected);
    }

    void weekAndDayStep_data()
    {
        QTest::addColumn<CalendarView>("view");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QDateTime>("expected");
        // Unlike month steps, week and day steps keep the time of day.
        QTest::newRow("weekNextKeepsWeekdayAndTime")
            << CalendarView::Week << at(2026, 3, 18, 10, 30) << true << at(2026, 3, 25, 10, 30);
        // In zones that follow European summer time, the clocks change on 29 March 2026, within
        // this week. The hour must still read 7, so the step goes by calendar days and not by 168
        // hours.
        QTest::newRow("weekNextIntoNextMonth")
            << CalendarView::Week << at(2026, 3, 28, 7) << true << at(2026, 4, 4, 7);
        QTest::newRow("weekPreviousIntoLastYear")
            << CalendarView::Week << at(2026, 1, 3, 12) << false << at(2025, 12, 27, 12);
        QTest::newRow("dayNextOverMonthEnd")
            << CalendarView::Day << at(2026, 4, 30, 16, 5) << true << at(2026, 5, 1, 16, 5);
        // 2024 has a 29 February, so one day after the 28th is still in February.
        QTest::newRow("dayNextOverLeapDay")
            << CalendarView::Day << at(2024, 2, 28, 8) << true << at(2024, 2, 29, 8);
        QTest::newRow("dayPreviousIntoLastYear")
            << CalendarView::Day << at(2027, 1, 1, 0, 30) << false << at(2026, 12, 31, 0, 30);
    }

    void weekAndDayStep()
    {
        QFETCH(CalendarView, view);
        QFETCH(QDateTime, from);
        QFETCH(bool, forward);
        QFETCH(QDateTime, expected);
        const QDateTime result = forward ? CalendarNavigation::next(from, view)
                                         : CalendarNavigation::previous(from, view);
        QCOMPARE(result, expected);
    }

    void monthGrid_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<int>("cells");
        // Weeks start on Monday. This February begins on one and has 28 days, so it needs no
        // blanks and fills four rows exactly.
        QTest::newRow("28DayFebruaryBeginningOnMonday") << QDate(2027, 2, 14) << 0 << 28;
        // 1 February 2024 is a Thursday, so Monday to Wednesday stay blank: 3 blanks and 29 days
        // make 32 cells.
        QTest::newRow("29DayFebruaryBeginningOnThursday") << QDate(2024, 2, 1) << 3 << 32;
        QTest::newRow("30DayMonthBeginningOnMonday") << QDate(2026, 6, 30) << 0 << 30;
        QTest::newRow("30DayMonthBeginningOnWednesday") << QDate(2026, 4, 9) << 2 << 32;
        // The most blanks a month can have: 1 March 2026 is a Sunday, so 6 blanks and 31 days make
        // 37 cells. The count is not rounded up to whole weeks.
        QTest::newRow("31DayMonthBeginningOnSunday") << QDate(2026, 3, 18) << 6 << 37;
    }

    void monthGrid()
    {
        QFETCH(QDate, date);
        QFETCH(int, blanks);
        QFETCH(int, cells);
        QCOMPARE(CalendarNavigation::monthLeadingBlanks(date), blanks);
        // The date may be any day of the month; the rows use the 1st, the 30th and days between.
        QCOMPARE(CalendarNavigation::monthCellCount(date), cells);
    }

    void weekSlots_data()
    {
        QTest::addColumn<QDateTime>("selected");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("hour");
        QTest::addColumn<QDateTime>("expected");
        // Day 0 is Monday, so 2 is Wednesday. The slot takes its time from the hour argument, and
        // the selected 15:20 is ignored.
        QTest::newRow("wednesdayOfSameWeek")
            << at(2026, 3, 18, 15, 20) << 2 << 9 << at(2026, 3, 18, 9);
        // Sunday is the last day of its week. Day 0 therefore goes back six days, from the 22nd to
        // the 16th, and not forward to the 23rd.
        QTest::newRow("mondayFromSunday") << at(2026, 3, 22, 23) << 0 << 0 << at(2026, 3, 16);
        // This week runs from 23 February to 1 March, so day 6 is the selected Sunday itself.
        QTest::newRow("weekSpanningTwoMonths")
            << at(2026, 3, 1, 10) << 6 << 23 << at(2026, 3, 1, 23);
        // 1 January 2027 is a Friday, and its week began on Monday 28 December 2026.
        QTest::newRow("weekSpanningTwoYears") << at(2027, 1, 1) << 0 << 8 << at(2026, 12, 28, 8);
    }

    void weekSlots()
    {
        QFETCH(QDateTime, selected);
        QFETCH(int, day);
        QFETCH(int, hour);
        QFETCH(QDateTime, expected);
        QCOMPARE(CalendarNavigation::weekSlot(selected, day, hour), expected);
    }

    void dayAndMonthSlots()
    {
        QCOMPARE(CalendarNavigation::daySlot(at(2026, 3, 18, 15, 20), 9), at(2026, 3, 18, 9));
        // monthSlot() takes the day of the month counted from 1 and gives midnight, while
        // daySlot() takes an hour and keeps the day.
        QCOMPARE(CalendarNavigation::monthSlot(at(2026, 3, 18, 15, 20), 31), at(2026, 3, 31));
    }

    void sameHour_data()
    {
        QTest::addColumn<QDateTime>("a");
        QTest::addColumn<QDateTime>("b");
        QTest::addColumn<bool>("sameDay");
        QTest::addColumn<bool>("sameHour");
        // Minutes are ignored: 14:30 and 14:00 fall in the same hour.
        QTest::newRow("sameHourDifferentMinutes")
            << at(2026, 3, 18, 14, 30) << at(2026, 3, 18, 14) << true << true;
        QTest::newRow("sameDayOtherHour")
            << at(2026, 3, 18, 15) << at(2026, 3, 18, 14) << true << false;
        // The same hour on another day does not match, so the hour check includes the date.
        QTest::newRow("sameHourOtherDay")
            << at(2026, 3, 19, 14) << at(2026, 3, 18, 14) << false << false;
        // Day and month agree here but the year does not, which catches a comparison that leaves
        // the year out.
        QTest::newRow("sameDayOtherYear")
            << at(2025, 3, 18, 14) << at(2026, 3, 18, 14) << false << false;
    }

    void sameHour()
    {
        QFETCH(QDateTime, a);
        QFETCH(QDateTime, b);
        QFETCH(bool, sameDay);
        QFETCH(bool, sameHour);
        QCOMPARE(CalendarNavigation::isSameDay(a, b), sameDay);
        QCOMPARE(CalendarNavigation::isSameHour(a, b), sameHour);
    }
};

QTEST_GUILESS_MAIN(CalendarNavigationTest)
#include "calendar_navigation_test.moc"
