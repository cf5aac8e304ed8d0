/*
 * Mirrors the store's graph as cards and lines in a graphics scene and turns gestures into store
 * operations. Gesture handlers leave the items alone: they call the store, and applySnapshot
 * brings the item tables into step with whatever state snapshotChanged then delivers. Zoom and pan
 * live only in the view's transform and scroll bars. The scene owns the cards and the connection
 * layer, while the canvas owns the connection items, so the tables' plain pointers must be dropped
 * together with the items.
 */
#include "builder_canvas.h"

#include "connection_item.h"
#include "connection_layer.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/long_press_detector.h"
#include "node_item.h"
#include "workflow/models/connection_geometry.h"
#include "workflow/models/workflow_graph_store.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace pelorin::workflow {

namespace {
constexpr qreal keyZoomFactor = 1.25;
} // namespace

BuilderCanvas::BuilderCanvas(WorkflowGraphStore *store, QWidget *parent)
    : QGraphicsView(parent)
    , m_store(store)
    , m_scene(new QGraphicsScene(this))
{
    const qreal size = WorkflowGraphStore::canvasSize;
    // The canvas plus its margin on both sides: 10000 units with a margin of 1000 give a rectangle
    // from -1000 to 11000. Being fixed, it also fixes how far the view can scroll.
    m_scene->setSceneRect(-panMargin, -panMargin, size + 2 * panMargin, size + 2 * panMargin);
    m_scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    // Below every card; cards get z values above 0.
    m_layer = new ConnectionLayer(m_scene->sceneRect());
    // Below the -1 that a new card holds until restack places it.
    m_layer->setZValue(-2);
    m_scene->addItem(m_layer);
    setScene(m_scene);
    setObjectName(QStringLiteral("workflowCanvas"));
    setAccessibleName(tr("Workflow canvas"));
    setFrameShape(QFrame::NoFrame);
    // The hidden scroll bars still hold the pan position; scaleTo, resetView and panBy move the
    // view through them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Matters only when the scene is smaller than the viewport: at scale 0.1 its 12000 units take
    // 1200 pixels, and a wider view would otherwise centre them.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setDragMode(ScrollHandDrag);
    // scaleTo corrects the scroll position itself; an anchor of the view's own would move the
    // canvas a second time.
    setTransformationAnchor(NoAnchor);
    setResizeAnchor(NoAnchor);
    // No smooth pixmap hint: nothing on the canvas is a scaled picture, and with it the raster
    // engine copies even the cards' cached images the slow way.
    setRenderHint(QPainter::Antialiasing);
    setViewportUpdateMode(SmartViewportUpdate);
    setOptimizationFlag(DontAdjustForAntialiasing);
    // Items get the painter as the one before left it, so each must set the pen, brush and hints
    // it depends on.
    setOptimizationFlag(DontSavePainterState);
    setCacheMode(CacheNone);
    setFocusPolicy(Qt::StrongFocus);

    // A long press on the empty canvas acts as a secondary tap; the view's hand drag must see
    // its release.
    m_longPress = new global::LongPressDetector(viewport());
    // One pixel under the drag distance, so a movement long enough to be a drag is already beyond
    // the slop.
    m_longPress->setSlop(QApplication::startDragDistance() - 1);
    m_longPress->setPassesRelease(true);
    m_longPress->setStartsAt([this](QPoint at) { return cardAt(mapToScene(at)) == nullptr; });
    connect(m_longPress, &global::LongPressDetector::longPressed, this, [this](QPoint at) {
        handleCanvasSecondaryTap(at);
    });

    connect(m_store,
            &WorkflowGraphStore::snapshotChanged,
            this,
            [this](const StatePtr &, const StatePtr &current) { applySnapshot(current); });
    // The signal reports only later changes, so the state the store already holds is applied here.
    applySnapshot(m_store->current());
    resetView();
}

