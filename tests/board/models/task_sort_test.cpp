/*
 * Checks the order TaskSort gives for each sort field in both directions, using three small tasks
 * that differ in which fields they have. Texts are compared by code unit and a missing detail
 * counts as empty text, so the expected lists follow from the sample alone. Tasks with equal keys
 * must stay in list order whatever the direction.
 */
#include "board/models/task_sort.h"

#include <QJsonArray>
#include <QTest>

using namespace pelorin;
using board::Task;
using board::TaskSort;
using Field = TaskSort::Field;

namespace {

// Inserts the id last, so it replaces any id among the fields.
Task task(const QString &id, const QJsonObject &fields)
{
    QJsonObject json = fields;
    json.insert(QStringLiteral("id"), id);
    return Task::fromJson(json);
}

// The gaps are deliberate parts of the data: task 3 has no project, only task 2 has a sprint, only
// task 1 has a label, and task 2 has no status detail, no due date and no assignees. Filling one
// in changes the expected lists below.
QList<Task> sample()
{
    return {
        task("1",
             {{"title", "apple"},
              {"status", "s2"},
              {"status_detail", QJsonObject{{"name", "Review"}}},
              {"project_detail", QJsonObject{{"name", "Zeta"}}},
              {"label_detail", QJsonObject{{"name", "bug"}}},
              {"due_date", "2026-03-01T10:00:00"},
              {"assignees", QJsonArray{"7", "2"}}}),
        task("2",
             {{"title", "Zebra"},
              {"status", "s10"},
              {"project_detail", QJsonObject{{"name", "alpha"}}},
              {"sprint_detail", QJsonObject{{"name", "S1"}}},
              {"assignees", QJsonArray{}}}),
        task("3",
             {{"title", "Mango"},
              {"status", "s1"},
              {"status_detail", QJsonObject{{"name", "Backlog"}}},
              {"due_date", "2026-01-15T08:00:00"},
              {"assignees", QJsonArray{"3"}}}),
    };
}

QStringList ids(const QList<Task> &tasks)
{
    QStringList result;
    for (const Task &t : tasks)
        result.append(t.id());
    return result;
}

} // namespace

class TaskSortTest : public QObject
{
    Q_OBJECT

private slots:
    void sortsByEachKeyBothWays_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("expected");
        // Code units: "Mango" < "Zebra" < "apple".
        QTest::newRow("titleCapitalsFirst")
            << int(Field::Title) << true << QStringList{"3", "2", "1"};
        QTest::newRow("titleDescending")
            << int(Field::Title) << false << QStringList{"1", "2", "3"};
        // No detail sorts as the empty text, before everything.
        QTest::newRow("projectMissingFirst")
            << int(Field::Project) << true << QStringList{"3", "1", "2"};
        QTest::newRow("projectDescending")
            << int(Field::Project) << false << QStringList{"2", "1", "3"};
        // Tasks 1 and 3 both have no sprint and tie, so they stay in list order ahead of task 2
        // with "S1".
        QTest::newRow("sprint") << int(Field::Sprint) << true << QStringList{"1", "3", "2"};
        // Descending puts "bug" first. Tasks 2 and 3 tie on the empty text and are still 2 then 3,
        // not turned around.
        QTest::newRow("label") << int(Field::Label) << false << QStringList{"1", "2", "3"};
        // Status ids as texts: "s1" < "s10" < "s2".
        QTest::newRow("statusByIdText") << int(Field::Status) << true << QStringList{"3", "2", "1"};
        QTest::newRow("statusDescending")
            << int(Field::Status) << false << QStringList{"1", "2", "3"};
        // The grouped tables order statuses by the detail's name; no detail is the empty text.
        QTest::newRow("statusByName")
            << int(Field::StatusName) << true << QStringList{"2", "3", "1"};
        QTest::newRow("statusByNameDescending")
            << int(Field::StatusName) << false << QStringList{"1", "3", "2"};
        // January comes before March, and the undated task goes last. Descending reverses this, so
        // undated tasks then lead the list.
        QTest::newRow("dueMissingLast")
            << int(Field::DueDate) << true << QStringList{"3", "1", "2"};
        QTest::newRow("dueMissingFirstDescending")
            << int(Field::DueDate) << false << QStringList{"2", "1", "3"};
        // Joined ids: "" < "3" < "7, 2".
        QTest::newRow("assigneeIdsJoined")
            << int(Field::Assignee) << true << QStringList{"2", "3", "1"};
        QTest::newRow("assigneeDescending")
            << int(Field::Assignee) << false << QStringList{"1", "3", "2"};
    }
    void sortsByEachKeyBothWays()
    {
        QFETCH(int, field);
        QFETCH(bool, ascending);
        QFETCH(QStringList, expected);
        QCOMPARE(ids(TaskSort::sorted(sample(), Field(field), ascending)), expected);
    }

    void equalKeysKeepListOrder()
    {
        const QList<Task> tasks{task("a", {{"title", "Same"}}),
                                task("b", {{"title", "Same"}}),
                                task("c", {{"title", "Same"}})};
        QCOMPARE(ids(TaskSort::sorted(tasks, Field::Title, true)), QStringList({"a", "b", "c"}));
        // Descending cannot be done by reversing the ascending result, which would give c, b, a
        // here.
        QCOMPARE(ids(TaskSort::sorted(tasks, Field::Title, false)), QStringList({"a", "b", "c"}));
    }

    void missingDueDateIsTheYear2100()
    {
        QCOMPARE(TaskSort::dueKey(task("x", {})), QDateTime(QDate(2100, 1, 1), QTime(0, 0)));
    }
};

QTEST_GUILESS_MAIN(TaskSortTest)
#include "task_sort_test.moc"
