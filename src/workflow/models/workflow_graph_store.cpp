/*
 * Turns edits into new snapshots and swaps them in. An undoable edit goes through performUpdate or
 * dragBy, which push a SnapshotCommand; the stack runs its redo at once, and that calls back into
 * setCurrent, the one place where m_current is replaced after construction and snapshotChanged
 * goes out. A drag takes beginDrag, then dragBy calls, then endDrag. Other undoable edits, undo
 * and redo clear the drag record, so further moves are ignored until the next press.
 */
#include "workflow_graph_store.h"

#include "platform/date_format/clock.h"
#include "snapshot_command.h"

#include <QSet>
#include <QUndoStack>

#include <algorithm>

namespace pelorin::workflow {

WorkflowGraphStore::WorkflowGraphStore(QObject *parent)
    : QObject(parent)
    , m_current(std::make_shared<const WorkflowBuilderState>())
    , m_undoStack(new QUndoStack(this))
{}

WorkflowGraphStore::~WorkflowGraphStore()
{
    // The commands call back into the store; drop them while it is still whole.
    delete m_undoStack;
}

void WorkflowGraphStore::performUpdate(
    const std::function<WorkflowBuilderState(const WorkflowBuilderState &)> &change,
    const QString &text)
{
    // A drag still in progress ends here; otherwise its next move would carry a "before" that
    // predates this change.
    clearDrag();
    // change runs right here and is not stored, which is why the callers' lambdas may capture
    // their arguments by reference.
    auto next = std::make_shared<const WorkflowBuilderState>(change(*m_current));
    m_undoStack->push(new SnapshotCommand(this, m_current, std::move(next), text));
}

QString WorkflowGraphStore::newNodeId()
{
    // The last issued id counts as well as the clock, because a node may not be in the graph yet,
    // or may be deleted and come back by undo. With the clock and the last id both at 1000, the
    // result is 1001, or 1002 if a node already has "1001".
    qint64 id = std::max(platform::Clock::current().now().toMSecsSinceEpoch(), m_lastIssuedId + 1);
    QSet<QString> taken;
    for (const NodePtr &node : m_current->nodes())
        taken.insert(node->id());
    while (taken.contains(QString::number(id)))
        ++id;
    m_lastIssuedId = id;
    return QString::number(id);
}

WorkflowNode WorkflowGraphStore::makeNode(const QString &title, NodeType type, QPointF position)
{
    return WorkflowNode(newNodeId(), title, type, clampToCanvas(position));
}

QPointF WorkflowGraphStore::calculateNewNodePosition() const
{
    if (m_current->nodes().isEmpty())
        return {200, 200};
    return m_current->nodes().constLast()->position() + QPointF(100, 100);
}

void WorkflowGraphStore::handleAddNode(const WorkflowNode &node)
{
    // Clamped here as well, since a node can arrive without makeNode; duplicateNode, for one,
    // passes a shifted position that may lie beyond the edge.
    auto added =
        std::make_shared<const WorkflowNode>(node.copyWith(clampToCanvas(node.position())));
    performUpdate(
        [&added](const WorkflowBuilderState &state) {
            WorkflowBuilderState::NodeList nodes = state.nodes();
            nodes.append(added);
            return state.copyWith(nodes);
        },
        tr("Add node"));
}

void WorkflowGraphStore::duplicateNode(const WorkflowNode &node)
{
    handleAddNode(node.copyWith(node.position() + QPointF(40, 40), newNodeId()));
}

void WorkflowGraphStore::deleteNode(const QString &id)
{
    // Leaving early keeps an empty step out of the history and the redo list intact.
    if (m_current->indexOfNode(id) < 0)
        return;
    performUpdate(
        [&id](const WorkflowBuilderState &state) {
            WorkflowBuilderState::NodeList nodes;
            nodes.reserve(state.nodes().size());
            for (const NodePtr &node : state.nodes()) {
                if (node->id() != id)
                    nodes.append(node);
            }
            WorkflowBuilderState::ConnectionList connections;
            for (const ConnectionPtr &connection : state.connections()) {
                if (connection->fromNodeId() != id && connection->toNodeId() != id)
                    connections.append(connection);
            }
            // Both lists change in one snapshot, so a single undo brings the node back together
            // with its connections.
            return state.copyWith(nodes, connections);
        },
        tr("Delete node"));
}

void WorkflowGraphStore::onConnectionCreated(const QString &fromNodeId,
                                             const QString &toNodeId,
                                             const QString &port)
{
    addConnection(Connection(fromNodeId, toNodeId, port));
}

void WorkflowGraphStore::addConnection(const Connection &connection)
{
    auto added = std::make_shared<const Connection>(connection);
    performUpdate(
        [&added](const WorkflowBuilderState &state) {
            WorkflowBuilderState::ConnectionList connections = state.connections();
            connections.append(added);
            return state.copyWith(std::nullopt, connections);
        },
        tr("Add connection"));
}

void WorkflowGraphStore::deleteConnection(const Connection &connection)
{
    const auto &all = m_current->connections();
    const bool present = std::any_of(
        all.cbegin(), all.cend(), [&connection](const auto &c) { return *c == connection; });
    if (!present)
        return;
    performUpdate(
        [&connection](const WorkflowBuilderState &state) {
            WorkflowBuilderState::ConnectionList connections;
            for (const ConnectionPtr &c : state.connections()) {
                if (!(*c == connection))
                    connections.append(c);
            }
            return state.copyWith(std::nullopt, connections);
        },
        tr("Delete connection"));
}

void WorkflowGraphStore::undo()
{
    clearDrag();
    m_undoStack->undo();
}

void WorkflowGraphStore::redo()
{
    clearDrag();
    m_undoStack->redo();
}

void WorkflowGraphStore::beginDrag(const QString &id)
{
    m_draggedNodeId = id;
    // Must be taken before bringNodeToFront replaces m_current, or undoing the drag would not
    // restore the drawing order.
    m_dragStart = m_current;
    // Counts up from 1 and is not reset, so two drags do not merge; 0 marks commands that never
    // merge.
    ++m_dragNumber;
    bringNodeToFront(id);
}

void WorkflowGraphStore::dragBy(const QString &id, QPointF delta)
{
    // The empty test matters because a cleared record holds an empty id, which an empty argument
    // would match.
    if (id.isEmpty() || id != m_draggedNodeId || !m_dragStart)
        return;
    WorkflowBuilderState::NodeList nodes = m_current->nodes();
    bool changed = false;
    // Works on a copy of the list and replaces the pointer, so older snapshots still hold the node
    // at its former place.
    for (NodePtr &node : nodes) {
        if (node->id() != id)
            continue;
        const QPointF moved = clampToCanvas(node->position() + delta);
        // A node pushed further against the canvas edge clamps to where it already is and adds no
        // move.
        if (moved == node->position())
            continue;
        node = std::make_shared<const WorkflowNode>(node->copyWith(moved));
        changed = true;
    }
    if (!changed)
        return;
    auto next = std::make_shared<const WorkflowBuilderState>(m_current->copyWith(nodes));
    // Every move of the drag is pushed with the same number and merges into the first, whose
    // "before" is the snapshot from before the press.
    m_undoStack->push(
        new SnapshotCommand(this, m_dragStart, std::move(next), tr("Move node"), m_dragNumber));
}

void WorkflowGraphStore::endDrag(const QString &id)
{
    if (id != m_draggedNodeId)
        return;
    clearDrag();
}

void WorkflowGraphStore::bringNodeToFront(const QString &id)
{
    const qsizetype index = m_current->indexOfNode(id);
    // Unknown or already last, hence on top: no new snapshot and no signal.
    if (index < 0 || index == m_current->nodes().size() - 1)
        return;
    WorkflowBuilderState::NodeList nodes = m_current->nodes();
    nodes.append(nodes.takeAt(index));
    setCurrent(std::make_shared<const WorkflowBuilderState>(m_current->copyWith(nodes)));
}

void WorkflowGraphStore::setCurrent(StatePtr state)
{
    // Setting the same snapshot again stays silent, so listeners hear only of real replacements.
    if (!state || state == m_current)
        return;
    // Swapped before the signal, so a slot that calls current() already gets the new snapshot.
    StatePtr previous = std::exchange(m_current, std::move(state));
    Q_EMIT snapshotChanged(previous, m_current);
}

// The limits are for the top-left corner: 10000 - 240 = 9760 across and 10000 - 150 = 9850 down,
// so (9900, -20) becomes (9760, 0).
QPointF WorkflowGraphStore::clampToCanvas(QPointF position)
{
    return {std::clamp(position.x(), 0.0, canvasSize - WorkflowNode::cardWidth),
            std::clamp(position.y(), 0.0, canvasSize - WorkflowNode::cardHeight)};
}

void WorkflowGraphStore::clearDrag()
{
    m_draggedNodeId.clear();
    m_dragStart.reset();
}

} // namespace pelorin::workflow