BuilderCanvas::~BuilderCanvas()
{
    // Cards call back into the canvas while the scene deletes them; clear them first.
    m_nodeItems.clear();
    m_connectionsByNode.clear();
    // This deletes the layer as well as the cards. The layer keeps plain pointers to the
    // connection items, so it has to go before they do.
    m_scene->clear();
    qDeleteAll(m_connectionItems);
    m_connectionItems.clear();
}

qreal BuilderCanvas::scaleFactor() const
{
    const QTransform t = transform();
    // Each hypot is the length of a unit axis after the transform, so a rotation would not change
    // the result. A plain scale of 1.25 gives hypot(1.25, 0) = 1.25.
    return std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}

void BuilderCanvas::scaleTo(qreal factor, QPointF viewportAnchor)
{
    const qreal clamped = std::clamp(factor, minScale, maxScale);
    // Must be read before the transform changes. Afterwards the same canvas point is mapped back,
    // and the scroll bars take up the pixels it moved: a point 100 pixels from the left that lands
    // at 200 needs 100 more scroll. At the end of the scroll range the bars stop, and the anchor
    // can drift.
    const QPointF anchorOnCanvas = mapToScene(viewportAnchor.toPoint());
    setTransform(QTransform::fromScale(clamped, clamped));
    const QPointF shift = mapFromScene(anchorOnCanvas) - viewportAnchor.toPoint();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(shift.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(shift.y()));
    updateCardCaching();
}

void BuilderCanvas::resetView()
{
    // The scale is reset first because corner must be measured at scale 1. If the canvas origin
    // then lies at pixel (-300, 40), scrolling by -300 and 40 brings it to (0, 0).
    setTransform(QTransform());
    const QPoint corner = mapFromScene(QPointF(0, 0));
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + corner.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + corner.y());
    updateCardCaching();
}

void BuilderCanvas::panBy(QPointF delta)
{
    const qreal scale = scaleFactor();
    // Scroll values are pixels and grow as the canvas slides left, hence the scale and the minus
    // sign: a delta of 20 at scale 0.5 lowers the value by 10.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - qRound(delta.x() * scale));
    verticalScrollBar()->setValue(verticalScrollBar()->value() - qRound(delta.y() * scale));
}

void BuilderCanvas::dropConnector(const ConnectorItem &item, QPoint viewportPoint)
{
    m_store->handleAddNode(m_store->makeNode(item.title, item.type, mapToScene(viewportPoint)));
}

QList<ConnectionItem *> BuilderCanvas::connectionItems() const
{
    return m_connectionItems.values();
}

void BuilderCanvas::handleCanvasSecondaryTap(QPoint viewportPoint)
{
    const StatePtr state = m_store->current();
    const qsizetype index = ConnectionGeometry::connectionAt(*state, mapToScene(viewportPoint));
    if (index < 0)
        return;
    // Copied, since the menu stays open after this method returns and the store may have moved to
    // another state by the time the action is triggered.
    const Connection chosen = *state->connections().at(index);
    if (m_connectionMenu)
        m_connectionMenu->close();
    auto *menu = new QMenu(this);
    // The menu deletes itself on closing, and the QPointer m_connectionMenu then reads null.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(tr("Connection menu"));
    QAction *remove =
        menu->addAction(global::IconFont::icon(QStringLiteral("delete")), tr("Delete Connection"));
    connect(
        remove, &QAction::triggered, this, [this, chosen]() { m_store->deleteConnection(chosen); });
    m_connectionMenu = menu;
    menu->popup(viewport()->mapToGlobal(viewportPoint));
}

void BuilderCanvas::pressNode(const QString &id)
{
    // A press on a card starts a drag and must not also ripen into a long press on the canvas.
    m_longPress->cancel();
    m_store->beginDrag(id);
}

