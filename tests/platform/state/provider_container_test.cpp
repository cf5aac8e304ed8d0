/*
 * Tests how a container creates, caches, invalidates and drops holders, and how changes travel
 * through dependencies and subscriptions. The providers are constants, while values live in the
 * container that each test builds, so one test's values do not leak into another. Computations and
 * disposers count into globals that are reset before each test, and several computations return
 * the counter itself, so a value tells which run produced it. Tests of automatic disposal turn the
 * event loop by hand, because a holder is dropped there and not at the moment its last watcher
 * goes.
 */
#include "platform/state/provider_container.h"

#include "platform/state/provider.h"
#include "platform/state/state_provider.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace pelorin::platform;

namespace {

int g_computations = 0;
int g_disposals = 0;

const StateProvider<int> counterProvider{"counter", [](Ref &) {
                                             return 0;
                                         }};

// Returns the number of its own run, so a cached read repeats the old number and a recomputation
// gives the next one.
const Provider<int> countedProvider{"counted", [](Ref &) {
                                        return ++g_computations;
                                    }};

const Provider<int> doubledProvider{"doubled", [](Ref &ref) {
                                        ++g_computations;
                                        return ref.watch(counterProvider) * 2;
                                    }};

// Different inputs can give the same result here, which separates recomputing from notifying.
const Provider<int> parityProvider{"parity", [](Ref &ref) {
                                       ++g_computations;
                                       return ref.watch(counterProvider) % 2;
                                   }};

const Provider<int> disposableProvider{"disposable",
                                       [](Ref &ref) {
                                           // Registered anew by each computation, so the count of
                                           // disposals follows the computations that ended, not
                                           // the container.
                                           ref.onDispose([] { ++g_disposals; });
                                           return ++g_computations;
                                       },
                                       AutoDispose};

const Provider<int> keptProvider{"kept", [](Ref &ref) {
                                     ref.onDispose([] { ++g_disposals; });
                                     return ++g_computations;
                                 }};

const Provider<int> stickyProvider{"sticky",
                                   [](Ref &ref) {
                                       // Called during the computation, this overrides the
                                       // AutoDispose flag given below.
                                       ref.keepAlive();
                                       return ++g_computations;
                                   },
                                   AutoDispose};

// Has no AutoDispose flag itself, so it stays after a read and keeps its dependency in use.
const Provider<int> readsDisposableProvider{"readsDisposable", [](Ref &ref) {
                                                return ref.watch(disposableProvider) + 100;
                                            }};

const Provider<int> failingProvider{"failing", [](Ref &) -> int {
                                        throw std::runtime_error("Failed to compute");
                                    }};

extern const Provider<int> loopProvider;
// Watches itself, so computing it asks for its own value before there is one.
const Provider<int> loopProvider{"loop", [](Ref &ref) {
                                     return ref.watch(loopProvider) + 1;
                                 }};

// Starts at a value that no test sets, so it also shows when nothing was heard.
int g_lastHeard = -1;
const Provider<int> listeningProvider{"listening", [](Ref &ref) {
                                          // The listener belongs to the current computation and
                                          // ends when that is invalidated.
                                          ref.listen(counterProvider,
                                                     [](int, int next) { g_lastHeard = next; });
                                          return 0;
                                      }};

} // namespace

class ProviderContainerTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        g_computations = 0;
        g_disposals = 0;
        g_lastHeard = -1;
    }

    void createsHoldersLazilyAndOnce()
    {
        ProviderContainer container;
        QVERIFY(!container.exists(countedProvider));
        QCOMPARE(g_computations, 0);
        QCOMPARE(container.read(countedProvider), 1);
        QCOMPARE(container.read(countedProvider), 1);
        QVERIFY(container.exists(countedProvider));
        QCOMPARE(g_computations, 1);
    }

    // Each round destroys its provider and builds another with the same name, possibly at the same
    // address. A container that told them apart by either would return the cached 1 in round 2
    // instead of computing 2.
    void shortLivedDeclarationsKeepTheirOwnIdentity()
    {
        ProviderContainer container;
        for (int round = 1; round <= 3; ++round) {
            const Provider<int> local{"local", [](Ref &) {
                                          return ++g_computations;
                                      }};
            QCOMPARE(container.read(local), round);
        }
    }

    void containersKeepSeparateValues()
    {
        ProviderContainer first;
        ProviderContainer second;
        first.set(counterProvider, 5);
        QCOMPARE(first.read(counterProvider), 5);
        QCOMPARE(second.read(counterProvider), 0);
    }

    void watchFiresNowAndOnChangeUntilContextIsDestroyed()
    {
        ProviderContainer container;
        QList<int> seen;
        auto *context = new QObject;
        container.watch(counterProvider, context, [&seen](int value) { seen.append(value); });
        QCOMPARE(seen, QList<int>({0}));
        container.set(counterProvider, 3);
        // The function receives the current value, 3, and its result, 4, is stored and published
        // like a set.
        container.update(counterProvider, [](int value) { return value + 1; });
        QCOMPARE(seen, QList<int>({0, 3, 4}));
        // Destroying the context ends the subscription, so the 9 set next is not recorded.
        delete context;
        container.set(counterProvider, 9);
        QCOMPARE(seen, QList<int>({0, 3, 4}));
    }

    void cancelledSubscriptionStopsCallbacks()
    {
        ProviderContainer container;
        QObject context;
        int calls = 0;
        auto subscription = container.watch(counterProvider, &context, [&calls](int) { ++calls; });
        QVERIFY(subscription.isActive());
        subscription.cancel();
        QVERIFY(!subscription.isActive());
        container.set(counterProvider, 1);
        // The single call is the immediate one made by watch(), before the cancellation.
        QCOMPARE(calls, 1);
    }

    void listenReportsChangesOnlyWithPreviousValue()
    {
        ProviderContainer container;
        QObject context;
        QList<QPair<int, int>> changes;
        container.listen(counterProvider, &context, [&changes](int previous, int next) {
            changes.append({previous, next});
        });
        QVERIFY(changes.isEmpty());
        container.set(counterProvider, 2);
        // Setting an equal value is no change, so the next report has 2 as its previous value and
        // no {2, 2} pair appears.
        container.set(counterProvider, 2);
        container.set(counterProvider, 7);
        QCOMPARE(changes, (QList<QPair<int, int>>{{0, 2}, {2, 7}}));
    }

    void watchedDependentRecomputesWhenDependencyChanges()
    {
        ProviderContainer container;
        QObject context;
        QList<int> seen;
        container.watch(doubledProvider, &context, [&seen](int value) { seen.append(value); });
        container.set(counterProvider, 4);
        QCOMPARE(seen, QList<int>({0, 8}));
        // One run for the first watch, giving 0, and one for the change, giving 4 * 2 = 8. No read
        // is needed to trigger the second.
        QCOMPARE(g_computations, 2);
    }

    void unwatchedDependentRecomputesOnNextRead()
    {
        ProviderContainer container;
        QCOMPARE(container.read(doubledProvider), 0);
        container.set(counterProvider, 1);
        container.set(counterProvider, 2);
        // Both changes only mark the holder stale. The next read computes once, from the latest
        // value: 2 * 2 = 4.
        QCOMPARE(g_computations, 1);
        QCOMPARE(container.read(doubledProvider), 4);
        QCOMPARE(g_computations, 2);
    }

    void unchangedResultDoesNotNotify()
    {
        ProviderContainer container;
        QObject context;
        int calls = 0;
        container.watch(parityProvider, &context, [&calls](int) { ++calls; });
        container.set(counterProvider, 2);
        // The change from 0 to 2 runs the computation again, but the parity stays 0, so the
        // callback is not called. The 3 set next gives 1 and is reported.
        QCOMPARE(g_computations, 2);
        QCOMPARE(calls, 1);
        container.set(counterProvider, 3);
        QCOMPARE(calls, 2);
    }

    void invalidateRecomputesAtOnceWhileWatched()
    {
        ProviderContainer container;
        QObject context;
        QList<int> seen;
        container.watch(countedProvider, &context, [&seen](int value) { seen.append(value); });
        // A watched holder cannot wait for a read, so its second run happens inside this call.
        container.invalidate(countedProvider);
        QCOMPARE(g_computations, 2);
        QCOMPARE(seen, QList<int>({1, 2}));
    }

    void invalidateWaitsForNextReadWhileUnwatched()
    {
        ProviderContainer container;
        container.read(keptProvider);
        container.invalidate(keptProvider);
        QCOMPARE(g_computations, 1);
        // The disposer runs at the invalidation itself, although the new computation waits for the
        // read below.
        QCOMPARE(g_disposals, 1);
        QCOMPARE(container.read(keptProvider), 2);
    }

    void invalidateOfUnusedHolderDoesNothing()
    {
        ProviderContainer container;
        container.invalidate(countedProvider);
        // Invalidating must not create a holder that nobody has asked for.
        QVERIFY(!container.exists(countedProvider));
        QCOMPARE(g_computations, 0);
    }

    void invalidateResetsSettableHolder()
    {
        ProviderContainer container;
        container.set(counterProvider, 8);
        container.invalidate(counterProvider);
        // The value set from outside is discarded, and the provider's initial computation supplies
        // 0 again.
        QCOMPARE(container.read(counterProvider), 0);
    }

    void refreshRecomputesAndReturnsNewValue()
    {
        ProviderContainer container;
        QCOMPARE(container.read(countedProvider), 1);
        QCOMPARE(container.refresh(countedProvider), 2);
        // The refreshed value is cached, since a further run would give 3.
        QCOMPARE(container.read(countedProvider), 2);
    }

    void autoDisposeDropsHolderWhenLastWatcherGoes()
    {
        ProviderContainer container;
        auto *first = new QObject;
        auto *second = new QObject;
        container.watch(disposableProvider, first, [](int) {});
        container.watch(disposableProvider, second, [](int) {});
        delete first;
        // This turn gives the container a chance to drop the holder, which the second watcher must
        // prevent.
        QCoreApplication::processEvents();
        QVERIFY(container.exists(disposableProvider));
        delete second;
        QCoreApplication::processEvents();
        QVERIFY(!container.exists(disposableProvider));
        QCOMPARE(g_disposals, 1);
        // The dropped holder's value is gone, so reading creates a new holder with the second
        // run's number.
        QCOMPARE(container.read(disposableProvider), 2);
    }

    void autoDisposeHolderReadWithoutWatcherIsDroppedLater()
    {
        ProviderContainer container;
        QCOMPARE(container.read(disposableProvider), 1);
        // A read alone does not hold it, but it stays until control returns to the event loop, so
        // code in the same turn can still use it.
        QVERIFY(container.exists(disposableProvider));
        QCoreApplication::processEvents();
        QVERIFY(!container.exists(disposableProvider));
        QCOMPARE(g_disposals, 1);
    }

    void rewatchBeforeEventLoopTurnKeepsHolder()
    {
        ProviderContainer container;
        auto *leaving = new QObject;
        QObject arriving;
        container.watch(disposableProvider, leaving, [](int) {});
        delete leaving;
        // The new watcher arrives before the pending drop is carried out. One computation in total
        // shows that the holder was kept and not created again.
        container.watch(disposableProvider, &arriving, [](int) {});
        QCoreApplication::processEvents();
        QVERIFY(container.exists(disposableProvider));
        QCOMPARE(g_computations, 1);
    }

    void keepAliveHolderSurvivesItsWatchers()
    {
        ProviderContainer container;
        auto *context = new QObject;
        container.watch(keptProvider, context, [](int) {});
        delete context;
        QCoreApplication::processEvents();
        QVERIFY(container.exists(keptProvider));
        // The disposer is tied to the end of the computation, not to the departure of watchers.
        QCOMPARE(g_disposals, 0);
    }

    void refKeepAliveKeepsAutoDisposeHolder()
    {
        ProviderContainer container;
        container.read(stickyProvider);
        QCoreApplication::processEvents();
        QVERIFY(container.exists(stickyProvider));
    }

    void dependentKeepsAutoDisposeDependencyAlive()
    {
        ProviderContainer container;
        QCOMPARE(container.read(readsDisposableProvider), 101);
        QCoreApplication::processEvents();
        QVERIFY(container.exists(disposableProvider));
        container.invalidate(readsDisposableProvider);
        // The dependent is computed again, but its dependency still holds 1, so the sum is 101
        // again. Had the dependency been dropped in between, its second run would have given 102.
        QCOMPARE(container.read(readsDisposableProvider), 101);
        QCOMPARE(g_disposals, 0);
    }

    void containerDestructionRunsDisposers()
    {
        {
            ProviderContainer container;
            container.read(keptProvider);
        }
        QCOMPARE(g_disposals, 1);
    }

    void computeFailureReachesReaderAndIsRetried()
    {
        ProviderContainer container;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, container.read(failingProvider));
        // The first failure must not leave a value behind that a second read would return.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, container.read(failingProvider));
    }

    void circularDependencyThrows()
    {
        ProviderContainer container;
        // The cycle has to end in an exception of this type instead of recursing without end.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, container.read(loopProvider));
    }

    void refListenFollowsAnotherHolderWhileCurrent()
    {
        ProviderContainer container;
        container.read(listeningProvider);
        container.set(counterProvider, 6);
        QCOMPARE(g_lastHeard, 6);
        // Nothing reads the holder after this, so no new computation registers a listener and the
        // 7 set next goes unheard.
        container.invalidate(listeningProvider);
        container.set(counterProvider, 7);
        QCOMPARE(g_lastHeard, 6);
    }

    void overrideReplacesValueOrComputation()
    {
        ProviderContainer container;
        container.overrideValue(countedProvider, 42);
        container.overrideWith(doubledProvider,
                               [](Ref &ref) { return ref.watch(counterProvider) + 1; });
        // Set after the replacement computation but before any read, so that computation sees 10
        // and gives 11. The original would have given 20.
        container.overrideValue(counterProvider, 10);
        QCOMPARE(container.read(countedProvider), 42);
        QCOMPARE(container.read(doubledProvider), 11);
        // Neither original computation ran, since each would have raised the counter.
        QCOMPARE(g_computations, 0);
        // Overrides belong to one container, so another still runs the provider's own computation.
        ProviderContainer untouched;
        QCOMPARE(untouched.read(countedProvider), 1);
    }
};

// Supplies the QCoreApplication that the event loop turns above rely on, without needing a
// display.
QTEST_GUILESS_MAIN(ProviderContainerTest)
#include "provider_container_test.moc"
