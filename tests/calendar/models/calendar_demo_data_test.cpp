/*
 * Checks the sample calendar events, which are placed relative to a date passed in as today. The
 * first test moves that date across month, leap day and year ends and compares each start and end
 * time. The second looks at meeting types, links and guests for one fixed date. Neither depends on
 * the day it is run.
 */
#include "calendar/models/calendar_demo_data.h"

#include <QTest>

using namespace pelorin::calendar;

class CalendarDemoDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eventsFollowToday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("tomorrow");
        QTest::addColumn<QDate>("dayAfter");
        QTest::newRow("midMonth") << QDate(2026, 3, 18) << QDate(2026, 3, 19) << QDate(2026, 3, 20);
        QTest::newRow("lastDayOfMonth")
            << QDate(2026, 4, 30) << QDate(2026, 5, 1) << QDate(2026, 5, 2);
        // 2024 is a leap year, so the day after 28 February is the 29th and the third event falls
        // in March.
        QTest::newRow("dayBeforeLeapDay")
            << QDate(2024, 2, 28) << QDate(2024, 2, 29) << QDate(2024, 3, 1);
        QTest::newRow("lastDayOfYear")
            << QDate(2026, 12, 31) << QDate(2027, 1, 1) << QDate(2027, 1, 2);
    }

    void eventsFollowToday()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, tomorrow);
        QFETCH(QDate, dayAfter);
        const CalendarDemoData demo = CalendarDemoData::create(today);
        // The later checks use positions, so the order of the events matters: today, tomorrow, the
        // day after.
        QCOMPARE(demo.events.size(), 3);
        QCOMPARE(demo.events.at(0).start, QDateTime(today, QTime(14, 0)));
        QCOMPARE(demo.events.at(0).end, QDateTime(today, QTime(16, 0)));
        QCOMPARE(demo.events.at(1).start, QDateTime(tomorrow, QTime(10, 0)));
        QCOMPARE(demo.events.at(1).end, QDateTime(tomorrow, QTime(11, 30)));
        QCOMPARE(demo.events.at(2).start, QDateTime(dayAfter, QTime(9, 0)));
        QCOMPARE(demo.events.at(2).end, QDateTime(dayAfter, QTime(10, 0)));
    }

    void onlyTheDentistIsExternalWithALink()
    {
        const CalendarDemoData demo = CalendarDemoData::create(QDate(2026, 3, 18));
        QCOMPARE(demo.events.at(0).meetingType, MeetingType::Pelorin);
        QVERIFY(!demo.events.at(0).externalLink);
        QVERIFY(!demo.events.at(1).externalLink);
        QCOMPARE(demo.events.at(2).meetingType, MeetingType::External);
        // The link must be present and also hold text; an empty link would pass a test for
        // presence alone.
        QVERIFY(demo.events.at(2).externalLink && !demo.events.at(2).externalLink->isEmpty());
        QCOMPARE(demo.events.at(0).guests.size(), 2);
        QCOMPARE(demo.events.at(1).guests.size(), 1);
        QVERIFY(demo.events.at(2).guests.isEmpty());
    }
};

// Only data is tested, so the program runs without a GUI application or a display.
QTEST_GUILESS_MAIN(CalendarDemoDataTest)
#include "calendar_demo_data_test.moc"