void BuilderCanvas::dragNode(const QString &id, QPointF screenDelta, QPoint globalPos)
{
    // The pointer moves in pixels and the store counts canvas units: 30 pixels at scale 0.5 are 60
    // units.
    m_store->dragBy(id, screenDelta / scaleFactor());
    autoPanIfNeeded(globalPos);
}

void BuilderCanvas::releaseNode(const QString &id)
{
    m_store->endDrag(id);
}

void BuilderCanvas::dropPort(const QString &fromNodeId, const QString &port, QPointF scenePos)
{
    // The drop counts anywhere on a card, not just on a port.
    NodeItem *target = cardAt(scenePos);
    // Triggers start a workflow; nothing leads into them.
    if (!target || target->node()->type() == NodeType::Trigger)
        return;
    m_store->onConnectionCreated(fromNodeId, target->nodeId(), port);
}

void BuilderCanvas::duplicateNode(const QString &id)
{
    // An id that is not in the current state duplicates nothing.
    if (const NodePtr node = m_store->current()->findNode(id))
        m_store->duplicateNode(*node);
}

void BuilderCanvas::deleteNode(const QString &id)
{
    m_store->deleteNode(id);
}

// Has work only where the view shows more than the scene, as it can when zoomed far out.
void BuilderCanvas::drawBackground(QPainter *painter, const QRectF &rect)
{
    // The connection layer draws the background under itself.
    if (!m_layer->boundingRect().contains(rect))
        ConnectionLayer::paintBackground(painter, rect);
}

void BuilderCanvas::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y();
    if (steps == 0) {
        event->ignore();
        return;
    }
    // An exponential, so several small deltas zoom as far as one large one and an equal turn back
    // undoes them. A usual wheel notch of 120 gives about 1.2, and -120 about 0.84.
    scaleTo(scaleFactor() * std::pow(1.0015, steps), event->position());
    event->accept();
}

void BuilderCanvas::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // A right press on a card goes on to the base class, which delivers it to the card.
    const bool onCard = cardAt(mapToScene(point)) != nullptr;
    if (event->button() == Qt::RightButton && !onCard) {
        handleCanvasSecondaryTap(point);
        event->accept();
        return;
    }
    QGraphicsView::mousePressEvent(event);
}

void BuilderCanvas::keyPressEvent(QKeyEvent *event)
{
    // Keyboard zoom around the middle of the view, for users without a wheel.
    if (event->modifiers() & Qt::ControlModifier) {
        const QPointF middle = viewport()->rect().center();
        // On many keyboards plus is shifted equals, so Ctrl with the unshifted key zooms in too.
        if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) {
            scaleTo(scaleFactor() * keyZoomFactor, middle);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Minus) {
            scaleTo(scaleFactor() / keyZoomFactor, middle);
            event->accept();
            return;
        }
    }
    QGraphicsView::keyPressEvent(event);
}

// Takes the end positions from the cards, not from a state, so the cards must be up to date before
// it is called. A missing card counts as position (0, 0).
QLineF BuilderCanvas::lineFor(const Connection &connection) const
{
    const NodeItem *source = m_nodeItems.value(connection.fromNodeId());
    const NodeItem *target = m_nodeItems.value(connection.toNodeId());
    return ConnectionGeometry::lineOf(connection,
                                      source ? source->node()->position() : QPointF(),
                                      target ? target->node()->position() : QPointF());
}

NodeItem *BuilderCanvas::cardAt(QPointF scenePos) const
{
    const QList<QGraphicsItem *> hits =
        m_scene->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *hit : hits) {
        // The hit may be a child of a card, so its parents are searched too. Hits come topmost
        // first, and those without a card above them, such as the connection layer, are passed
        // over.
        for (QGraphicsItem *item = hit; item; item = item->parentItem()) {
            if (auto *card = dynamic_cast<NodeItem *>(item))
                return card;
        }
    }
    return nullptr;
}

