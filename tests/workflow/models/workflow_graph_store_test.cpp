/*
 * Exercises WorkflowGraphStore without any window: each test edits a store of its own and reads
 * the result from current(), the node order, the connections and the undo stack. Node ids come
 * from the clock, so a fixed clock is installed before a test and taken away after it. Some tests
 * hold on to a StatePtr from before an edit and compare it after undo, which works because an edit
 * puts a new state in place and leaves the old one as it was. Node order matters too: beginDrag
 * moves the pressed node to the end of the list, and new positions follow from it.
 */
#include "workflow/models/workflow_graph_store.h"

#include "platform/date_format/fixed_clock.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

using namespace pelorin::workflow;
using pelorin::platform::Clock;
using pelorin::platform::FixedClock;

namespace {

QList<QPointF> positions(const WorkflowGraphStore &store)
{
    QList<QPointF> result;
    for (const NodePtr &node : store.current()->nodes())
        result.append(node->position());
    return result;
}

// Ids in list order, not sorted, so that comparing them also checks the reordering done by
// beginDrag.
QStringList ids(const WorkflowGraphStore &store)
{
    QStringList result;
    for (const NodePtr &node : store.current()->nodes())
        result.append(node->id());
    return result;
}

// Adds a node the way a palette tap does, at the position the store proposes. The position has to
// be worked out before the node goes in, since the added node changes the next proposal. The id is
// settled by makeNode, so the returned one can be used to look the node up in the store.
QString addNode(WorkflowGraphStore &store, NodeType type = NodeType::Action)
{
    const WorkflowNode node =
        store.makeNode(QStringLiteral("Send Email"), type, store.calculateNewNodePosition());
    store.handleAddNode(node);
    return node.id();
}

} // namespace

class WorkflowGraphStoreTest : public QObject
{
    Q_OBJECT

private:
    // Time stands still unless a test moves it, which makes the ids predictable. The clock belongs
    // to the test object and not to one test, so a shift made by a test stays in force for later
    // ones; tests therefore read the current value and do not write ids out.
    FixedClock m_clock{QDateTime(QDate(2026, 3, 1), QTime(9, 0))};

private Q_SLOTS:
    // Qt Test runs init and cleanup around every test function and every data row. The clock is
    // handed over by address, so cleanup withdraws it before m_clock can go away.
    void init() { Clock::setCurrent(&m_clock); }
    void cleanup() { Clock::setCurrent(nullptr); }

    void placesNewNodes_data()
    {
        QTest::addColumn<int>("taps");
        QTest::addColumn<QPointF>("dragFirstBy");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("emptyGraph") << 0 << QPointF() << QPointF(200, 200);
        QTest::newRow("secondTap") << 1 << QPointF() << QPointF(300, 300);
        QTest::newRow("thirdTap") << 2 << QPointF() << QPointF(400, 400);
        // The proposal follows the last node in the list plus (100, 100), not the number of nodes.
        // Three taps give 200, 300 and 400; dragging the first node makes it the last, at (200 -
        // 150, 200 - 140) = (50, 60), so the next place is (150, 160).
        QTest::newRow("afterDraggingFirstTo50x60") << 3 << QPointF(-150, -140) << QPointF(150, 160);
        // A press alone is enough to make the first node the last one: it still stands at (200,
        // 200), so the proposal is (300, 300) and not (500, 500).
        QTest::newRow("pressOnFirstWithoutMove") << 3 << QPointF(0, 0) << QPointF(300, 300);
    }

    void placesNewNodes()
    {
        QFETCH(int, taps);
        QFETCH(QPointF, dragFirstBy);
        QFETCH(QPointF, expected);
        WorkflowGraphStore store;
        QString first;
        for (int i = 0; i < taps; ++i) {
            const QString id = addNode(store);
            if (i == 0)
                first = id;
        }
        // Rows with fewer taps must skip the drag even though their offset is zero. In "thirdTap"
        // a mere press would move the first node to the end and turn the expected (400, 400) into
        // (300, 300).
        if (!first.isEmpty() && taps == 3) {
            store.beginDrag(first);
            store.dragBy(first, dragFirstBy);
            store.endDrag(first);
        }
        QCOMPARE(store.calculateNewNodePosition(), expected);
    }

