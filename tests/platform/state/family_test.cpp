/*
 * Checks that a Family makes a separate provider entry for each distinct key, and that entries can
 * be shared, disposed, invalidated and overridden singly or as a whole family. The families are
 * file-wide constants, while their state lives in the ProviderContainer that each test creates.
 * Builders count their runs in g_loads, so the tests can tell a cached entry from a new
 * computation. Gated loads stay suspended until a test opens their gate.
 */
#include "platform/state/family.h"

#include "gate.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider.h"
#include "platform/state/provider_container.h"

#include <QCoreApplication>
#include <QDate>
#include <QTest>

#include <memory>

using namespace pelorin::platform;
using pelorin::platform::testing::gates;
using pelorin::platform::testing::openRemainingGates;

namespace {

int g_loads = 0;
// Keys of squareProvider entries in the order their dispose callbacks ran.
QList<int> g_disposedKeys;

// A key compared by value. The defaulted equality covers both fields, and equal keys must also
// hash equally, so qHash may use no field that equality ignores.
struct ScheduleParams
{
    QString roomId;
    int minutes = 0;

    bool operator==(const ScheduleParams &other) const = default;
};

// Stands in the same namespace as ScheduleParams so that argument-dependent lookup finds it when
// the type is hashed.
size_t qHash(const ScheduleParams &params, size_t seed = 0)
{
    return qHashMulti(seed, params.roomId, params.minutes);
}

// The key is taken by value, so the coroutine owns its copy. Nothing is awaited and QCoro tasks
// start at once, so the first read already holds data.
QCoro::Task<QString> loadBoard(Ref, QString boardId)
{
    ++g_loads;
    co_return QStringLiteral("board ") + boardId;
}

const Family<FutureProvider<QString>, QString> boardProvider{"board", &loadBoard};

const Family<Provider<int>, QDate> dayOfMonthProvider{"dayOfMonth", [](Ref &, const QDate &day) {
                                                          ++g_loads;
                                                          return day.day();
                                                      }};

const Family<Provider<int>, int> squareProvider{
    "square",
    [](Ref &ref, const int &number) {
        // number is captured by value because the callback runs long after the builder, and its
        // reference parameter, are gone.
        ref.onDispose([number] { g_disposedKeys.append(number); });
        ++g_loads;
        return number * number;
    },
    AutoDispose};

QCoro::Task<int> schedule(Ref, ScheduleParams params)
{
    ++g_loads;
    co_return params.minutes;
}

// Identity is used like a pointer here. The key is the shared object itself and not its contents.
QCoro::Task<int> scheduleOnce(Ref, Identity<ScheduleParams> params)
{
    ++g_loads;
    co_return params->minutes;
}

const Family<FutureProvider<int>, ScheduleParams> scheduleProvider{"schedule", &schedule};

const Family<FutureProvider<int>, Identity<ScheduleParams>> scheduleOnceProvider{"scheduleOnce",
                                                                                 &scheduleOnce};

QCoro::Task<int> loadGatedRoom(Ref, QString)
{
    ++g_loads;
    // The load is counted before it suspends, so g_loads rises when a load starts. Gates are
    // numbered in the order in which loads reach them.
    const int value = co_await pelorin::platform::testing::waitAtNewGate();
    co_return value;
}

const Family<FutureProvider<int>, QString> roomScheduleProvider{"roomSchedule", &loadGatedRoom};

} // namespace

class FamilyTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after a test's locals are destroyed, so loads still suspended resume with their
    // container already gone.
    void cleanup() { openRemainingGates(); }

    void init()
    {
        g_loads = 0;
        g_disposedKeys.clear();
        gates().clear();
    }

    void holdsOneEntryPerKey()
    {
        ProviderContainer container;
        QCOMPARE(container.read(boardProvider("a")).value(), QStringLiteral("board a"));
        QCOMPARE(container.read(boardProvider("b")).value(), QStringLiteral("board b"));
        QCOMPARE(container.read(boardProvider("a")).value(), QStringLiteral("board a"));
        // Three reads over two keys make two loads, because the second read of "a" uses the
        // existing entry.
        QCOMPARE(g_loads, 2);
        QVERIFY(container.exists(boardProvider("a")));
        QVERIFY(!container.exists(boardProvider("c")));
    }

    void keysOfOtherTypes()
    {
        ProviderContainer container;
        QCOMPARE(container.read(dayOfMonthProvider(QDate(2024, 3, 9))), 9);
        QCOMPARE(container.read(dayOfMonthProvider(QDate(2024, 3, 9))), 9);
        // April gives the same result 9 as March but is another key, so it loads again and the
        // count becomes 2.
        QCOMPARE(container.read(dayOfMonthProvider(QDate(2024, 4, 9))), 9);
        QCOMPARE(g_loads, 2);
        QCOMPARE(container.read(squareProvider(4)), 16);
    }

    void parameterRecordsCompareByValue()
    {
        ProviderContainer container;
        const ScheduleParams first{QStringLiteral("room-1"), 30};
        const ScheduleParams same{QStringLiteral("room-1"), 30};
        const ScheduleParams other{QStringLiteral("room-1"), 45};
        QCOMPARE(QCoro::waitFor(container.future(scheduleProvider(first))), 30);
        QCOMPARE(QCoro::waitFor(container.future(scheduleProvider(same))), 30);
        QCOMPARE(g_loads, 1);
        QCOMPARE(QCoro::waitFor(container.future(scheduleProvider(other))), 45);
        QCOMPARE(g_loads, 2);
    }

    // Both records hold equal fields, yet the lookalike is a separate object and gets its own
    // entry. With plain ScheduleParams keys the count would stay at 1.
    void identityRecordsEqualOnlyThemselves()
    {
        ProviderContainer container;
        auto first = std::make_shared<const ScheduleParams>(ScheduleParams{"room-1", 30});
        auto lookalike = std::make_shared<const ScheduleParams>(ScheduleParams{"room-1", 30});
        QCOMPARE(QCoro::waitFor(container.future(scheduleOnceProvider(first))), 30);
        QCOMPARE(QCoro::waitFor(container.future(scheduleOnceProvider(first))), 30);
        QCOMPARE(g_loads, 1);
        QCOMPARE(QCoro::waitFor(container.future(scheduleOnceProvider(lookalike))), 30);
        QCOMPARE(g_loads, 2);
    }

    void autoDisposeEntriesGoOneByOne()
    {
        ProviderContainer container;
        // On the heap so that the watcher of key 2 can go while the watcher of key 3 remains.
        auto *first = new QObject;
        QObject second;
        container.watch(squareProvider(2), first, [](int) {});
        container.watch(squareProvider(3), &second, [](int) {});
        delete first;
        // Lets the event loop turn before checking that the unwatched entry is gone.
        QCoreApplication::processEvents();
        QVERIFY(!container.exists(squareProvider(2)));
        QVERIFY(container.exists(squareProvider(3)));
        QCOMPARE(g_disposedKeys, QList<int>({2}));
    }

    void invalidateOneEntryLeavesOthers()
    {
        ProviderContainer container;
        QObject context;
        container.watch(roomScheduleProvider("a"), &context, [](const AsyncValue<int> &) {});
        container.watch(roomScheduleProvider("b"), &context, [](const AsyncValue<int> &) {});
        container.invalidate(roomScheduleProvider("a"));
        // Two loads from the watches plus one for "a", which reloads at once because it is
        // watched.
        QCOMPARE(g_loads, 3);
    }

    void invalidateFamilyReloadsEveryEntry()
    {
        ProviderContainer container;
        QObject context;
        container.watch(roomScheduleProvider("a"), &context, [](const AsyncValue<int> &) {});
        container.watch(roomScheduleProvider("b"), &context, [](const AsyncValue<int> &) {});
        // Gate 0 belongs to "a" and gate 1 to "b", in the order of the watches. Both need data
        // first, so that the reload has a previous value to keep.
        gates().at(0)->open(1);
        gates().at(1)->open(2);
        container.invalidate(roomScheduleProvider);
        QCOMPARE(g_loads, 4);
        const AsyncValue<int> reloading = container.read(roomScheduleProvider("b"));
        QVERIFY(reloading.isReloading());
        QCOMPARE(reloading.value(), 2);
    }

    void overrideReplacesEveryEntry()
    {
        ProviderContainer container;
        container.overrideWith(squareProvider, [](Ref &, const int &number) { return -number; });
        QCOMPARE(container.read(squareProvider(5)), -5);
        // The replaced builder is the one that counts, so zero shows that it never ran.
        QCOMPARE(g_loads, 0);
    }

    void overrideOfOneEntryWinsOverFamily()
    {
        ProviderContainer container;
        container.overrideWith(squareProvider, [](Ref &, const int &number) { return -number; });
        container.overrideValue(squareProvider(2), 100);
        // The family override alone would give -2 here. The value set for this one key takes
        // precedence, while key 3 still gets -3.
        QCOMPARE(container.read(squareProvider(2)), 100);
        QCOMPARE(container.read(squareProvider(3)), -3);
    }
};

QTEST_GUILESS_MAIN(FamilyTest)
#include "family_test.moc"