void BuilderCanvas::applySnapshot(const StatePtr &state)
{
    bool created = false;
    QSet<QString> moved;
    for (const NodePtr &node : state->nodes()) {
        NodeItem *item = m_nodeItems.value(node->id());
        if (!item) {
            item = new NodeItem(this, node);
            // Zero or less means not placed yet; restack gives the card its real z value at the
            // end of applySnapshot.
            item->setZValue(-1);
            // updateCardCaching touches the cards only when the mode flips, so a card created in
            // between must be given the current mode here.
            if (!m_cardsCached)
                item->setCacheMode(QGraphicsItem::NoCache);
            m_scene->addItem(item);
            m_nodeItems.insert(node->id(), item);
            created = true;
        } else if (item->node() != node) {
            // Compared before setNode, which replaces the old position.
            if (item->node()->position() != node->position())
                moved.insert(node->id());
            item->setNode(node);
        }
    }
    // Every node has a card by now, so with unique ids equal sizes mean no card is left over, and
    // a mere move skips the sweep.
    if (created || m_nodeItems.size() != state->nodes().size()) {
        QSet<QString> alive;
        alive.reserve(state->nodes().size());
        for (const NodePtr &node : state->nodes())
            alive.insert(node->id());
        for (auto it = m_nodeItems.begin(); it != m_nodeItems.end();) {
            if (alive.contains(it.key())) {
                ++it;
                continue;
            }
            delete it.value();
            it = m_nodeItems.erase(it);
        }
    }

    bool connected = false;
    for (const ConnectionPtr &connection : state->connections()) {
        // Lines are keyed by the address of their Connection. The item's own ConnectionPtr keeps
        // that object alive, so the address cannot pass to another connection while the entry
        // exists.
        if (m_connectionItems.contains(connection.get()))
            continue;
        auto *item = new ConnectionItem(connection);
        item->setLine(lineFor(*connection));
        m_layer->addLine(item);
        m_connectionItems.insert(connection.get(), item);
        m_connectionsByNode.insert(connection->fromNodeId(), item);
        // A connection from a node to itself is entered once, so a move does not visit it twice.
        if (connection->toNodeId() != connection->fromNodeId())
            m_connectionsByNode.insert(connection->toNodeId(), item);
        connected = true;
    }
    if (connected || m_connectionItems.size() != state->connections().size()) {
        QSet<const Connection *> alive;
        alive.reserve(state->connections().size());
        for (const ConnectionPtr &connection : state->connections())
            alive.insert(connection.get());
        for (auto it = m_connectionItems.begin(); it != m_connectionItems.end();) {
            if (alive.contains(it.key())) {
                ++it;
                continue;
            }
            ConnectionItem *item = it.value();
            // The table entries and the layer's removal both read from the item, so it is deleted
            // last.
            m_connectionsByNode.remove(item->connection()->fromNodeId(), item);
            m_connectionsByNode.remove(item->connection()->toNodeId(), item);
            m_layer->removeLine(item);
            delete item;
            it = m_connectionItems.erase(it);
        }
    }
    for (const QString &id : std::as_const(moved)) {
        // Entries with equal keys are adjacent in a QMultiHash. A line between two moved cards
        // comes up twice, but moveLine returns at once when the line is unchanged.
        for (auto it = m_connectionsByNode.constFind(id);
             it != m_connectionsByNode.cend() && it.key() == id;
             ++it) {
            m_layer->moveLine(it.value(), lineFor(*it.value()->connection()));
        }
    }
    restack(*state);
    updateAccessibleDescription();
}

