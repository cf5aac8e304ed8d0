/*
 * Checks how a Sprint is read from JSON and written back, above all what becomes of dates that are
 * missing and which keys change their name on the way out.
 */
#include "board/models/sprint.h"

#include "platform/json/json_read.h"

#include <QTest>

using namespace pelorin;
using board::Sprint;

class SprintTest : public QObject
{
    Q_OBJECT

private slots:
    void missingDatesAreTheMomentOfReading()
    {
        // The clock is read on both sides of the parse, so the filled-in date can be checked
        // against a span instead of an exact moment.
        const QDateTime before = QDateTime::currentDateTime();
        const Sprint sprint = Sprint::fromJson(platform::readObject(R"({"id":4,"name":"S"})"));
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY(sprint.startDate() >= before && sprint.startDate() <= after);
        QVERIFY(sprint.endDate() >= before && sprint.endDate() <= after);
        QVERIFY(sprint.taskIds().isEmpty());
        QCOMPARE(sprint.id(), QStringLiteral("4"));
        // Shown lists tell a missing date from a given one.
        QVERIFY(!sprint.hasStartDate());
        QVERIFY(!sprint.hasEndDate());
        const Sprint dated = Sprint::fromJson(platform::readObject(
            R"({"id":5,"name":"D","start_date":"2024-05-01","end_date":"2024-05-14"})"));
        QVERIFY(dated.hasStartDate());
        QVERIFY(dated.hasEndDate());
    }

    void toJsonRenamesThreeKeys()
    {
        const Sprint sprint = Sprint::fromJson(platform::readObject(
            R"({"id":"s1","name":"S","board":"b","status":"st","description":"G",
                "start_date":"2024-05-01","end_date":"2024-05-14","taskIds":["t1","t2"]})"));
        // description becomes goal, and the two date keys change to camel case. A plain date is
        // written as midnight with milliseconds and no zone.
        QCOMPARE(sprint.toJson(),
                 QByteArray(
                     R"({"id":"s1","name":"S","board":"b","status":"st","goal":"G",)"
                     R"("startDate":"2024-05-01T00:00:00.000","endDate":"2024-05-14T00:00:00.000",)"
                     R"("taskIds":["t1","t2"]})"));
    }
};

QTEST_GUILESS_MAIN(SprintTest)
#include "sprint_test.moc"
