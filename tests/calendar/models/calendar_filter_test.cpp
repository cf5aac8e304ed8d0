/*
 * Checks which sample events a calendar selection lets through and how a calendar is looked up by
 * its id. Both use the demo data for a fixed date, so titles and ids are known in advance. The two
 * treat an unknown id differently: the filter returns nothing, while the lookup returns the first
 * calendar.
 */
#include "calendar/models/calendar_filter.h"

#include "calendar/models/calendar_demo_data.h"

#include <QTest>

using namespace pelorin::calendar;

class CalendarFilterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filter_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("titles");
        // The id "unified" is not a calendar of its own but selects the events of all of them, in
        // their original order.
        QTest::newRow("unifiedShowsAllInListOrder")
            << QStringLiteral("unified")
            << QStringList{QStringLiteral("Product Launch"),
                           QStringLiteral("Team Retrospective"),
                           QStringLiteral("Dentist Appointment")};
        QTest::newRow("workHidesDentist")
            << QStringLiteral("1")
            << QStringList{QStringLiteral("Product Launch"), QStringLiteral("Team Retrospective")};
        QTest::newRow("personalShowsOnlyDentist")
            << QStringLiteral("2") << QStringList{QStringLiteral("Dentist Appointment")};
        // No event belongs to calendar 9, and the filter does not fall back to showing everything.
        QTest::newRow("unknownCalendarShowsNothing") << QStringLiteral("9") << QStringList{};
    }

    void filter()
    {
        QFETCH(QString, selected);
        QFETCH(QStringList, titles);
        const CalendarDemoData demo = CalendarDemoData::create(QDate(2026, 3, 18));
        QStringList shown;
        // Titles are collected in the order the filter returns them, so the comparison covers
        // order as well as content.
        for (const CalendarEvent &event : CalendarFilter::apply(demo.events, selected))
            shown.append(event.title);
        QCOMPARE(shown, titles);
    }

    void calendarByIdFallsBackToFirst_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("work") << QStringLiteral("1") << QStringLiteral("Work");
        QTest::newRow("personal") << QStringLiteral("2") << QStringLiteral("Personal");
        // Callers get a usable calendar even for an unknown id, here Work, the first in the list.
        QTest::newRow("unknownGivesFirst") << QStringLiteral("missing") << QStringLiteral("Work");
    }

    void calendarByIdFallsBackToFirst()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        const CalendarDemoData demo = CalendarDemoData::create(QDate(2026, 3, 18));
        QCOMPARE(CalendarAccount::byId(demo.calendars, id).name, name);
    }
};

QTEST_GUILESS_MAIN(CalendarFilterTest)
#include "calendar_filter_test.moc"