void BuilderCanvas::restack(const WorkflowBuilderState &state)
{
    // Cards must stack in the order of the node list. Most changes keep that order or move one
    // card, so only the cards off the longest already-ordered run get a new z value, placed
    // between their neighbours; connections stay at 0, below every card.
    const auto &nodes = state.nodes();
    const qsizetype count = nodes.size();
    QList<NodeItem *> items(count);
    QList<qreal> z(count);
    bool ordered = true;
    for (qsizetype i = 0; i < count; ++i) {
        // Every node must have a card here, which is why applySnapshot restacks only after its
        // node loop.
        items[i] = m_nodeItems.value(nodes.at(i)->id());
        z[i] = items[i]->zValue();
        if (z[i] <= (i > 0 ? z[i - 1] : 0.0))
            ordered = false;
    }
    if (ordered)
        return;

    // Longest strictly increasing run of placed cards (z > 0), by patience sorting.
    QList<qsizetype> tails;
    QList<qsizetype> previous(count, -1);
    for (qsizetype i = 0; i < count; ++i) {
        if (z[i] <= 0)
            continue;
        // tails[k] is the card with the lowest z that ends a run of k + 1 cards. For z values 2,
        // 3, 4, 1 (the first card moved to the end) the first three fill tails, and the 1 only
        // replaces its first entry, so walking back from the last entry keeps 2, 3 and 4.
        auto pos = std::lower_bound(
            tails.begin(), tails.end(), z[i], [&z](qsizetype t, qreal v) { return z[t] < v; });
        if (pos != tails.begin())
            previous[i] = *(pos - 1);
        if (pos == tails.end())
            tails.append(i);
        else
            *pos = i;
    }
    QList<bool> kept(count, false);
    for (qsizetype i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = previous[i])
        kept[i] = true;

    qreal low = 0;
    for (qsizetype i = 0; i < count;) {
        if (kept[i]) {
            low = z[i];
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < count && !kept[end])
            ++end;
        const qsizetype run = end - i;
        // The run is spread evenly between its kept neighbours: one card between 2 and 3 gets 2.5.
        // At the end of the list the steps are 1, so a card after 4 gets 5, and a first load
        // numbers the cards from 1.
        const qreal high = end < count ? z[end] : low + run + 1;
        const qreal step = (high - low) / (run + 1);
        // Repeated moves into the same gap halve it each time; a gap of 1 falls below the limit at
        // the twentieth. All cards are then renumbered from 1 in list order, which leaves nothing
        // more to place.
        if (step < 1e-6) {
            for (qsizetype k = 0; k < count; ++k)
                items[k]->setZValue(k + 1);
            return;
        }
        for (qsizetype k = 0; k < run; ++k)
            items[i + k]->setZValue(low + step * (k + 1));
        low = items[end - 1]->zValue();
        i = end;
    }
}

void BuilderCanvas::autoPanIfNeeded(QPoint globalPos)
{
    const QWidget *host = window();
    const QPoint p = host->mapFromGlobal(globalPos);
    const int w = host->width();
    const int h = host->height();
    // Near the left edge the canvas slides right to uncover what lies there: in a window 800 wide,
    // x = 30 gives 20 and x = 760 gives -20.
    const qreal dx =
        p.x() < autoPanZone ? autoPanStep : (p.x() > w - autoPanZone ? -autoPanStep : 0);
    const qreal dy =
        p.y() < autoPanZone ? autoPanStep : (p.y() > h - autoPanZone ? -autoPanStep : 0);
    if (dx != 0 || dy != 0)
        panBy(QPointF(dx, dy));
}

void BuilderCanvas::updateCardCaching()
{
    // Every change of scale must be followed by this call, as in scaleTo and resetView. The early
    // return leaves the cards alone unless the threshold was crossed.
    const bool cached = scaleFactor() >= NodeItem::overviewDetail;
    if (cached == m_cardsCached)
        return;
    m_cardsCached = cached;
    for (NodeItem *item : std::as_const(m_nodeItems))
        item->setCacheMode(cached ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::NoCache);
}

void BuilderCanvas::updateAccessibleDescription()
{
    setAccessibleDescription(QStringLiteral("%1 nodes, %2 connections")
                                 .arg(m_nodeItems.size())
                                 .arg(m_connectionItems.size()));
}

} // namespace pelorin::workflow
