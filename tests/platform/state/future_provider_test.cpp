/*
 * Checks how a FutureProvider turns a coroutine into an AsyncValue: loading, data, error,
 * reloading with the previous result, and what happens when the container goes away. Loads suspend
 * at gates, and a test decides their finishing order by opening or failing them by index, in the
 * order they were reached. Opening a gate resumes the load within the call, so the tests check
 * results directly afterwards. Counters shared by the providers are reset before each test, and
 * each test has its own container.
 */
#include "platform/state/future_provider.h"

#include "gate.h"
#include "platform/state/provider_container.h"
#include "platform/state/provider_disposed_error.h"
#include "platform/state/state_provider.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace pelorin::platform;
using pelorin::platform::testing::capture;
using pelorin::platform::testing::gates;
using pelorin::platform::testing::openRemainingGates;
using pelorin::platform::testing::waitAtNewGate;

namespace {

int g_loads = 0;
int g_disposals = 0;
// Set by lateReaderProvider after its read of the ref, so it stays false when that read throws.
bool g_finishedAfterContainer = false;

QCoro::Task<int> loadGated(Ref)
{
    // Counted before the suspension, so the number tells how many loads have started, not how many
    // finished.
    ++g_loads;
    const int value = co_await waitAtNewGate();
    co_return value;
}

const FutureProvider<int> gatedProvider{"gated", &loadGated};

const FutureProvider<int> disposableGatedProvider{"disposableGated",
                                                  [](Ref ref) -> QCoro::Task<int> {
                                                      // Registered before the first suspension, so the
                                                      // callback is in place while the load is still
                                                      // waiting.
                                                      ref.onDispose([] { ++g_disposals; });
                                                      const int value = co_await waitAtNewGate();
                                                      co_return value;
                                                  },
                                                  AutoDispose};

const StateProvider<int> boardIdProvider{"boardId", [](Ref &) {
                                             return 1;
                                         }};

QCoro::Task<int> loadForBoard(Ref ref)
{
    ++g_loads;
    // Watched before the wait, so a board change reloads even while this load is suspended. The id
    // is fixed for this run: a later change does not alter its result.
    const int boardId = ref.watch(boardIdProvider);
    const int value = co_await waitAtNewGate();
    // Encodes both inputs in one number: board 2 with gate value 6 gives 206, so a result shows
    // which run produced it.
    co_return boardId * 100 + value;
}

const FutureProvider<int> boardTasksProvider{"boardTasks", &loadForBoard};

QCoro::Task<int> loadImmediately(Ref)
{
    ++g_loads;
    // The result names the run: 10 for the first load after init, 20 for the second.
    co_return g_loads * 10;
}

const FutureProvider<int> immediateProvider{"immediate", &loadImmediately};

QCoro::Task<int> loadAfterGated(Ref ref)
{
    ++g_loads;
    // Both waits for the other provider's data and depends on it, so invalidating gatedProvider
    // runs this computation again too.
    const int base = co_await ref.watchFuture(gatedProvider);
    co_return base + 1;
}

const FutureProvider<int> chainedProvider{"chained", &loadAfterGated};

QCoro::Task<int> loadThenReadAgain(Ref ref)
{
    const int value = co_await waitAtNewGate();
    // The container may be gone by now; the ref then throws and the result is dropped.
    ref.read(boardIdProvider);
    g_finishedAfterContainer = true;
    co_return value;
}

const FutureProvider<int> lateReaderProvider{"lateReader", &loadThenReadAgain};

// Taking the ref by reference works too: it lives as long as the computation.
QCoro::Task<int> loadWithRefByReference(Ref &ref)
{
    const int value = co_await waitAtNewGate();
    // Uses the ref after the suspension, which works only because the Ref object is kept alive
    // until the coroutine ends.
    co_return value + ref.read(boardIdProvider);
}

const FutureProvider<int> refByReferenceProvider{"refByReference", &loadWithRefByReference};

// Gives a task that can be polled with isReady. QCoro starts it at once, so the load has already
// reached its gate when this returns. The provider is copied into the coroutine, but the container
// is only pointed to.
QCoro::Task<int> awaitFuture(ProviderContainer *container, FutureProvider<int> provider)
{
    const int value = co_await container->future(provider);
    co_return value;
}

} // namespace