    void keepsNewNodesOnTheCanvas_data()
    {
        QTest::addColumn<QPointF>("requested");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("inside") << QPointF(50, 60) << QPointF(50, 60);
        QTest::newRow("leftOfCanvas") << QPointF(-30, 60) << QPointF(0, 60);
        // The limits apply to the node's top left corner: x goes up to 9760 and y up to 9850, each
        // axis being held on its own.
        QTest::newRow("pastBottomRight") << QPointF(9990, 9990) << QPointF(9760, 9850);
    }

    void keepsNewNodesOnTheCanvas()
    {
        QFETCH(QPointF, requested);
        QFETCH(QPointF, expected);
        WorkflowGraphStore store;
        // The node passes through both makeNode and handleAddNode, and the stored position is what
        // gets checked, so the test does not pin down which of the two holds it to the canvas.
        store.handleAddNode(store.makeNode(QStringLiteral("Loop"), NodeType::Condition, requested));
        QCOMPARE(positions(store), QList<QPointF>{expected});
    }

    void duplicatesWithOffsetAndNewId_data()
    {
        QTest::addColumn<QPointF>("original");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("middle") << QPointF(300, 300) << QPointF(340, 340);
        // The copy is offset by (40, 40) and then held to the canvas: 9760 + 40 goes past the
        // right limit and stays 9760, while y becomes 140.
        QTest::newRow("atRightEdge") << QPointF(9760, 100) << QPointF(9760, 140);
    }

    void duplicatesWithOffsetAndNewId()
    {
        QFETCH(QPointF, original);
        QFETCH(QPointF, expected);
        WorkflowGraphStore store;
        store.handleAddNode(
            store.makeNode(QStringLiteral("If-Else"), NodeType::Condition, original));
        const QString sourceId = addNode(store);
        const NodePtr node = store.current()->nodes().first();
        // The original gets a connection so that the copy can be shown to come without it: the
        // count must still be 1 after duplicating.
        store.onConnectionCreated(node->id(), sourceId, QStringLiteral("if"));

        store.duplicateNode(*node);

        const NodePtr copy = store.current()->nodes().last();
        QCOMPARE(copy->position(), expected);
        QVERIFY(copy->id() != node->id());
        QCOMPARE(copy->title(), node->title());
        QCOMPARE(copy->type(), node->type());
        QCOMPARE(store.current()->connections().size(), 1);
        // Two added nodes, one connection and one duplicate make four steps.
        QCOMPARE(store.undoStack()->count(), 4);
    }

    void deletesNodeWithItsConnectionsInOneStep()
    {
        WorkflowGraphStore store;
        const QString a = addNode(store);
        const QString b = addNode(store);
        const QString victim = addNode(store);
        const QString c = addNode(store);
        store.onConnectionCreated(a, victim, QStringLiteral("default"));
        store.onConnectionCreated(b, victim, QStringLiteral("default"));
        store.onConnectionCreated(victim, c, QStringLiteral("default"));
        // The one connection that does not touch the victim. The other three must go with the
        // node, whether they lead into it or out of it.
        store.onConnectionCreated(a, b, QStringLiteral("default"));
        const StatePtr before = store.current();

        store.deleteNode(victim);
        QCOMPARE(ids(store), (QStringList{a, b, c}));
        QCOMPARE(store.current()->connections().size(), 1);
        QCOMPARE(store.current()->connections().first()->toNodeId(), b);

        store.undo();
        // A single undo has to bring back the node and its three connections together, which is
        // what makes the deletion one step.
        QCOMPARE(store.current(), before);
        QCOMPARE(store.current()->connections().size(), 4);
    }

    void removingWhatIsNotThereChangesNothing()
    {
        WorkflowGraphStore store;
        const QString a = addNode(store);
        const int steps = store.undoStack()->count();
        const StatePtr before = store.current();
        store.deleteNode(QStringLiteral("missing"));
        // The node exists but has no connection to itself, so this covers a missing connection
        // between known ends.
        store.deleteConnection(Connection(a, a, QStringLiteral("default")));
        QCOMPARE(store.current(), before);
        QCOMPARE(store.undoStack()->count(), steps);
    }

    void keepsRepeatedAndSelfConnections_data()
    {
        QTest::addColumn<bool>("toItself");
        QTest::newRow("repeatedBetweenTwoNodes") << false;
        QTest::newRow("repeatedToItself") << true;
    }

