/*
 * Checks that TaskOrderMemo, which keeps state between calls, gives the same rows as the stateless
 * TaskSort::sortedRows. One memo is carried through a long chain of lists, so each step meets what
 * the steps before it left behind. The order of the steps is therefore part of the test. Random
 * choices come from fixed seeds, so that a failure can be repeated.
 */
#include "board/models/task_order_memo.h"

#include "board/models/task_sort.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <random>

using namespace pelorin;
using board::Task;
using board::TaskOrderMemo;
using board::TaskSort;
using Field = TaskSort::Field;

namespace {

// Few distinct keys, so that most tasks tie with others.
QList<Task> sample(int count)
{
    const QStringList titles = {"Plan", "fix", "Ship", "plan", "Review"};
    QList<Task> tasks;
    for (int i = 0; i < count; ++i) {
        QJsonObject json{{"id", QString::number(i)},
                         {"title", titles.at(i % titles.size())},
                         {"status", QStringLiteral("s%1").arg(i % 3)},
                         {"assignees", QJsonArray{QString::number(i % 4)}}};
        // Every fourth task has no due date. The others share seven days, with the day padded to
        // two digits as the ISO form needs.
        if (i % 4 != 0)
            json.insert(
                "due_date",
                QStringLiteral("2026-03-%1T10:00:00").arg(1 + i % 7, 2, 10, QLatin1Char('0')));
        tasks.append(Task::fromJson(json));
    }
    return tasks;
}

// Drops about one task in three and keeps the others in their order. The generator is taken by
// reference, so each call goes on in the sequence and picks a different subset.
QList<Task> someOf(const QList<Task> &tasks, QRandomGenerator &random)
{
    QList<Task> some;
    for (const Task &task : tasks) {
        if (random.bounded(3) != 0)
            some.append(task);
    }
    return some;
}

} // namespace

class TaskOrderMemoTest : public QObject
{
    Q_OBJECT

private slots:
    // Whatever came before, the memo orders a list as a fresh stable sort would: narrowed,
    // widened, reordered (ties follow the new order), with a task edited, after a change of key
    // or direction.
    void ordersEveryListAsAFreshSort_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<bool>("ascending");
        QTest::newRow("title") << Field::Title << true;
        QTest::newRow("title, descending") << Field::Title << false;
        QTest::newRow("status") << Field::Status << true;
        QTest::newRow("due date") << Field::DueDate << true;
        QTest::newRow("assignee, descending") << Field::Assignee << false;
    }

    void ordersEveryListAsAFreshSort()
    {
        QFETCH(Field, field);
        QFETCH(bool, ascending);
        QRandomGenerator random(7);
        TaskOrderMemo memo;
        const QList<Task> all = sample(60);
        // Compares both sorters on the same list. A failure is reported with the step's name and
        // returns from the lambda only, so the later steps still run.
        auto check = [&](const QList<Task> &tasks, const char *step) {
            QVERIFY2(memo.sortedRows(tasks, field, ascending)
                         == TaskSort::sortedRows(tasks, field, ascending),
                     step);
        };

        // Another key first, so the memo has a different order to forget.
        memo.sortedRows(all, Field::Project, ascending);
        check(all, "all");
        for (int round = 0; round < 5; ++round) {
            const QList<Task> some = someOf(all, random);
            check(some, "narrowed");
            QList<Task> shuffled = some;
            // The order among ties now differs from the one the memo last saw, so rows kept from
            // before would come out wrong.
            std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(round));
            check(shuffled, "reordered");
            check(all, "widened");
        }
        QList<Task> edited = all;
        // Same id, new content: the title, the status, and the due date and assignee, which are
        // now missing, all differ from the old task 5. Whichever key the row sorts by, a memo that
        // compared ids alone would miss the edit.
        QJsonObject json{{"id", edited.at(5).id()}, {"title", "Aardvark"}, {"status", "s9"}};
        edited[5] = Task::fromJson(json);
        check(edited, "edited");
        check(someOf(edited, random), "edited, narrowed");
        check(someOf(all, random), "the old records, narrowed");
        check({}, "empty");
        check(all, "all again");
        // Only the direction changes here. Turning the remembered rows around would not do, since
        // ties keep list order both ways.
        QVERIFY(memo.sortedRows(all, field, !ascending)
                == TaskSort::sortedRows(all, field, !ascending));
    }
};

QTEST_GUILESS_MAIN(TaskOrderMemoTest)
#include "task_order_memo_test.moc"