class FutureProviderTest : public QObject
{
    Q_OBJECT

private slots:
    // Also covers a check that fails midway and returns from the test with gates still closed. The
    // test's container is destroyed by then.
    void cleanup() { openRemainingGates(); }

    void init()
    {
        gates().clear();
        g_loads = 0;
        g_disposals = 0;
        g_finishedAfterContainer = false;
    }

    void loadsThenHoldsData()
    {
        ProviderContainer container;
        QObject context;
        QList<AsyncValue<int>> seen;
        container.watch(
            gatedProvider, &context, [&seen](const AsyncValue<int> &value) { seen.append(value); });
        // Watching reports the current state straight away, so the loading state arrives before
        // any gate opens.
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen[0].isLoading());
        QVERIFY(!seen[0].hasValue());
        QVERIFY(!seen[0].isReloading());
        gates().at(0)->open(7);
        QCOMPARE(seen.size(), 2);
        QVERIFY(!seen[1].isLoading());
        QCOMPARE(seen[1].value(), 7);
    }

    // A watched provider does not wait for the next read: the invalidate itself starts load 2.
    // Until that finishes, the state is loading and still carries the value 1.
    void invalidateWhileWatchedReloadsAtOnceKeepingPreviousData()
    {
        ProviderContainer container;
        QObject context;
        AsyncValue<int> last;
        container.watch(
            gatedProvider, &context, [&last](const AsyncValue<int> &value) { last = value; });
        gates().at(0)->open(1);
        container.invalidate(gatedProvider);
        QCOMPARE(g_loads, 2);
        QVERIFY(last.isLoading());
        QVERIFY(last.isReloading());
        QVERIFY(last.hasValue());
        QCOMPARE(last.value(), 1);
        gates().at(1)->open(2);
        QVERIFY(!last.isLoading());
        QCOMPARE(last.value(), 2);
    }

    void invalidateWhileUnwatchedReloadsAtNextRead()
    {
        ProviderContainer container;
        container.read(gatedProvider);
        gates().at(0)->open(1);
        container.invalidate(gatedProvider);
        // Nobody watches, so the invalidate only marks the entry as stale. The read below starts
        // the second load and gets the old value marked as reloading.
        QCOMPARE(g_loads, 1);
        const AsyncValue<int> value = container.read(gatedProvider);
        QCOMPARE(g_loads, 2);
        QVERIFY(value.isReloading());
        QCOMPARE(value.value(), 1);
    }

    // Unlike an invalidate, a changed dependency drops the old data, because 105 was computed for
    // board 1 and says nothing about board 2.
    void dependencyChangeReloadsWithoutPreviousData()
    {
        ProviderContainer container;
        QObject context;
        AsyncValue<int> last;
        container.watch(
            boardTasksProvider, &context, [&last](const AsyncValue<int> &value) { last = value; });
        gates().at(0)->open(5);
        QCOMPARE(last.value(), 105);
        container.set(boardIdProvider, 2);
        QCOMPARE(g_loads, 2);
        QVERIFY(last.isLoading());
        QVERIFY(!last.hasValue());
        QVERIFY(!last.isReloading());
        gates().at(1)->open(6);
        // Board 2 times 100 plus the gate value 6.
        QCOMPARE(last.value(), 206);
    }

    void olderComputationFinishingLastIsDropped()
    {
        ProviderContainer container;
        QObject context;
        QList<int> published;
        container.watch(boardTasksProvider, &context, [&published](const AsyncValue<int> &value) {
            // Leaves out the loading states, so the list holds finished results alone.
            if (value.hasValue() && !value.isLoading())
                published.append(value.value());
        });
        container.set(boardIdProvider, 2);
        container.set(boardIdProvider, 3);
        // One load for each of the boards 1, 2 and 3, all suspended at the same time.
        QCOMPARE(gates().size(), std::size_t(3));
        // The gates open newest first. Board 3 gives 303, and the older loads would give 202 and
        // 101, but they were superseded and must not overwrite it.
        gates().at(2)->open(3);
        gates().at(1)->open(2);
        gates().at(0)->open(1);
        QCOMPARE(published, QList<int>({303}));
        QCOMPARE(container.read(boardTasksProvider).value(), 303);
    }

    void failureBecomesErrorWithMessage()
    {
        ProviderContainer container;
        QObject context;
        AsyncValue<int> last;
        container.watch(
            gatedProvider, &context, [&last](const AsyncValue<int> &value) { last = value; });
        // Started before the gate fails, so the failure reaches a waiting future as well as the
        // watcher.
        auto outcome = capture(container.future(gatedProvider));
        gates().at(0)->fail("Failed to fetch tasks: 500");
        QCOMPARE(QCoro::waitFor(outcome).error, QStringLiteral("Failed to fetch tasks: 500"));
        QVERIFY(last.hasError());
        QVERIFY(!last.hasValue());
        QVERIFY(!last.isLoading());
        QCOMPARE(last.errorMessage(), QStringLiteral("Failed to fetch tasks: 500"));
        // The stored exception keeps its type, and asking for the value throws it instead of
        // returning a default.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, std::rethrow_exception(last.exception()));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, last.value());
    }

    void futureGivesDataOnceLoaded()
    {
        ProviderContainer container;
        auto task = awaitFuture(&container, gatedProvider);
        QVERIFY(!task.isReady());
        gates().at(0)->open(4);
        QCOMPARE(QCoro::waitFor(task), 4);
        // A future asked for after loading gives the held value and starts no new load, so the
        // count stays at 1.
        QCOMPARE(QCoro::waitFor(container.future(gatedProvider)), 4);
        QCOMPARE(g_loads, 1);
    }

    // The task waits for the provider's settled result, not for the run it began with. The first
    // run ends with 101 but is outdated by then, so the task stays pending until the second gives
    // 202.
    void futureFollowsNewerComputation()
    {
        ProviderContainer container;
        QObject context;
        container.watch(boardTasksProvider, &context, [](const AsyncValue<int> &) {});
        auto task = awaitFuture(&container, boardTasksProvider);
        container.set(boardIdProvider, 2);
        gates().at(0)->open(1);
        QVERIFY(!task.isReady());
        gates().at(1)->open(2);
        QCOMPARE(QCoro::waitFor(task), 202);
    }

    void refreshGivesNewValue()
    {
        ProviderContainer container;
        QCOMPARE(QCoro::waitFor(container.future(immediateProvider)), 10);
        // refresh forces a second load although the first result is still valid, and its future
        // gives the new value, not the old 10.
        QCOMPARE(QCoro::waitFor(container.refresh(immediateProvider)), 20);
        QCOMPARE(container.read(immediateProvider).value(), 20);
    }

    void refreshKeepsPreviousDataWhileReloading()
    {
        ProviderContainer container;
        container.read(gatedProvider);
        gates().at(0)->open(1);
        // The future belongs to the new load, while a read in the meantime still sees the previous
        // value 1 marked as reloading.
        auto task = container.refresh(gatedProvider);
        const AsyncValue<int> reloading = container.read(gatedProvider);
        QVERIFY(reloading.isReloading());
        QCOMPARE(reloading.value(), 1);
        gates().at(1)->open(2);
        QCOMPARE(QCoro::waitFor(task), 2);
    }

    void refreshRethrowsNewError()
    {
        ProviderContainer container;
        container.read(gatedProvider);
        gates().at(0)->open(1);
        auto outcome = capture(container.refresh(gatedProvider));
        gates().at(1)->fail("Failed to fetch boards: 502");
        QCOMPARE(QCoro::waitFor(outcome).error, QStringLiteral("Failed to fetch boards: 502"));
        // The error goes to the caller of refresh and is also stored as the provider's state,
        // replacing the earlier data.
        QCOMPARE(container.read(gatedProvider).errorMessage(),
                 QStringLiteral("Failed to fetch boards: 502"));
    }

    void invalidateAfterErrorKeepsErrorVisibleWhileReloading()
    {
        ProviderContainer container;
        QObject context;
        AsyncValue<int> last;
        container.watch(
            gatedProvider, &context, [&last](const AsyncValue<int> &value) { last = value; });
        gates().at(0)->fail("Failed to fetch user corvales");
        container.invalidate(gatedProvider);
        // An error is kept during a reload just as data is, so a view can go on showing it. The
        // next success clears it.
        QVERIFY(last.isReloading());
        QVERIFY(last.hasError());
        gates().at(1)->open(3);
        QVERIFY(!last.hasError());
        QCOMPARE(last.value(), 3);
    }

    void watchFutureDependsOnTheOtherHolder()
    {
        ProviderContainer container;
        QObject context;
        AsyncValue<int> last;
        container.watch(
            chainedProvider, &context, [&last](const AsyncValue<int> &value) { last = value; });
        gates().at(0)->open(10);
        QCOMPARE(last.value(), 11);
        // One load of chainedProvider and one of gatedProvider. Invalidating the inner one makes
        // both run again, hence 4 below.
        QCOMPARE(g_loads, 2);
        container.invalidate(gatedProvider);
        QCOMPARE(g_loads, 4);
        // chainedProvider has no gate of its own, so gate 1 belongs to the second run of
        // gatedProvider.
        gates().at(1)->open(20);
        QCOMPARE(last.value(), 21);
    }

    void autoDisposeFutureStaysWhileAwaitedThenGoes()
    {
        ProviderContainer container;
        auto task = awaitFuture(&container, disposableGatedProvider);
        // Gives an auto-dispose a chance to happen. The entry has no watcher, but the pending
        // await must keep it alive, or the task would lose its result.
        QCoreApplication::processEvents();
        QVERIFY(container.exists(disposableGatedProvider));
        gates().at(0)->open(1);
        QCOMPARE(QCoro::waitFor(task), 1);
        // With the await finished nothing holds the entry any longer, and it is disposed exactly
        // once.
        QCoreApplication::processEvents();
        QVERIFY(!container.exists(disposableGatedProvider));
        QCOMPARE(g_disposals, 1);
    }

    void overrideValueGivesDataAtOnce()
    {
        ProviderContainer container;
        // The value counts as loaded data from the start: there is no loading state and the
        // original coroutine does not run.
        container.overrideValue(gatedProvider, 99);
        const AsyncValue<int> value = container.read(gatedProvider);
        QVERIFY(!value.isLoading());
        QCOMPARE(value.value(), 99);
        QCOMPARE(g_loads, 0);
    }

    void overrideWithReplacesComputation()
    {
        ProviderContainer container;
        // The replacement has no gate, so the future completes without one being opened. It is the
        // first run, which gives 10.
        container.overrideWith(gatedProvider, &loadImmediately);
        QCOMPARE(QCoro::waitFor(container.future(gatedProvider)), 10);
    }

    void refTakenByReferenceOutlivesSuspension()
    {
        ProviderContainer container;
        auto task = awaitFuture(&container, refByReferenceProvider);
        gates().at(0)->open(10);
        // The gate's 10 plus the initial board id 1, which is read after the suspension.
        QCOMPARE(QCoro::waitFor(task), 11);
    }

    void containerDestroyedWhileComputationIsSuspended()
    {
        // Held by pointer so that the container can be destroyed in the middle of the test, while
        // the load is suspended.
        auto container = std::make_unique<ProviderContainer>();
        container->read(lateReaderProvider);
        container.reset();
        // Resumes the load without its container. Reading the ref throws inside the coroutine,
        // which ends there before setting the flag.
        gates().at(0)->open(1);
        QVERIFY(!g_finishedAfterContainer);
    }

    void awaitOfDestroyedContainerThrows()
    {
        auto container = std::make_unique<ProviderContainer>();
        auto outcome = capture(container->future(gatedProvider));
        // The load can no longer deliver, so the pending await must end with the disposed error.
        // Otherwise waitFor would hang.
        container.reset();
        QVERIFY(QCoro::waitFor(outcome).disposed);
        // Lets the orphaned load run to its end after the container is gone.
        gates().at(0)->open(1);
    }
};

// A QCoreApplication is enough here: nothing uses widgets, but the event loop is needed for
// waitFor and processEvents.
QTEST_GUILESS_MAIN(FutureProviderTest)
#include "future_provider_test.moc"
