/*
 * Checks the date arithmetic of CalendarPeriod: the bounds of a period, its header text, its grid
 * of cells and the step to the neighbouring period. The larger tests are table-driven: Qt Test
 * runs the slot ending in _data first, then calls the slot of the same name once per row, which
 * fetches its columns by name. The local time zone set at the start applies to the whole process,
 * so it has to be in place before a row builds a QDateTime.
 */
#include "board/models/calendar_period.h"

#include <QTest>

#include <cstdlib>
#include <ctime>

using namespace pelorin;
using board::CalendarPeriod;
using board::CalendarViewMode;

namespace {

// Local time. The default of noon keeps plain rows away from midnight and from the hour that a
// clock change skips or repeats.
QDateTime at(int y, int m, int d, int h = 12, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

} // namespace

class CalendarPeriodTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A zone with daylight-saving changes (29 March and 25 October 2026).
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library read the new TZ value. Qt Test runs initTestCase before the data
        // slots, so their local times already use this zone.
        tzset();
    }

    void periods_data()
    {
        QTest::addColumn<QDateTime>("focus");
        // The mode travels as int and is cast back in the test. The type streamed into a row must
        // match its column, hence the int(...) around each enum value.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("header");
        QTest::newRow("day") << at(2026, 12, 13) << int(CalendarViewMode::Day)
                             << QDate(2026, 12, 13) << QDate(2026, 12, 13)
                             << "Sunday, December 13, 2026";
        // Weeks run from Sunday to Saturday. This row and the next take the two edge days of one
        // week, and both must give 13 to 19 December.
        QTest::newRow("weekOfSunday")
            << at(2026, 12, 13) << int(CalendarViewMode::Week) << QDate(2026, 12, 13)
            << QDate(2026, 12, 19) << "Dec 13 - Dec 19";
        QTest::newRow("weekOfSaturday")
            << at(2026, 12, 19) << int(CalendarViewMode::Week) << QDate(2026, 12, 13)
            << QDate(2026, 12, 19) << "Dec 13 - Dec 19";
        // 30 December is a Wednesday, so the week starts on Sunday the 27th and ends in the next
        // year. The week header carries no year.
        QTest::newRow("weekAcrossYearEnd")
            << at(2026, 12, 30) << int(CalendarViewMode::Week) << QDate(2026, 12, 27)
            << QDate(2027, 1, 2) << "Dec 27 - Jan 2";
        QTest::newRow("month") << at(2026, 12, 13) << int(CalendarViewMode::Month)
                               << QDate(2026, 12, 1) << QDate(2026, 12, 31) << "December 2026";
        // May lies in the second group of three months, so the period is April to June whatever
        // the day of the focus.
        QTest::newRow("quarterOfMay") << at(2026, 5, 20) << int(CalendarViewMode::Quarter)
                                      << QDate(2026, 4, 1) << QDate(2026, 6, 30) << "Q2 2026";
        QTest::newRow("quarterFour") << at(2026, 12, 13) << int(CalendarViewMode::Quarter)
                                     << QDate(2026, 10, 1) << QDate(2026, 12, 31) << "Q4 2026";
    }
    void periods()
    {
        QFETCH(QDateTime, focus);
        QFETCH(int, mode);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, header);
        QCOMPARE(CalendarPeriod::periodStart(focus, CalendarViewMode(mode)), start);
        QCOMPARE(CalendarPeriod::periodEnd(focus, CalendarViewMode(mode)), end);
        QCOMPARE(CalendarPeriod::headerLabel(focus, CalendarViewMode(mode)), header);
    }

    void cells_data()
    {
        QTest::addColumn<QDateTime>("focus");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("leadingEmpty");
        QTest::addColumn<int>("trailingEmpty");
        // February 2026 starts on a Sunday and has 28 days.
        QTest::newRow("februaryFromSunday")
            << at(2026, 2, 10) << int(CalendarViewMode::Month) << 28 << 0 << 0;
        // August 2026 starts on a Saturday and has 31 days.
        QTest::newRow("monthFromSaturday")
            << at(2026, 8, 3) << int(CalendarViewMode::Month) << 42 << 6 << 5;
        // October to December 2026: 92 days from a Thursday.
        QTest::newRow("quarterAcrossSummerTimeEnd")
            << at(2026, 11, 2) << int(CalendarViewMode::Quarter) << 98 << 4 << 2;
        // 31 March is a Tuesday, and its week begins on Sunday 29 March, the day that has only 23
        // hours. It must still give seven cells.
        QTest::newRow("weekAcrossSummerTimeStart")
            << at(2026, 3, 31) << int(CalendarViewMode::Week) << 7 << 0 << 0;
        // A single day is not padded to a full week: one cell, although the 29th is a Sunday and
        // six more days would follow in a week row.
        QTest::newRow("day") << at(2026, 3, 29) << int(CalendarViewMode::Day) << 1 << 0 << 0;
    }
    void cells()
    {
        QFETCH(QDateTime, focus);
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(int, leadingEmpty);
        QFETCH(int, trailingEmpty);
        const QList<QDate> cells = CalendarPeriod::cells(focus, CalendarViewMode(mode));
        QCOMPARE(cells.size(), count);
        // Empty cells are invalid dates. The size check in both loops stops them if a list holds
        // no valid date at all.
        int leading = 0;
        while (leading < cells.size() && !cells.at(leading).isValid())
            ++leading;
        int trailing = 0;
        while (trailing < cells.size() && !cells.at(cells.size() - 1 - trailing).isValid())
            ++trailing;
        QCOMPARE(leading, leadingEmpty);
        QCOMPARE(trailing, trailingEmpty);
        // Every day of the period exactly once, in order.
        QDate expected = CalendarPeriod::periodStart(focus, CalendarViewMode(mode));
        for (const QDate &cell : cells) {
            // Skipping here cannot hide a gap between days, because the counts are already fixed.
            // For August, 42 cells less 6 leading and 5 trailing leave exactly 31 places for 31
            // days.
            if (!cell.isValid())
                continue;
            QCOMPARE(cell, expected);
            expected = expected.addDays(1);
        }
        // After the loop expected is one day past the last valid cell, so stepping back must give
        // the period's end. This catches a list that stops early or has no days.
        QCOMPARE(expected.addDays(-1), CalendarPeriod::periodEnd(focus, CalendarViewMode(mode)));
    }

    void navigation_data()
    {
        QTest::addColumn<QDateTime>("focus");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDateTime>("previous");
        QTest::addColumn<QDateTime>("next");
        // Day steps keep the clock time. From 15:30 on 28 March to 15:30 on the 29th only 23 hours
        // pass, so taking off 24 hours would give 14:30.
        QTest::newRow("dayAcrossSummerTimeStart")
            << at(2026, 3, 29, 15, 30) << int(CalendarViewMode::Day) << at(2026, 3, 28, 15, 30)
            << at(2026, 3, 30, 15, 30);
        QTest::newRow("weekAcrossSummerTimeEnd")
            << at(2026, 10, 22, 9) << int(CalendarViewMode::Week) << at(2026, 10, 15, 9)
            << at(2026, 10, 29, 9);
        // Month steps drop the day and time and land on the first at midnight, so a focus on the
        // 31st could not spill over a shorter month.
        QTest::newRow("monthFromJanuary") << at(2026, 1, 20) << int(CalendarViewMode::Month)
                                          << at(2025, 12, 1, 0) << at(2026, 2, 1, 0);
        // A quarter step moves three months and then takes the first of that month, not the first
        // of the quarter: November gives August and February.
        QTest::newRow("quarterFromNovember") << at(2026, 11, 20) << int(CalendarViewMode::Quarter)
                                             << at(2026, 8, 1, 0) << at(2027, 2, 1, 0);
    }
    void navigation()
    {
        QFETCH(QDateTime, focus);
        QFETCH(int, mode);
        QFETCH(QDateTime, previous);
        QFETCH(QDateTime, next);
        QCOMPARE(CalendarPeriod::previous(focus, CalendarViewMode(mode)), previous);
        QCOMPARE(CalendarPeriod::next(focus, CalendarViewMode(mode)), next);
    }

    void weekdaysFromSunday()
    {
        QCOMPARE(CalendarPeriod::weekdayNames(),
                 QList<QString>({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    }
};

QTEST_GUILESS_MAIN(CalendarPeriodTest)
#include "calendar_period_test.moc"
