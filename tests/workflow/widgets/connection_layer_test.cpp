/*
 * Compares two canvases that show the same graph store: one painted repeatedly while it is panned
 * and the graph is edited, the other created afterwards and painted from nothing. Each data row
 * supplies a zoom and a function of steps to run on the first canvas. The second then takes over
 * its size, zoom and scroll position, and the two images are compared channel by channel. The
 * steps repaint between changes, because updates that are merged into one paint would not exercise
 * the kept view.
 */
#include "workflow/models/workflow_graph_store.h"
#include "workflow/widgets/builder_canvas.h"

#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace pelorin::workflow;

namespace {

// Cards on a grid with lines between random pairs, enough that a view holds many of both.
StatePtr makeGraph()
{
    WorkflowBuilderState::NodeList nodes;
    for (int i = 0; i < 60; ++i) {
        // Ten cards to a row, with types cycling through 0, 1 and 2. For example, i = 23 gives
        // column 3, row 2, so position (780, 420) and type 2.
        nodes.append(std::make_shared<const WorkflowNode>(QString::number(1'700'000'000'000 + i),
                                                          QStringLiteral("Node %1").arg(i),
                                                          NodeType(i % 3),
                                                          QPointF((i % 10) * 260, (i / 10) * 210)));
    }
    WorkflowBuilderState::ConnectionList connections;
    // The fixed seed gives every data row the same graph, so a failure can be repeated. The draws
    // are independent, so a line may join a card to itself or repeat an earlier pair.
    QRandomGenerator random(7);
    for (int i = 0; i < 90; ++i) {
        const NodePtr &from = nodes.at(random.bounded(int(nodes.size())));
        const NodePtr &to = nodes.at(random.bounded(int(nodes.size())));
        // The port is drawn from those of the source card's type, so each line starts at a port
        // that its card has.
        const QStringList ports = WorkflowNode::portsOf(from->type());
        connections.append(std::make_shared<const Connection>(
            from->id(), to->id(), ports.at(random.bounded(int(ports.size())))));
    }
    return std::make_shared<const WorkflowBuilderState>(nodes, connections);
}

QImage frameOf(BuilderCanvas &canvas)
{
    canvas.viewport()->repaint();
    // The 32-bit format lets largestDifference read each scan line as an array of QRgb.
    return canvas.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The largest difference of any colour channel between two images of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    // Both images must have the same size, since the bounds come from the first alone. Pixels with
    // red 200 and 190 and equal green and blue give 10.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({largest,
                                std::abs(qRed(rowA[x]) - qRed(rowB[x])),
                                std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                                std::abs(qBlue(rowA[x]) - qBlue(rowB[x]))});
        }
    }
    return largest;
}

} // namespace

using Steps = std::function<void(BuilderCanvas &, WorkflowGraphStore &)>;
// Lets QTest hold the function in a data column, which stores its values by metatype.
Q_DECLARE_METATYPE(Steps)

class ConnectionLayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The view kept between frames (slid by pans, redrawn where lines changed) must show what a
    // canvas drawing the same graph from nothing shows. A line left behind or missing differs
    // by most of the colour range; the edges of antialiased lines cut at other places may
    // differ by a few levels.
    void keptViewMatchesAFreshDrawing_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<Steps>("steps");

        const auto pans = [](BuilderCanvas &canvas, WorkflowGraphStore &) {
            // Covers diagonal, purely horizontal and purely vertical moves in both directions.
            // They add up to (-3, -36), so the view ends near its start after strips have entered
            // from different sides.
            for (const QPointF delta : {QPointF(-37, -23),
                                        QPointF(-51, 0),
                                        QPointF(0, 44),
                                        QPointF(90, 13),
                                        QPointF(-5, -70)}) {
                canvas.panBy(delta);
                // repaint() paints at once, so each pan moves a view that has just been drawn.
                canvas.viewport()->repaint();
            }
        };
        const auto drag = [](BuilderCanvas &canvas, WorkflowGraphStore &store) {
            // The id is copied because the steps below change the store's current state.
            const QString id = store.current()->nodes().at(23)->id();
            store.beginDrag(id);
            for (int i = 0; i < 4; ++i) {
                store.dragBy(id, QPointF(30, 20));
                canvas.viewport()->repaint();
            }
            store.endDrag(id);
        };
        // Deleting a node takes its lines; the lines left keep their order.
        const auto remove = [](BuilderCanvas &canvas, WorkflowGraphStore &store) {
            store.deleteNode(store.current()->nodes().at(12)->id());
            canvas.viewport()->repaint();
            // The state is read again, so index 14 counts in the list already shortened by the
            // first deletion. This last change is left unpainted for the frame the test takes
            // after the steps.
            store.deleteNode(store.current()->nodes().at(14)->id());
        };
        const auto dragAndUndo = [drag](BuilderCanvas &canvas, WorkflowGraphStore &store) {
            drag(canvas, store);
            // The dragged position has to be on screen before the undo, so that the lines must
            // move back.
            canvas.viewport()->repaint();
            store.undo();
        };
        const auto connect = [](BuilderCanvas &canvas, WorkflowGraphStore &store) {
            const auto &nodes = store.current()->nodes();
            store.onConnectionCreated(
                nodes.at(0)->id(), nodes.at(25)->id(), QStringLiteral("default"));
            canvas.viewport()->repaint();
            store.onConnectionCreated(nodes.at(2)->id(), nodes.at(11)->id(), QStringLiteral("if"));
        };

        // The lambda is wrapped in Steps because the value's type must match the column's type
        // exactly.
        QTest::newRow("pans") << 1.0 << Steps(pans);
        QTest::newRow("drag") << 1.0 << Steps(drag);
        QTest::newRow("delete") << 1.0 << Steps(remove);
        QTest::newRow("dragAndUndo") << 1.0 << Steps(dragAndUndo);
        QTest::newRow("connect") << 1.0 << Steps(connect);
        QTest::newRow("zoomedPansAndDrag")
            << 0.7 << Steps([=](BuilderCanvas &c, WorkflowGraphStore &s) {
                   pans(c, s);
                   drag(c, s);
               });
        QTest::newRow("farPansDragAndDelete")
            << 0.3 << Steps([=](BuilderCanvas &c, WorkflowGraphStore &s) {
                   pans(c, s);
                   dragAndUndo(c, s);
                   remove(c, s);
               });
    }

    void keptViewMatchesAFreshDrawing()
    {
        QFETCH(qreal, scale);
        QFETCH(Steps, steps);

        WorkflowGraphStore store;
        store.setCurrent(makeGraph());
        BuilderCanvas canvas(&store);
        canvas.resize(640, 420);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        canvas.scaleTo(scale, QPointF(0, 0));
        canvas.panBy(QPointF(-150, -120));
        // This image is discarded; the call gives the canvas a drawn view for the steps to alter.
        frameOf(canvas);
        steps(canvas, store);
        const QImage kept = frameOf(canvas);

        // Built after the steps, so it sees only the final graph and has no earlier frame to
        // reuse.
        BuilderCanvas fresh(&store);
        fresh.resize(canvas.size());
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        fresh.scaleTo(scale, QPointF(0, 0));
        // Scroll values are copied after scaling, so that the zoom cannot shift them. Replaying
        // the pans instead would give this canvas a history too.
        fresh.horizontalScrollBar()->setValue(canvas.horizontalScrollBar()->value());
        fresh.verticalScrollBar()->setValue(canvas.verticalScrollBar()->value());
        const QImage drawn = frameOf(fresh);

        // Stops the test on a size mismatch, before the pixel loop could read outside the second
        // image.
        QCOMPARE(kept.size(), drawn.size());
        QVERIFY2(largestDifference(kept, drawn) <= 16,
                 qPrintable(
                     QStringLiteral("largest difference %1").arg(largestDifference(kept, drawn))));
    }
};

QTEST_MAIN(ConnectionLayerTest)
#include "connection_layer_test.moc"
