// Builder canvas cost on a large graph, each figure beside the same figure for an empty scene of
// the same size measured in the same run, and their ratio: time to build the scene, its first
// frame, the mean and the slowest frame while panning at scale 1, while zooming between 0.4 and 1
// and in the overview (scale 0.1 in a view tall enough to hold the whole graph), one node drag
// step (the store alone, then with the frame it repaints) and one undo. The pan, zoom and
// overview frames are bounded as ratios to the empty scene's; a miss exits non-zero.
//
//   workflow_canvas_bench [--nodes 2000] [--connections 3000] [--frames 120]

#include "workflow/models/workflow_graph_store.h"
#include "workflow/widgets/builder_canvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>
#include <utility>

using namespace pelorin::workflow;

namespace {

// Bounds on a frame's mean time over the same frame of an empty scene of the same size.
constexpr double panRatioBound = 20;
constexpr double zoomRatioBound = 20;
constexpr double overviewRatioBound = 12;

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
    double panSlowestMs = 0;
    double zoomFrameMs = 0;
    double zoomSlowestMs = 0;
    double overviewFrameMs = 0;
    double overviewSlowestMs = 0;
    double dragStepMs = 0;
    double dragFrameMs = 0;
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

    // Each phase's mean frame and its slowest.
    const auto phase = [&canvas](int count, const std::function<void(int)> &step) {
        double total = 0;
        double slowest = 0;
        for (int i = 0; i < count; ++i) {
            step(i);
            const double ms = renderFrame(canvas);
            total += ms;
            slowest = std::max(slowest, ms);
        }
        return std::pair(total / count, slowest);
    };

    std::tie(figures.panFrameMs, figures.panSlowestMs) = phase(frames, [&canvas](int i) {
        canvas.panBy(QPointF(i % 40 < 20 ? -37 : 37, i % 60 < 30 ? -23 : 23));
    });

    // A zoom in and back out, as a wheel makes it; no scale comes twice, so no frame finds what
    // an earlier one drew at its scale.
    const QPointF middle(530, 332);
    std::tie(figures.zoomFrameMs, figures.zoomSlowestMs) =
        phase(frames, [&canvas, middle, frames](int i) {
            const int half = std::max(frames / 2, 1);
            const qreal in = i < half ? double(i) / half : (frames - i - 0.5) / half;
            canvas.scaleTo(0.4 + 0.6 * in, middle);
        });

    // At the smallest scale the canvas's 10,000 units take 1,000 pixels: a view that tall, with
    // the canvas's corner in its corner, holds every node. The first frame draws it all.
    canvas.resize(1060, 1000);
    canvas.resetView();
    std::tie(figures.overviewFrameMs, figures.overviewSlowestMs) =
        phase(frames / 4 + 1, [&canvas](int i) {
            if (i == 0)
                canvas.scaleTo(BuilderCanvas::minScale, QPointF(0, 0));
        });

    canvas.resize(1060, 664);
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
        // The same moves with the frame each one repaints, the node in the middle of the view.
        const NodePtr node = store.current()->findNode(id);
        canvas.panBy(QPointF(530, 332) - node->position());
        renderFrame(canvas);
        store.beginDrag(id);
        timer.restart();
        for (int i = 0; i < steps; ++i) {
            store.dragBy(id, QPointF(i % 2 ? 3 : -2, 1));
            canvas.viewport()->repaint();
        }
        figures.dragFrameMs = double(timer.nsecsElapsed()) / 1e6 / steps;
        store.endDrag(id);
        store.undo();
        timer.restart();
        store.undo();
        figures.undoMs = double(timer.nsecsElapsed()) / 1e6;
    }
    return figures;
}

struct Row
{
    const char *name;
    double Figures::*figure;
    // The bound on the ratio to the empty scene, or none (0).
    double bound;
};

// Prints the table; false when a ratio is over its bound.
bool print(const QString &title, const Figures &graph, const Figures &empty)
{
    std::printf("%s, against an empty scene of the same size in the same run\n", qPrintable(title));
    std::printf("%-16s %12s %12s %8s   %s\n", "", "graph", "empty scene", "ratio", "bound");
    const Row rows[] = {
        {"build", &Figures::buildMs, 0},
        {"first frame", &Figures::firstFrameMs, 0},
        {"pan frame", &Figures::panFrameMs, panRatioBound},
        {"  slowest", &Figures::panSlowestMs, 0},
        {"zoom frame", &Figures::zoomFrameMs, zoomRatioBound},
        {"  slowest", &Figures::zoomSlowestMs, 0},
        {"overview frame", &Figures::overviewFrameMs, overviewRatioBound},
        {"  slowest", &Figures::overviewSlowestMs, 0},
        {"drag step", &Figures::dragStepMs, 0},
        {"drag frame", &Figures::dragFrameMs, 0},
        {"undo", &Figures::undoMs, 0},
    };
    bool held = true;
    for (const Row &row : rows) {
        const double ours = graph.*row.figure;
        const double reference = empty.*row.figure;
        std::printf("%-16s %9.3f ms %9.3f ms ", row.name, ours, reference);
        if (reference > 0)
            std::printf("%7.1fx", ours / reference);
        else
            std::printf("%8s", "-");
        if (row.bound > 0) {
            const bool rowHeld = reference > 0 && ours / reference <= row.bound;
            held = held && rowHeld;
            std::printf("   %.0fx: %s", row.bound, rowHeld ? "held" : "MISSED");
        }
        std::printf("\n");
    }
    return held;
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

    const Figures empty = measure(makeGraph(0, 0), frames);
    const Figures graph = measure(makeGraph(nodes, connections), frames);
    const bool held =
        print(QStringLiteral("Workflow canvas, %1 nodes and %2 lines, mean of %3 frames")
                  .arg(nodes)
                  .arg(connections)
                  .arg(frames),
              graph,
              empty);
    return held ? 0 : 1;
}
