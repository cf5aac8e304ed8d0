// The chat feed's batches alone: order, one hand-over per turn, runs by key, and at most one
// hand-over an interval for frames held from workers.
#include "convo/services/frame_batch.h"

#include <QElapsedTimer>
#include <QTest>

using namespace pelorin;
using namespace std::chrono_literals;

namespace {

struct Frame
{
    int number = 0;
    /// The run it may join; none for a frame that goes alone.
    std::optional<QString> channel;
};

using Batch = convo::FrameBatch<Frame>;

/// The numbers of each run of each hand-over.
struct Handed
{
    QList<QList<QList<int>>> batches;
    QList<qint64> atMs;
    QElapsedTimer clock;
};

Batch batchInto(Handed &handed, std::chrono::milliseconds interval)
{
    handed.clock.start();
    return Batch([](const Frame &frame) { return frame.channel; },
                 [&handed](const QList<QList<Frame>> &runs) {
                     QList<QList<int>> numbers;
                     for (const QList<Frame> &run : runs) {
                         numbers.append(QList<int>());
                         for (const Frame &frame : run)
                             numbers.last().append(frame.number);
                     }
                     handed.batches.append(numbers);
                     handed.atMs.append(handed.clock.elapsed());
                 },
                 interval);
}

} // namespace

class FrameBatchTest : public QObject
{
    Q_OBJECT

private slots:
    // Frames of one turn go together at the next, in order; consecutive frames of a channel
    // form a run, a frame without one goes alone.
    void oneTurnGoesAsRunsInOrder()
    {
        Handed handed;
        Batch batch = batchInto(handed, 16ms);
        batch.add({1, "a"});
        batch.add({2, "a"});
        batch.add({3, std::nullopt});
        batch.add({4, std::nullopt});
        batch.add({5, "a"});
        batch.add({6, "b"});
        batch.add({7, "b"});
        QCOMPARE(batch.waiting(), 7);
        QVERIFY(handed.batches.isEmpty());
        QTRY_COMPARE(handed.batches.size(), 1);
        QCOMPARE(handed.batches.first(), (QList<QList<int>>{{1, 2}, {3}, {4}, {5}, {6, 7}}));
        QCOMPARE(batch.waiting(), 0);
        // Nothing more goes without a new frame.
        batch.add({8, "a"});
        QTRY_COMPARE(handed.batches.size(), 2);
        QCOMPARE(handed.batches.last(), (QList<QList<int>>{{8}}));
    }

    // Frames held from workers go at once the first time, then at most once an interval,
    // together, however often more come.
    void heldFramesGoAtMostOnceAnInterval()
    {
        Handed handed;
        Batch batch = batchInto(handed, 200ms);
        batch.hold({1, "a"});
        batch.deliverSoon();
        QCOMPARE(handed.batches.size(), 1);
        for (int i = 2; i <= 5; ++i) {
            batch.hold({i, "a"});
            batch.deliverSoon();
        }
        QCOMPARE(handed.batches.size(), 1);
        QTRY_COMPARE(handed.batches.size(), 2);
        QCOMPARE(handed.batches.last(), (QList<QList<int>>{{2, 3, 4, 5}}));
        QVERIFY(handed.atMs.at(1) - handed.atMs.at(0) >= 200);
    }

    // A batch destroyed with frames waiting hands nothing over later.
    void destroyedBatchHandsNothingOver()
    {
        Handed handed;
        {
            Batch batch = batchInto(handed, 16ms);
            batch.add({1, "a"});
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(handed.batches.isEmpty());
    }
};

QTEST_GUILESS_MAIN(FrameBatchTest)
#include "frame_batch_test.moc"
