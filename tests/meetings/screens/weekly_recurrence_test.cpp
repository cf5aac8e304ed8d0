/*
 * Checks how chosen weekdays become a weekly rule, how a rule is read back into days, and how a
 * local date and time become a start instant. The cases are tables of plain values with no window
 * or backend. One case runs a rule through both directions, so the two must agree on the day
 * codes. The start cases depend on the time zone set before the first of them.
 */
#include "meetings/screens/weekly_recurrence.h"

#include <QTest>

#include <ctime>

using namespace pelorin::meetings;
using Days = WeeklyRecurrence::Days;

// Lets the test tables hold Days in a column and fetch it back.
Q_DECLARE_METATYPE(Days)

namespace {

// Starts with all days off, so only those listed are on, in whatever order they come. Each number
// must be from 0 to 6.
Days days(std::initializer_list<int> chosen)
{
    Days result{};
    for (int day : chosen)
        result[day] = true;
    return result;
}

// Unscoped, so the names pass as int: Mon is 0 and Sun is 6, matching the positions in Days.
enum Day { Mon, Tue, Wed, Thu, Fri, Sat, Sun };

} // namespace

class WeeklyRecurrenceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // UTC+1 in winter.
        qputenv("TZ", "Europe/Paris");
        // Without this the C library could go on using the zone it read earlier.
        tzset();
    }

    void ruleFor_data()
    {
        QTest::addColumn<bool>("recurring");
        QTest::addColumn<Days>("chosen");
        QTest::addColumn<QString>("rule");
        // Given as Friday, Monday, Wednesday: the rule follows the week, not the order chosen.
        QTest::newRow("monWedFri") << true << days({Fri, Mon, Wed}) << "FREQ=WEEKLY;BYDAY=MO,WE,FR";
        QTest::newRow("wedThenMonInTableOrder")
            << true << days({Wed, Mon}) << "FREQ=WEEKLY;BYDAY=MO,WE";
        QTest::newRow("everyDay") << true << days({Mon, Tue, Wed, Thu, Fri, Sat, Sun})
                                  << "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR,SA,SU";
        // An empty text in this column means that no rule at all is expected, not an empty one.
        QTest::newRow("recurringWithoutDays") << true << days({}) << QString();
        QTest::newRow("notRecurringWithDays") << false << days({Mon, Tue}) << QString();
    }

    void ruleFor()
    {
        QFETCH(bool, recurring);
        QFETCH(Days, chosen);
        QFETCH(QString, rule);
        const std::optional<QString> built = WeeklyRecurrence::ruleFor(recurring, chosen);
        // Checked first, so that a rule is only compared where there is one.
        QCOMPARE(built.has_value(), !rule.isEmpty());
        if (built)
            QCOMPARE(*built, rule);
    }

    void daysOf_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<Days>("marked");
        QTest::newRow("tueThu") << "recurring"
                                << "FREQ=WEEKLY;BYDAY=TU,TH" << days({Tue, Thu});
        QTest::newRow("monWedFri") << "recurring"
                                   << "FREQ=WEEKLY;BYDAY=MO,WE,FR" << days({Mon, Wed, Fri});
        QTest::newRow("countAfterTheDays") << "recurring"
                                           << "FREQ=WEEKLY;BYDAY=MO;COUNT=5" << days({});
        QTest::newRow("withoutByDay") << "recurring"
                                      << "FREQ=WEEKLY" << days({});
        // Of two day lists the later one wins, so Monday is dropped and only Sunday marked.
        QTest::newRow("lastByDayCounts") << "recurring"
                                         << "BYDAY=MO;FREQ=WEEKLY;BYDAY=SU" << days({Sun});
        // Codes are matched in capitals only: mo and XX are skipped without spoiling SA.
        QTest::newRow("unknownPiecesIgnored") << "recurring"
                                              << "FREQ=WEEKLY;BYDAY=mo,XX,SA" << days({Sat});
        QTest::newRow("scheduledWithARule") << "scheduled"
                                            << "FREQ=WEEKLY;BYDAY=TU,TH" << days({});
        QTest::newRow("emptyRule") << "recurring"
                                   << "" << days({});
    }

    void daysOf()
    {
        QFETCH(QString, type);
        QFETCH(QString, rule);
        QFETCH(Days, marked);
        QCOMPARE(WeeklyRecurrence::daysOf(type, rule), marked);
    }

    void builtRuleReadsBack()
    {
        // Includes both weekend days, at the far end of the table.
        const Days chosen = days({Tue, Sat, Sun});
        QCOMPARE(WeeklyRecurrence::daysOf(QStringLiteral("recurring"),
                                          WeeklyRecurrence::ruleFor(true, chosen)),
                 chosen);
    }

    void noRuleMarksNoDay()
    {
        // A missing rule is a different input from the empty text in the table above, with the
        // same result.
        QCOMPARE(WeeklyRecurrence::daysOf(QStringLiteral("recurring"), std::nullopt), days({}));
    }

    void startOf_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDateTime>("utc");
        QTest::newRow("winterUtcPlusOne") << QDate(2025, 1, 15) << QTime(9, 0)
                                          << QDateTime(QDate(2025, 1, 15), QTime(8, 0), Qt::UTC);
        // Summer time puts Paris two hours ahead, so 9:30 becomes 7:30 UTC; a fixed one-hour
        // offset would fail here.
        QTest::newRow("summerUtcPlusTwo") << QDate(2025, 7, 15) << QTime(9, 30)
                                          << QDateTime(QDate(2025, 7, 15), QTime(7, 30), Qt::UTC);
        // The 42 seconds must go, leaving a start on the full minute.
        QTest::newRow("secondsDropped") << QDate(2025, 1, 15) << QTime(9, 0, 42)
                                        << QDateTime(QDate(2025, 1, 15), QTime(8, 0), Qt::UTC);
    }

    void startOf()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QDateTime, utc);
        QCOMPARE(WeeklyRecurrence::startOf(date, time).toUTC(), utc);
    }
};

// Nothing here needs a window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(WeeklyRecurrenceTest)
#include "weekly_recurrence_test.moc"
