/*
 * Checks how a Task is read from JSON, written back and copied. Reading is lenient about keys that
 * are absent or null and about a due date that cannot be parsed, but throws on a value of the
 * wrong type. Writing leaves out the nested detail objects, while copying keeps them. The JSON
 * goes through platform::readObject first, as fromJson takes an object and not bytes.
 */
#include "board/models/task.h"

#include "platform/json/json_read.h"

#include <QTest>

using namespace pelorin;
using board::Task;

class TaskTest : public QObject
{
    Q_OBJECT

private slots:
    void fromJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("id");
        // The text "none" stands for an unset optional in this column and the next, so that a row
        // can tell a missing value from an empty one.
        QTest::addColumn<QString>("assignees");
        QTest::addColumn<QString>("dueDate");

        // Numbers are accepted as ids, both for the task and in the list, and become text: 3 and
        // "4" are joined to "3,4".
        QTest::newRow("numberIdAndMixedAssignees")
            << QByteArray(R"({"id":7,"assignees":[3,"4"]})") << "7"
            << "3,4"
            << "none";
        QTest::newRow("onlyId") << QByteArray(R"({"id":"t1"})") << "t1"
                                << "none"
                                << "none";
        QTest::newRow("nullsAreMissing")
            << QByteArray(R"({"id":"t1","title":null,"assignees":null,"due_date":null})") << "t1"
            << "none"
            << "none";
        QTest::newRow("dateOnlyIsLocalMidnight")
            << QByteArray(R"({"id":"t1","due_date":"2024-05-01"})") << "t1"
            << "none"
            << "2024-05-01T00:00:00.000";
        // A text that is no date leaves the due date unset instead of failing.
        QTest::newRow("dueDateNotADate")
            << QByteArray(R"({"id":"t1","due_date":"next week"})") << "t1"
            << "none"
            << "none";
        // A time with an offset is converted: 12:00 at +02:00 is 10:00 UTC, and Qt writes the Z
        // for a UTC time. The plain date above stays local and has no suffix.
        QTest::newRow("zonedDueDateIsUtc")
            << QByteArray(R"({"id":"t1","due_date":"2024-05-01T12:00:00+02:00"})") << "t1"
            << "none"
            << "2024-05-01T10:00:00.000Z";
    }

    void fromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, id);
        QFETCH(QString, assignees);
        QFETCH(QString, dueDate);

        const Task task = Task::fromJson(platform::readObject(json));
        QCOMPARE(task.id(), id);
        QCOMPARE(task.assignees() ? task.assignees()->join(QLatin1Char(','))
                                  : QStringLiteral("none"),
                 assignees);
        QCOMPARE(task.dueDate() ? task.dueDate()->toString(Qt::ISODateWithMs)
                                : QStringLiteral("none"),
                 dueDate);
        // These checks hold for every row because none gives these fields a value. Plain texts
        // fall back to empty, while the optional fields stay unset. A row that sets one of them
        // needs its own test.
        QCOMPARE(task.title(), QString());
        QCOMPARE(task.description(), QString());
        QCOMPARE(task.project(), QString());
        QCOMPARE(task.status(), QString());
        QVERIFY(!task.sprint() && !task.label() && !task.priority() && !task.position());
        QVERIFY(!task.projectDetail() && !task.statusDetail() && !task.assigneesDetail());
    }

    void wrongTypesFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Each row has a valid id and one field of the wrong type. Rows must be well-formed JSON,
        // since readObject runs inside the checked expression and an exception from it would pass
        // as well.
        QTest::newRow("numberTitle") << QByteArray(R"({"id":1,"title":5})");
        QTest::newRow("textPosition") << QByteArray(R"({"id":1,"position":"2"})");
        // Unlike the task's own id and the assignees, a sprint given as a number is refused.
        QTest::newRow("numberSprint") << QByteArray(R"({"id":1,"sprint":3})");
        QTest::newRow("detailNotObject") << QByteArray(R"({"id":1,"status_detail":"s"})");
        QTest::newRow("assigneeDetailNotObject")
            << QByteArray(R"({"id":1,"assignees_detail":[1]})");
    }

    void wrongTypesFail()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(std::exception, Task::fromJson(platform::readObject(json)));
    }

    void toJsonWritesNoDetails()
    {
        const Task task = Task::fromJson(platform::readObject(
            R"({"id":7,"title":"T","assignees":[3],"project":"p","project_detail":{"name":"P"},
                "status":"s","status_detail":{"id":"s"},"due_date":"2024-05-01","position":2,
                "assignees_detail":[{"id":3,"full_name":"Ann"}]})"));
        // The comparison is by bytes, so it fixes the key order too. Ids come out as text, the
        // date gains a time, and none of the three detail objects appears.
        QCOMPARE(
            task.toJson(),
            QByteArray(R"({"id":"7","title":"T","description":"","assignees":["3"],"project":"p",)"
                       R"("sprint":null,"label":null,"status":"s","priority":null,)"
                       R"("due_date":"2024-05-01T00:00:00.000","position":2})"));
        // Missing values are written in two ways: title, description, project and status as empty
        // texts, the others as null. Assignees are null here, not an empty list.
        QCOMPARE(
            Task::fromJson(platform::readObject(R"({"id":1})")).toJson(),
            QByteArray(R"({"id":"1","title":"","description":"","assignees":null,"project":"",)"
                       R"("sprint":null,"label":null,"status":"","priority":null,)"
                       R"("due_date":null,"position":null})"));
    }

    void copyWithMovesAndKeepsDetails()
    {
        const Task task = Task::fromJson(platform::readObject(
            R"({"id":1,"status":"s1","status_detail":{"id":"s1"},"position":0,
                "assignees_detail":[{"id":3}]})"));
        // With one argument only the position changes and the status stays.
        const Task moved = task.copyWith(3);
        QCOMPARE(moved.position(), std::optional<qint64>(3));
        QCOMPARE(moved.status(), QStringLiteral("s1"));
        const Task restatused = task.copyWith(1, QStringLiteral("s2"));
        QCOMPARE(restatused.status(), QStringLiteral("s2"));
        // The copy changes the status id but not the detail object, which still describes s1. Code
        // that shows the status from the detail sees the old one after such a copy.
        QCOMPARE(restatused.statusDetail()->value("id").toString(), QStringLiteral("s1"));
        QCOMPARE(restatused.assigneesDetail()->size(), 1);
    }
};

QTEST_GUILESS_MAIN(TaskTest)
#include "task_test.moc"
