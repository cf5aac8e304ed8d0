/*
 * Checks how the task list model turns a new list into row signals, so that views keep their state
 * when little has changed. Each data row loads one list, attaches signal spies, sets a second list
 * and compares the resulting order and the kinds of signal seen. Small changes should appear as
 * removals, a single move and insertions, while larger ones fall back to a reset. The lookup from
 * id to row must agree with the rows afterwards.
 */
#include "board/widgets/task_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace pelorin;
using board::Task;
using board::TaskListModel;

namespace {

// Builds tasks with just an id and a title, in the given order. Repeated ids are passed on, which
// the row about duplicates depends on.
QList<Task> tasksOf(const QStringList &ids)
{
    QList<Task> tasks;
    for (const QString &id : ids)
        tasks.append(Task::fromJson(QJsonObject{{"id", id}, {"title", "Task " + id}}));
    return tasks;
}

QStringList idsOf(const TaskListModel &model)
{
    QStringList ids;
    for (const Task &task : model.tasks())
        ids.append(task.id());
    return ids;
}

QStringList letters(int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(QStringLiteral("t%1").arg(i));
    return ids;
}

} // namespace

class TaskListModelTest : public QObject
{
    Q_OBJECT

private slots:
    void newListsApplyAsTheFewestSignals_data()
    {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("expected");
        const QStringList abcd{"a", "b", "c", "d"};
        QTest::newRow("same") << abcd << abcd << abcd << "";
        // b and c are neighbours and go as one run.
        QTest::newRow("runRemoved")
            << abcd << QStringList{"a", "d"} << QStringList{"a", "d"} << "removed";
        QTest::newRow("runsAdded") << abcd << QStringList{"x", "a", "b", "c", "d", "y"}
                                   << QStringList{"x", "a", "b", "c", "d", "y"} << "inserted";
        // Moving a below c is enough to reach the new order, so one move is expected and not a
        // removal plus an insertion.
        QTest::newRow("oneMovedDown") << abcd << QStringList{"b", "c", "a", "d"}
                                      << QStringList{"b", "c", "a", "d"} << "moved";
        QTest::newRow("oneMovedUp") << abcd << QStringList{"d", "a", "b", "c"}
                                    << QStringList{"d", "a", "b", "c"} << "moved";
        // Traced in steps: abcd loses b and becomes acd, c moves up to give cad, then x is
        // inserted in front to give xcad.
        QTest::newRow("goneMovedAndAdded")
            << abcd << QStringList{"x", "c", "a", "d"} << QStringList{"x", "c", "a", "d"}
            << "removed moved inserted";
        // Swapping the two ends would take two moves, one more than the model makes, so it resets.
        QTest::newRow("twoSwapped") << abcd << QStringList{"d", "b", "c", "a"}
                                    << QStringList{"d", "b", "c", "a"} << "reset";
        // The second a is dropped, which leaves abcd as before, so no signal is sent.
        QTest::newRow("repeatedIdsKeepTheFirst")
            << abcd << QStringList{"a", "b", "a", "c", "d"} << abcd << "";
        // Every other row gone: more runs than signals are worth.
        QStringList everyOther;
        // Keeps t0, t2 and so on up to t198. The 100 missing rows are all separate runs, each of
        // which would need its own removal.
        for (int i = 0; i < 200; i += 2)
            everyOther.append(QStringLiteral("t%1").arg(i));
        QTest::newRow("scattered") << letters(200) << everyOther << everyOther << "reset";
    }
    void newListsApplyAsTheFewestSignals()
    {
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        QFETCH(QStringList, shown);
        QFETCH(QString, expected);
        TaskListModel model;
        // Qt's model tester watches the model throughout and fails the test if the signals and the
        // row counts disagree.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setTasks(tasksOf(from));
        // The spies are attached after the first list is set, so they record the second change
        // alone.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setTasks(tasksOf(to));
        QCOMPARE(idsOf(model), shown);
        // The kinds are collected in a fixed order, so the text says which signals came and not in
        // which order.
        QStringList seen;
        if (!removed.isEmpty())
            seen.append("removed");
        if (!moved.isEmpty())
            seen.append("moved");
        if (!inserted.isEmpty())
            seen.append("inserted");
        if (!reset.isEmpty())
            seen.append("reset");
        QCOMPARE(seen.join(QLatin1Char(' ')), expected);
        QVERIFY(moved.size() <= 1);
        // The id index follows every change.
        for (int row = 0; row < shown.size(); ++row)
            QCOMPARE(model.rowOfId(shown.at(row)), row);
        // An unknown id gives -1, which is not a valid row.
        QCOMPARE(model.rowOfId(QStringLiteral("missing")), -1);
    }
};

QTEST_MAIN(TaskListModelTest)
#include "task_list_model_test.moc"
