/*
 * Checks the arithmetic of the timeline: the range of dates shown for a set of tasks, the number
 * of cells, their labels, the place of a bar and the scroll targets. The range comes first in most
 * uses, because cell counts, offsets and labels are all measured from its start. Day and week
 * values count calendar days, month and quarter values count calendar months, so the length of a
 * day in hours plays no part.
 */
#include "board/models/timeline_math.h"

#include <QTest>

#include <ctime>

using namespace pelorin;
using board::Task;
using board::TimelineMath;
using board::TimelineMode;

namespace {

// Midnight by default, since range starts and cell edges fall there.
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// The date is written as local time without an offset, so fromJson reads the same local time back.
// Without a date the key is left out.
Task due(const QString &id, std::optional<QDateTime> date)
{
    QJsonObject json{{"id", id}, {"title", id}, {"status", "s"}};
    if (date)
        json.insert("due_date", date->toString(Qt::ISODate));
    return Task::fromJson(json);
}

} // namespace

class TimelineMathTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        // Without this call the C library could go on using the zone it had read earlier.
        tzset();
    }

    void modeStarts_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDateTime>("expected");
        // Wednesday 8 January 2025, 17:45.
        QTest::newRow("day") << int(TimelineMode::Day) << at(2025, 1, 8);
        // Weeks on the timeline start on Monday, so Wednesday the 8th goes back to the 6th.
        QTest::newRow("weekMonday") << int(TimelineMode::Week) << at(2025, 1, 6);
        QTest::newRow("month") << int(TimelineMode::Month) << at(2025, 1, 1);
        QTest::newRow("quarter") << int(TimelineMode::Quarter) << at(2025, 1, 1);
    }
    void modeStarts()
    {
        QFETCH(int, mode);
        QFETCH(QDateTime, expected);
        QCOMPARE(TimelineMath::adjustToModeStart(at(2025, 1, 8, 17, 45), TimelineMode(mode)),
                 expected);
        // August belongs to the quarter that starts in July. The January rows alone could not tell
        // a quarter's start from a month's or a year's.
        QCOMPARE(TimelineMath::adjustToModeStart(at(2025, 8, 20), TimelineMode::Quarter),
                 at(2025, 7, 1));
    }

    void rangesAndLabels_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("firstLabel");
        QTest::addColumn<double>("lastBarOffset");
        // Tasks due 10 and 20 January 2025.
        QTest::newRow("day") << int(TimelineMode::Day) << at(2025, 1, 8) << at(2025, 1, 23) << 15
                             << "Jan 8" << 12.0;
        // The Monday of 10 January is 6 January; two days before is Saturday 4 January.
        QTest::newRow("weekFromSaturday") << int(TimelineMode::Week) << at(2025, 1, 4)
                                          << at(2025, 1, 23) << 3 << "Jan 4 - Jan 10" << 16 / 7.0;
        // Both dates go back to 1 January before the margins are added, which gives 30 December to
        // 4 January. The range touches two months, so there are 2 cells, and the January bar is 1
        // month in.
        QTest::newRow("monthBefore") << int(TimelineMode::Month) << at(2024, 12, 30)
                                     << at(2025, 1, 4) << 2 << "Dec 2024" << 1.0;
        QTest::newRow("quarterBefore") << int(TimelineMode::Quarter) << at(2024, 12, 30)
                                       << at(2025, 1, 4) << 2 << "Q4 2024" << 1.0;
    }
    void rangesAndLabels()
    {
        QFETCH(int, mode);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, cells);
        QFETCH(QString, firstLabel);
        QFETCH(double, lastBarOffset);
        const QList<Task> tasks{due("a", at(2025, 1, 10, 9)), due("b", at(2025, 1, 20, 18))};
        const auto range =
            TimelineMath::computeRange(tasks, at(2025, 1, 15, 12), TimelineMode(mode));
        QCOMPARE(range.start, start);
        QCOMPARE(range.end, end);
        QCOMPARE(TimelineMath::cellCount(range, TimelineMode(mode)), cells);
        QCOMPARE(TimelineMath::getHeaderLabel(range.start, 0, TimelineMode(mode)), firstLabel);
        QCOMPARE(TimelineMath::computeOffset(at(2025, 1, 20, 18), range.start, TimelineMode(mode)),
                 lastBarOffset);
    }

    void headerLabels_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::newRow("dayAcrossYear") << int(TimelineMode::Day) << 3 << "Jan 1";
        // Later weeks are counted from the range start and not from a Monday: 29 December plus 7
        // days is 5 January, a Sunday.
        QTest::newRow("week") << int(TimelineMode::Week) << 1 << "Jan 5 - Jan 11";
        QTest::newRow("monthNextYear") << int(TimelineMode::Month) << 1 << "Jan 2025";
        QTest::newRow("quarterNextYear") << int(TimelineMode::Quarter) << 1 << "Q1 2025";
        // Five quarters after Q4 2024 is Q1 2026, so the year has to carry over twice.
        QTest::newRow("quarterLater") << int(TimelineMode::Quarter) << 5 << "Q1 2026";
    }
    void headerLabels()
    {
        QFETCH(int, mode);
        QFETCH(int, index);
        QFETCH(QString, label);
        QCOMPARE(TimelineMath::getHeaderLabel(at(2024, 12, 29), index, TimelineMode(mode)), label);
    }

    void noTasksAtThreeInTheAfternoon()
    {
        const QDateTime now = at(2026, 6, 10, 15);
        const auto range = TimelineMath::computeRange({}, now, TimelineMode::Day);
        // With no tasks the range is built around now. The start is cut to midnight but the end
        // keeps 15:00, and those extra hours add no sixth cell.
        QCOMPARE(range.start, at(2026, 6, 8));
        QCOMPARE(range.end, at(2026, 6, 13, 15));
        QCOMPARE(TimelineMath::cellCount(range, TimelineMode::Day), 5);
        // Today is cell 2: its middle is centred beside the 250 px list.
        QCOMPARE(TimelineMath::todayTarget(now, range.start, TimelineMode::Day, 1250), 0.0);
        // The view leaves 450 - 250 = 200 px for cells, so its half is 100. The target of 100 puts
        // the middle of cell 2 at 200 px. In the wider view half is 500, the result would be
        // negative, and it stops at 0.
        QCOMPARE(TimelineMath::todayTarget(now, range.start, TimelineMode::Day, 450), 100.0);
        // Without tasks the two days come off before going back to Monday: Wednesday 10 June gives
        // the 8th, already a Monday. With tasks the margin comes off afterwards, which is why the
        // range above starts on a Saturday.
        QCOMPARE(TimelineMath::adjustToModeStart(now.addDays(-2), TimelineMode::Week),
                 TimelineMath::computeRange({}, now, TimelineMode::Week).start);
    }

    void daysAcrossSummerTime()
    {
        // Summer time starts on 29 March 2026: still whole days, no fraction.
        const QDateTime start = at(2026, 3, 27);
        // Only 71.5 hours pass between the two times, so dividing by 24 would give less than 3.
        QCOMPARE(TimelineMath::computeOffset(at(2026, 3, 30, 0, 30), start, TimelineMode::Day),
                 3.0);
        QCOMPARE(TimelineMath::computeOffset(at(2026, 4, 3), start, TimelineMode::Week), 1.0);
        const QList<Task> tasks{due("a", at(2026, 3, 30, 0, 30))};
        const auto range = TimelineMath::computeRange(tasks, start, TimelineMode::Day);
        // The range follows the task's date alone: now is 27 March here, yet the start is the
        // 28th.
        QCOMPARE(range.start, at(2026, 3, 28));
        QCOMPARE(range.end, at(2026, 4, 2));
        QCOMPARE(TimelineMath::cellCount(range, TimelineMode::Day), 5);
    }

    void taskWithoutDueDate()
    {
        const QDateTime now = at(2026, 6, 10, 15);
        const Task none = due("n", std::nullopt);
        const auto range = TimelineMath::computeRange({none}, now, TimelineMode::Day);
        // A task without a due date leaves the range as it is for an empty list, and its scroll
        // target is the start.
        QCOMPARE(range.start, at(2026, 6, 8));
        QCOMPARE(TimelineMath::taskTarget(none, range.start, TimelineMode::Day, 1250), 0.0);
    }

    void differences()
    {
        // Only the months count, not the days: November to February is 3, though barely two months
        // pass.
        QCOMPARE(TimelineMath::monthDifference(at(2024, 11, 30), at(2025, 2, 1)), 3);
        QCOMPARE(TimelineMath::quarterDifference(at(2024, 11, 30), at(2025, 2, 1)), 1);
        // Four months give 2 although March is in the same quarter as February above, which gives
        // 1. The results match months divided by three and rounded up, not a difference of quarter
        // numbers.
        QCOMPARE(TimelineMath::quarterDifference(at(2024, 11, 30), at(2025, 3, 1)), 2);
    }
};

QTEST_GUILESS_MAIN(TimelineMathTest)
#include "timeline_math_test.moc"
