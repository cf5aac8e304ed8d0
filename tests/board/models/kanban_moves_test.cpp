/*
 * Checks the rules of the kanban board in KanbanMoves without any widget: which columns and rows
 * are shown, where a dropped card or column goes, and what a wheel movement scrolls. Tasks are
 * built from JSON by a helper, and results are flattened to short texts so that a failed
 * comparison is readable. A drop passes through two steps that are tested apart: decide turns the
 * target under the pointer into a Drop, and applyDrop makes the new task list from one.
 */
#include "board/models/kanban_moves.h"

#include <QTest>

using namespace pelorin;
using board::KanbanMoves;
using board::Task;
using Drop = KanbanMoves::Drop;

// Lets the type be a test column. The macro specialises a Qt template, so it must stand at global
// scope, and the alias gives it a name without a namespace.
Q_DECLARE_METATYPE(Drop)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

Task task(const QString &id, const QString &status, std::optional<int> position)
{
    // A task without a position gets no "position" key at all, which is how the tests make an
    // unplaced task. The title just repeats the id.
    QJsonObject json{{"id", id}, {"title", id}, {"status", status}};
    if (position)
        json.insert("position", *position);
    return Task::fromJson(json);
}

// Writes each task as id:status:position, such as "2:a:1", in list order. A missing position shows
// as -1.
QStringList describe(const QList<Task> &tasks)
{
    QStringList result;
    for (const Task &t : tasks)
        result.append(t.id() + ':' + t.status() + ':' + QString::number(t.position().value_or(-1)));
    return result;
}

} // namespace

class KanbanMovesTest : public QObject
{
    Q_OBJECT

private slots:
    void columnsAreTaskStatusesByPosition()
    {
        // Only statuses of type "task" become columns. The one without a position, b, comes ahead
        // of c at 1 and a at 2.
        const QList<QJsonObject> statuses{
            {{"id", "a"}, {"type", "task"}, {"position", 2}},
            {{"id", "p"}, {"type", "project"}, {"position", 0}},
            {{"id", "b"}, {"type", "task"}},
            {{"id", "s"}, {"type", "sprint"}, {"position", 1}},
            {{"id", "c"}, {"type", "task"}, {"position", 1}},
        };
        QStringList ids;
        for (const QJsonObject &column : KanbanMoves::statusColumns(statuses))
            ids.append(column.value("id").toString());
        QCOMPARE(ids, QStringList({"b", "c", "a"}));
        QVERIFY(KanbanMoves::statusColumns({{{"id", "p"}, {"type", "project"}}}).isEmpty());
    }

    void columnRowsByPosition()
    {
        const QList<Task> tasks{
            task("1", "a", 3), task("2", "b", 0), task("3", "a", std::nullopt), task("4", "a", 1)};
        // The result holds indexes into the full task list, not ids. Column a owns rows 0, 2 and
        // 3; row 2 has no position and comes first, then row 3 at 1 and row 0 at 3.
        QCOMPARE(KanbanMoves::columnRows(tasks, "a"), QList<int>({2, 3, 0}));
        QVERIFY(KanbanMoves::columnRows(tasks, "zzz").isEmpty());
    }

