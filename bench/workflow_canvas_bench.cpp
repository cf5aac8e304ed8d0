// Builder canvas cost on a large graph, against an empty scene as the baseline: time to build
// the scene, its first frame, frame time while panning and while zooming, and one node drag step
// and one undo.
//
//   workflow_canvas_bench [--nodes 2000] [--connections 3000] [--frames 120]

#include "workflow/models/workflow_graph_store.h"
#include "workflow/widgets/builder_canvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>
#include <QWindow>

#include <cstdio>

using namespace pelorin::workflow;

namespace {

int option(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

// Nodes on a grid over the whole canvas, kinds in turn; connections between random pairs from
// a fixed seed, leaving each node by one of its own ports.
StatePtr makeGraph(int nodeCount, int connectionCount)
{
    WorkflowBuilderState::NodeList nodes;
    const int columns = 40;
    for (int i = 0; i < nodeCount; ++i) {
        const auto type = NodeType(i % 3);
        const QPointF at((i % columns) * 245.0, (i / columns) * 195.0);
        nodes.append(std::make_shared<const WorkflowNode>(QString::number(1'700'000'000'000 + i),
                                                          QStringLiteral("Node %1").arg(i),
                                                          type,
                                                          WorkflowGraphStore::clampToCanvas(at)));
    }
    WorkflowBuilderState::ConnectionList connections;
    QRandomGenerator random(20);
    for (int i = 0; i < connectionCount && nodeCount > 0; ++i) {
        const NodePtr &from = nodes.at(random.bounded(nodeCount));
        const NodePtr &to = nodes.at(random.bounded(nodeCount));
        const QStringList ports = WorkflowNode::portsOf(from->type());
        connections.append(std::make_shared<const Connection>(
            from->id(), to->id(), ports.at(random.bounded(int(ports.size())))));
    }
    return std::make_shared<const WorkflowBuilderState>(nodes, connections);
}

struct Figures
{
    double buildMs = 0;
    double firstFrameMs = 0;
    double panFrameMs = 0;
    double zoomFrameMs = 0;
    double overviewFrameMs = 0;
    double dragStepMs = 0;
    double undoMs = 0;
};

// One frame as the window draws it: a synchronous repaint of the view into its backing store.
double renderFrame(BuilderCanvas &canvas)
{
    QElapsedTimer timer;
    timer.start();
    canvas.viewport()->repaint();
    return double(timer.nsecsElapsed()) / 1e6;
}

Figures measure(const StatePtr &graph, int frames)
{
    Figures figures;
    WorkflowGraphStore store;
    store.setCurrent(graph);

    QElapsedTimer timer;
    timer.start();
    BuilderCanvas canvas(&store);
    canvas.resize(1060, 664);
    canvas.resetView();
    figures.buildMs = double(timer.nsecsElapsed()) / 1e6;
    canvas.show();
    // A frame is drawn only into an exposed window; wait (boundedly) until it is.
    for (int i = 0; i < 200 && !(canvas.windowHandle() && canvas.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    figures.firstFrameMs = renderFrame(canvas);

    double total = 0;
    for (int i = 0; i < frames; ++i) {
        canvas.panBy(QPointF(i % 40 < 20 ? -37 : 37, i % 60 < 30 ? -23 : 23));
        total += renderFrame(canvas);
    }
    figures.panFrameMs = total / frames;

    total = 0;
    const QPointF middle(530, 332);
    for (int i = 0; i < frames; ++i) {
        canvas.scaleTo(0.4 + 0.6 * double(i % 20) / 20.0, middle);
        total += renderFrame(canvas);
    }
    figures.zoomFrameMs = total / frames;

    canvas.scaleTo(BuilderCanvas::minScale, QPointF(0, 0));
    total = 0;
    for (int i = 0; i < frames / 4 + 1; ++i)
        total += renderFrame(canvas);
    figures.overviewFrameMs = total / (frames / 4 + 1);

    canvas.resetView();
    if (!graph->nodes().isEmpty()) {
        const QString id = graph->nodes().at(graph->nodes().size() / 2)->id();
        const int steps = 200;
        store.beginDrag(id);
        timer.restart();
        for (int i = 0; i < steps; ++i)
            store.dragBy(id, QPointF(i % 2 ? 3 : -2, 1));
        figures.dragStepMs = double(timer.nsecsElapsed()) / 1e6 / steps;
        store.endDrag(id);
        timer.restart();
        store.undo();
        figures.undoMs = double(timer.nsecsElapsed()) / 1e6;
    }
    return figures;
}

void print(const char *name, const Figures &f)
{
    std::printf(
        "%-22s build %8.2f ms | first frame %8.2f ms | pan frame %7.2f ms | zoom frame %7.2f ms | "
        "overview frame %7.2f ms | drag step %7.3f ms | undo %7.3f ms\n",
        name,
        f.buildMs,
        f.firstFrameMs,
        f.panFrameMs,
        f.zoomFrameMs,
        f.overviewFrameMs,
        f.dragStepMs,
        f.undoMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int nodes = option(args, QStringLiteral("--nodes"), 2000);
    const int connections = option(args, QStringLiteral("--connections"), 3000);
    const int frames = option(args, QStringLiteral("--frames"), 120);

    print("empty scene", measure(makeGraph(0, 0), frames));
    const QByteArray label =
        QStringLiteral("%1 nodes, %2 lines").arg(nodes).arg(connections).toUtf8();
    print(label.constData(), measure(makeGraph(nodes, connections), frames));
    return 0;
}