    void keepsRepeatedAndSelfConnections()
    {
        QFETCH(bool, toItself);
        WorkflowGraphStore store;
        const QString from = addNode(store, NodeType::Condition);
        const QString to = toItself ? from : addNode(store);
        const Connection connection(from, to, QStringLiteral("else"));
        store.addConnection(connection);
        store.addConnection(connection);
        QCOMPARE(store.current()->connections().size(), 2);
        QCOMPARE(*store.current()->connections().at(0), *store.current()->connections().at(1));

        const int steps = store.undoStack()->index();
        // Connections have no identity beyond their two ends and port, so deleting one removes
        // every equal one, and both go in a single undo step.
        store.deleteConnection(connection);
        QVERIFY(store.current()->connections().isEmpty());
        QCOMPARE(store.undoStack()->index(), steps + 1);
    }

    void dragIsOneUndoStep()
    {
        WorkflowGraphStore store;
        const QString first = addNode(store);
        const QString second = addNode(store);
        const StatePtr beforePress = store.current();
        const int steps = store.undoStack()->count();

        // 120 pointer units at scale 2 arrive as 60 canvas units, in three moves.
        store.beginDrag(first);
        QCOMPARE(ids(store), (QStringList{second, first}));
        store.dragBy(first, QPointF(20, 0));
        store.dragBy(first, QPointF(20, 10));
        store.dragBy(first, QPointF(20, 20));
        store.endDrag(first);
        // The three moves add up: 20 + 20 + 20 = 60 across and 0 + 10 + 20 = 30 down, from (200,
        // 200) to (260, 230).
        QCOMPARE(store.current()->findNode(first)->position(), QPointF(260, 230));
        QCOMPARE(store.undoStack()->count(), steps + 1);
        QVERIFY(store.draggedNodeId().isEmpty());
        const StatePtr afterDrag = store.current();

        store.undo();
        // Undo goes back to the state before the press, not to the one after it, so the reordering
        // done by beginDrag is undone along with the movement.
        QCOMPARE(store.current(), beforePress);
        QCOMPARE(ids(store), (QStringList{first, second}));
        store.redo();
        QCOMPARE(store.current(), afterDrag);

        // A second drag is a step of its own.
        store.beginDrag(second);
        store.dragBy(second, QPointF(5, 5));
        store.endDrag(second);
        QCOMPARE(store.undoStack()->count(), steps + 2);
    }

    void dragIgnoresOtherNodesAndKeepsToTheCanvas()
    {
        WorkflowGraphStore store;
        const QString first = addNode(store);
        const QString second = addNode(store);
        store.beginDrag(first);
        // The drag record names the first node, so a move for another id is ignored and the second
        // node stays where it was added.
        store.dragBy(second, QPointF(50, 50));
        QCOMPARE(store.current()->findNode(second)->position(), QPointF(300, 300));
        // From (200, 200) this would lead to (-4800, 20200), which is held to (0, 9850).
        store.dragBy(first, QPointF(-5000, 20000));
        store.endDrag(first);
        QCOMPARE(store.current()->findNode(first)->position(), QPointF(0, 9850));
    }

    void clickOnHeaderLeavesNoStepAndNoDragRecord()
    {
        WorkflowGraphStore store;
        const QString first = addNode(store);
        const QString second = addNode(store);
        const int steps = store.undoStack()->count();
        store.beginDrag(first);
        store.endDrag(first);
        // The click still brings the node to the end of the list, though no undo step records
        // that.
        QCOMPARE(ids(store), (QStringList{second, first}));
        QCOMPARE(store.undoStack()->count(), steps);
        QVERIFY(store.draggedNodeId().isEmpty());
        // A later move of that node is not a drag any more.
        store.dragBy(first, QPointF(10, 10));
        QCOMPARE(store.current()->findNode(first)->position(), QPointF(200, 200));
    }

    void undoAndRedoWithNothingChangeNothing()
    {
        WorkflowGraphStore store;
        QSignalSpy changes(&store, &WorkflowGraphStore::snapshotChanged);
        store.undo();
        store.redo();
        QCOMPARE(changes.count(), 0);
        addNode(store);
        store.redo();
        // The one signal comes from addNode; undo and redo with nothing to do must stay silent, or
        // the count would be higher.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(store.undoStack()->count(), 1);
    }