    void decidesTheDrop_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QStringList>("column");
        // Index of the card under the pointer within the column, or -1 when the drop hits the
        // column itself. On a card the new position is that index; otherwise it is the column's
        // length, and the last member of Drop stays empty.
        QTest::addColumn<int>("card");
        QTest::addColumn<Drop>("expected");
        const QStringList other{"x", "y", "z"};
        QTest::newRow("onFirstCardOfOtherColumn") << "t" << other << 0 << Drop{"S", 0, 0};
        QTest::newRow("onThirdCard") << "t" << other << 2 << Drop{"S", 2, 2};
        QTest::newRow("onHeaderOrFreeSpace") << "t" << other << -1 << Drop{"S", 3, std::nullopt};
        // Its own card does not take it: the column does, counting the task itself.
        QTest::newRow("ownPlaceGoesToEndOfOwnColumn")
            << "y" << other << 1 << Drop{"S", 3, std::nullopt};
        QTest::newRow("emptyColumn") << "t" << QStringList() << -1 << Drop{"S", 0, std::nullopt};
    }
    void decidesTheDrop()
    {
        QFETCH(QString, dragged);
        QFETCH(QStringList, column);
        QFETCH(int, card);
        QFETCH(Drop, expected);
        QCOMPARE(KanbanMoves::decide(dragged, "S", column, card), expected);
    }

    void appliesTheDropToTheShownTasks()
    {
        const QList<Task> shown{task("1", "a", 0), task("2", "a", 1), task("3", "b", 0)};
        // Without a row the task moves to the end of the list. Task 2 keeps position 1: the tasks
        // left behind are not renumbered.
        QCOMPARE(describe(KanbanMoves::applyDrop(shown, shown.at(0), {"b", 1, std::nullopt})),
                 QStringList({"2:a:1", "3:b:0", "1:b:1"}));
        // With a row the task goes in front of the card there. That card keeps position 0 too, so
        // the two share a position and only list order separates them.
        QCOMPARE(describe(KanbanMoves::applyDrop(shown, shown.at(2), {"a", 0, 0})),
                 QStringList({"3:a:0", "1:a:0", "2:a:1"}));
    }

    void reordersColumns_data()
    {
        QTest::addColumn<int>("from");
        // Counts the gaps between columns before the dragged one is taken out. Moving a from 0 to
        // gap 3 puts it between c and d, at final index 2, so gaps 1 and 2 both leave column 1
        // where it is.
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("changes");
        QTest::newRow("firstAfterThird") << 0 << 3 << QStringList{"b", "c", "a", "d"} << true;
        QTest::newRow("lastToFront") << 3 << 0 << QStringList{"d", "a", "b", "c"} << true;
        QTest::newRow("ownPlace") << 1 << 1 << QStringList{"a", "b", "c", "d"} << false;
        QTest::newRow("justAfterItself") << 1 << 2 << QStringList{"a", "b", "c", "d"} << false;
        // Gap 5 lies beyond the last gap of four columns, which is 4, and is treated as the end.
        QTest::newRow("pastAddStatus") << 0 << 5 << QStringList{"b", "c", "d", "a"} << true;
    }
    void reordersColumns()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, expected);
        QFETCH(bool, changes);
        QList<QJsonObject> columns;
        for (const char *id : {"a", "b", "c", "d"})
            columns.append({{"id", id}});
        QStringList result;
        for (const QJsonObject &column : KanbanMoves::reorder(columns, from, to))
            result.append(column.value("id").toString());
        QCOMPARE(result, expected);
        QCOMPARE(KanbanMoves::reorderChanges(from, to), changes);
    }

    void wheelRule_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("horizontalOnly") << 40 << 0 << std::optional<int>(140);
        QTest::newRow("clampedAtEnd") << 900 << 0 << std::optional<int>(500);
        QTest::newRow("clampedAtStart") << -900 << 0 << std::optional<int>(0);
        QTest::newRow("bothDeltasLeftToTheRow") << 40 << 10 << std::optional<int>();
        QTest::newRow("verticalOnlyLeftToTheRow") << 0 << 10 << std::optional<int>();
    }
    void wheelRule()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(std::optional<int>, expected);
        // The offset is 100 and the limits are 0 and 500: 100 + 40 gives 140, while 100 + 900
        // stops at 500 and 100 - 900 at 0. Any vertical part gives an empty result.
        QCOMPARE(KanbanMoves::wheelTarget(dx, dy, 100, 0, 500), expected);
    }
};

QTEST_GUILESS_MAIN(KanbanMovesTest)
#include "kanban_moves_test.moc"
