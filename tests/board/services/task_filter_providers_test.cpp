/*
 * Checks that the filtered task list follows the loaded tasks, the due date preset, the search
 * text and the program clock, and what it holds while tasks load, reload, fail or change board.
 * Each test stores a token and scripts the tasks answer before it selects a board. Reading the
 * filtered list does not wait for a load, so tests first wait on the future of getAllTasksProvider
 * when they need the answer.
 */
#include "board/services/task_filter_providers.h"

#include "board/services/board_providers.h"
#include "platform/date_format/fixed_clock.h"
#include "tests/support/test_environment.h"
#include "tests/support/wait_for_task.h"

#include <QTest>

using namespace pelorin;
using testing::Reply;
using testing::TestEnvironment;

namespace {

// Keeps the list's order, so comparisons check order too. The ids are text even where the JSON
// holds numbers.
QStringList ids(const QList<board::Task> &tasks)
{
    QStringList result;
    for (const auto &task : tasks)
        result.append(task.id());
    return result;
}

} // namespace

class TaskFilterProvidersTest : public QObject
{
    Q_OBJECT

private slots:
    void presetsCountFromTheProgramClock()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on(
            "GET",
            "/board/tasks/",
            Reply::raw(200,
                       R"([{"id":1,"due_date":"2030-01-02"},{"id":2,"due_date":"2030-01-03"}])",
                       "application/json"));
        // One hour before midnight, Today still means 2 January (task 1) and Tomorrow means 3
        // January (task 2).
        platform::FixedClock clock(QDateTime(QDate(2030, 1, 2), QTime(23, 0)));
        platform::Clock::setCurrent(&clock);
        env.container->notifier(board::selectedBoardIdProvider).setBoard(QStringLiteral("b1"));
        testing::waitForTask(env.container->future(board::getAllTasksProvider));
        env.container->set(board::selectedDueDateFilterProvider, std::optional<QString>("Today"));
        QCOMPARE(ids(env.container->read(board::filteredTasksProvider)), QStringList({"1"}));
        env.container->set(board::selectedDueDateFilterProvider,
                           std::optional<QString>("Tomorrow"));
        QCOMPARE(ids(env.container->read(board::filteredTasksProvider)), QStringList({"2"}));
        // Takes the local clock out of the shared setting before it is destroyed at the end of the
        // function.
        platform::Clock::setCurrent(nullptr);
    }

    void filteredTasksFollowTheTasksAndTheSearch()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("GET",
                       "/board/tasks/",
                       Reply::raw(200,
                                  R"([{"id":1,"title":"Alpha"},{"id":2,"title":"Beta"}])",
                                  "application/json"));
        env.container->notifier(board::selectedBoardIdProvider).setBoard(QStringLiteral("b1"));

        // Nothing while the tasks load for the first time.
        QVERIFY(env.container->read(board::filteredTasksProvider).isEmpty());
        testing::waitForTask(env.container->future(board::getAllTasksProvider));
        QCOMPARE(ids(env.container->read(board::filteredTasksProvider)), QStringList({"1", "2"}));

        // Matches "Beta" without regard to case.
        env.container->set(board::searchQueryProvider, QStringLiteral("bet"));
        QCOMPARE(ids(env.container->read(board::filteredTasksProvider)), QStringList({"2"}));

        // A reload after an invalidation keeps showing the previous tasks.
        env.container->invalidate(board::getAllTasksProvider);
        // Changing the search makes the list be worked out anew during the reload, so both tasks
        // must come from the earlier answer.
        env.container->set(board::searchQueryProvider, QString());
        // Shows that the reload is still under way, otherwise the next check could be reading the
        // new answer.
        QVERIFY(env.container->read(board::getAllTasksProvider).isLoading());
        QCOMPARE(ids(env.container->read(board::filteredTasksProvider)), QStringList({"1", "2"}));
        testing::waitForTask(env.container->future(board::getAllTasksProvider));

        // Another board shows none until its tasks arrive.
        env.container->notifier(board::selectedBoardIdProvider).setBoard(QStringLiteral("b2"));
        // The scripted answer is the same for every board, so an empty list here means that the
        // tasks of b1 were not carried over to b2.
        QVERIFY(env.container->read(board::filteredTasksProvider).isEmpty());
    }

    void failedTasksGiveTheEmptyList()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.backend.on("GET", "/board/tasks/", Reply::raw(500, "down", "text/plain"));
        env.container->notifier(board::selectedBoardIdProvider).setBoard(QStringLiteral("b1"));
        // Waiting for the failure makes the next read see the failed state and not the loading
        // one, which is also empty.
        QVERIFY_THROWS_EXCEPTION(
            std::exception,
            testing::waitForTask(env.container->future(board::getAllTasksProvider)));
        // The error stays with the tasks provider: this read gives an empty list and does not
        // throw.
        QVERIFY(env.container->read(board::filteredTasksProvider).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TaskFilterProvidersTest)
#include "task_filter_providers_test.moc"
