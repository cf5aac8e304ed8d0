/*
 * Tests holders whose state is owned by a notifier object, which changes it through its own
 * methods and publishes it to watchers of its provider. A counter covers synchronous changes and
 * replacement, and a family of page notifiers covers loading that suspends at a gate. Each page
 * load adds one gate to a shared list, so a test picks a load by index and finishes it by opening
 * that gate. The list outlives a single test, so it is emptied before each one, and gates still
 * waiting are opened afterwards.
 */
#include "platform/state/notifier_provider.h"

#include "gate.h"
#include "platform/state/family.h"
#include "platform/state/provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_provider.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace pelorin::platform;
using pelorin::platform::testing::gates;
using pelorin::platform::testing::openRemainingGates;
using pelorin::platform::testing::waitAtNewGate;

namespace {

const StateProvider<QString> corvaleIdProvider{"corvaleId", [](Ref &) {
                                                   return QString();
                                               }};

class CounterNotifier : public Notifier<int>
{
public:
    explicit CounterNotifier(Ref ref)
        : Notifier(std::move(ref), 0)
    {}

    void increment() { setState(state() + 1); }
    void reset() { setState(0); }
};

const NotifierProvider<CounterNotifier> counterProvider{"counter"};

// Watching inside the computation both reads the count and records the dependency, so an increment
// makes this text stale.
const Provider<QString> counterTextProvider{"counterText", [](Ref &ref) {
                                                return QString::number(ref.watch(counterProvider));
                                            }};

/// Loads its page at creation and reloads when the current Corvale changes.
class PageNotifier : public Notifier<AsyncValue<int>>
{
public:
    PageNotifier(Ref ref, QString channelId)
        : Notifier(std::move(ref), AsyncValue<int>::loading())
        , m_channelId(std::move(channelId))
    {
        // The parameter was moved into the base and hides the accessor of the same name, hence
        // this->ref(). Listening reports changes only, so the first load needs its own call below.
        this->ref().listen(corvaleIdProvider, [this](const QString &, const QString &) { load(); });
        load();
    }

    const QString &channelId() const { return m_channelId; }

    // Runs synchronously up to the wait, so the loading state is already published when the call
    // returns. Callers drop the task, and the coroutine goes on by itself once its gate opens.
    QCoro::Task<> load()
    {
        // The notifier can be deleted while the coroutine is suspended, so members may be touched
        // after the wait only if this pointer is still set.
        QPointer<PageNotifier> self(this);
        // Keeps the earlier value readable during a reload: after page 1, the state is reloading
        // and value() is still 1.
        setState(state().reloading());
        try {
            const int page = co_await waitAtNewGate();
            if (!self)
                co_return;
            setState(AsyncValue<int>::data(page));
        } catch (const std::exception &) {
            // A failing wait jumps here past the check above, so the pointer has to be tested
            // again.
            if (self)
                setState(AsyncValue<int>::error(std::current_exception()));
        }
    }

private:
    QString m_channelId;
};

// Equal arguments lead to the same holder, so tests can call pageProvider("general") repeatedly
// and still reach one notifier.
const Family<NotifierProvider<PageNotifier>, QString> pageProvider{
    "page",
    [](Ref &ref, const QString &channelId) {
        return std::make_unique<PageNotifier>(ref, channelId);
    },
    AutoDispose};

} // namespace

class NotifierProviderTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { openRemainingGates(); }

    void init() { gates().clear(); }

    void methodsChangeStateAndWatchersSeeIt()
    {
        ProviderContainer container;
        QObject context;
        QList<int> seen;
        container.watch(counterProvider, &context, [&seen](int value) { seen.append(value); });
        container.notifier(counterProvider).increment();
        container.notifier(counterProvider).increment();
        QCOMPARE(seen, QList<int>({0, 1, 2}));
        QCOMPARE(container.read(counterProvider), 2);
    }

    void unchangedStateIsNotPublished()
    {
        ProviderContainer container;
        QObject context;
        int calls = 0;
        container.watch(counterProvider, &context, [&calls](int) { ++calls; });
        container.notifier(counterProvider).reset();
        QCOMPARE(calls, 1);
    }

    void dependentHolderFollowsNotifierState()
    {
        ProviderContainer container;
        QCOMPARE(container.read(counterTextProvider), QStringLiteral("0"));
        container.notifier(counterProvider).increment();
        QCOMPARE(container.read(counterTextProvider), QStringLiteral("1"));
    }

    void invalidateReplacesNotifier()
    {
        ProviderContainer container;
        QObject context;
        QList<int> seen;
        container.watch(counterProvider, &context, [&seen](int value) { seen.append(value); });
        // Tracks the replaced notifier without owning it, so its deletion can be observed at the
        // end.
        QPointer<CounterNotifier> old(&container.notifier(counterProvider));
        old->increment();
        container.invalidate(counterProvider);
        QCOMPARE(seen, QList<int>({0, 1, 0}));
        QVERIFY(!old->isAttached());
        // The old notifier is detached but not yet deleted, and its change must not reach the new
        // one, which stays at 0.
        old->increment();
        QCOMPARE(container.read(counterProvider), 0);
        QVERIFY(&container.notifier(counterProvider) != old.data());
        // Deferred deletions are delivered explicitly, because processEvents() does not handle
        // them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
    }

    void familyEntryLoadsAtCreation()
    {
        ProviderContainer container;
        QObject context;
        AsyncValue<int> last;
        container.watch(pageProvider("general"), &context, [&last](const AsyncValue<int> &value) {
            last = value;
        });
        QVERIFY(last.isLoading());
        QCOMPARE(container.notifier(pageProvider("general")).channelId(),
                 QStringLiteral("general"));
        // Opening the gate resumes the load inside this call, so the new value is visible without
        // an event loop turn.
        gates().at(0)->open(3);
        QCOMPARE(last.value(), 3);
    }

    void notifierListensToAnotherHolder()
    {
        ProviderContainer container;
        QObject context;
        AsyncValue<int> last;
        container.watch(pageProvider("general"), &context, [&last](const AsyncValue<int> &value) {
            last = value;
        });
        gates().at(0)->open(1);
        // The change reaches the notifier's listener, which starts a second load and so adds the
        // gate at index 1.
        container.set(corvaleIdProvider, QStringLiteral("c2"));
        QVERIFY(last.isReloading());
        QCOMPARE(last.value(), 1);
        gates().at(1)->open(2);
        QCOMPARE(last.value(), 2);
    }

    void disposedNotifierIgnoresLateReply()
    {
        ProviderContainer container;
        auto *context = new QObject;
        QPointer<PageNotifier> notifier(&container.notifier(pageProvider("general")));
        container.watch(pageProvider("general"), context, [](const AsyncValue<int> &) {});
        delete context;
        QCoreApplication::processEvents();
        QVERIFY(!container.exists(pageProvider("general")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(notifier.isNull());
        // Resumes a load whose notifier is gone, so it must end without touching the state. The
        // gate count of 1 shows that no further load began.
        gates().at(0)->open(5);
        QCOMPARE(gates().size(), std::size_t(1));
    }
};

QTEST_GUILESS_MAIN(NotifierProviderTest)
#include "notifier_provider_test.moc"