    void newChangeEmptiesRedo_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("addNode") << "add";
        QTest::newRow("duplicateNode") << "duplicate";
        QTest::newRow("deleteNode") << "delete";
        QTest::newRow("addConnection") << "connect";
        QTest::newRow("deleteConnection") << "disconnect";
        QTest::newRow("dragNode") << "drag";
    }

    void newChangeEmptiesRedo()
    {
        QFETCH(QString, change);
        WorkflowGraphStore store;
        const QString a = addNode(store);
        const QString b = addNode(store);
        const Connection connection(a, b, QStringLiteral("default"));
        store.addConnection(connection);
        addNode(store);
        // Undoing the third node leaves a step to redo while a, b and their connection are still
        // there for the changes below.
        store.undo();
        QVERIFY(store.undoStack()->canRedo());

        if (change == QLatin1String("add")) {
            addNode(store);
        } else if (change == QLatin1String("duplicate")) {
            store.duplicateNode(*store.current()->findNode(a));
        } else if (change == QLatin1String("delete")) {
            store.deleteNode(b);
        } else if (change == QLatin1String("connect")) {
            store.onConnectionCreated(b, a, QStringLiteral("default"));
        } else if (change == QLatin1String("disconnect")) {
            store.deleteConnection(connection);
        } else {
            store.beginDrag(a);
            store.dragBy(a, QPointF(1, 1));
            store.endDrag(a);
        }
        QVERIFY(!store.undoStack()->canRedo());
        const StatePtr now = store.current();
        // With the redo list emptied this call must leave the state alone; the undone third node
        // may not come back.
        store.redo();
        QCOMPARE(store.current(), now);
    }

    void undoAfterClickKeepsItsOrderForRedo()
    {
        WorkflowGraphStore store;
        const QString first = addNode(store);
        const QString second = addNode(store);
        store.beginDrag(first);
        store.endDrag(first);
        // The click reordered the nodes without a step, so undo takes back the adding of the
        // second node. Redo must then return to the list as it stood when undo was called, second
        // before first, and not to the order right after the node was added.
        store.undo();
        QCOMPARE(ids(store), QStringList{first});
        store.redo();
        QCOMPARE(ids(store), (QStringList{second, first}));
    }

    void bumpsIdsTakenWithinOneMillisecond_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("two") << 2;
        QTest::newRow("five") << 5;
    }

    void bumpsIdsTakenWithinOneMillisecond()
    {
        QFETCH(int, count);
        WorkflowGraphStore store;
        const qint64 now = m_clock.now().toMSecsSinceEpoch();
        QStringList expected;
        for (int i = 0; i < count; ++i) {
            addNode(store);
            // The clock does not move, so the ids count up from it by one: now, now + 1, now + 2
            // and so on.
            expected.append(QString::number(now + i));
        }
        QCOMPARE(ids(store), expected);

        // Two nodes with distinct ids drag and delete one at a time.
        store.beginDrag(expected.first());
        store.dragBy(expected.first(), QPointF(10, 0));
        store.endDrag(expected.first());
        QCOMPARE(store.current()->findNode(expected.at(1))->position(), QPointF(300, 300));
        store.deleteNode(expected.first());
        QCOMPARE(store.current()->nodes().size(), count - 1);
    }

    void bumpsPastAnIdAlreadyInTheGraph()
    {
        WorkflowGraphStore store;
        const qint64 now = m_clock.now().toMSecsSinceEpoch();
        store.handleAddNode(WorkflowNode(
            QString::number(now + 1), QStringLiteral("Loop"), NodeType::Condition, {0, 0}));
        // This id is handed out but no node with it is added, so the store has to remember it by
        // itself for the next call.
        QCOMPARE(store.newNodeId(), QString::number(now));
        m_clock.advanceMSecs(-1);
        // The clock now reads now - 1. The last id given was now, so the next candidate is now +
        // 1, which the "Loop" node already holds, and the result is now + 2. Ids keep rising even
        // when the clock goes back.
        QCOMPARE(store.newNodeId(), QString::number(now + 2));
    }

    void editsShareUnchangedNodes()
    {
        WorkflowGraphStore store;
        addNode(store);
        const NodePtr first = store.current()->nodes().first();
        addNode(store);
        // Both sides are NodePtr, compared without being dereferenced: adding a node carries the
        // existing one over into the new state.
        QCOMPARE(store.current()->nodes().first(), first);
    }
};

// The store needs no window or widget, so the tests run on a plain QCoreApplication.
QTEST_GUILESS_MAIN(WorkflowGraphStoreTest)
#include "workflow_graph_store_test.moc"
