#pragma once

#include "workflow_builder_state.h"

#include <QObject>
#include <QRectF>

#include <functional>

class QUndoStack;

namespace pelorin::workflow {

/// The builder's graph: the current snapshot and its undo history (a QUndoStack of snapshot
/// commands), with every editing operation of the builder. Pure logic, no widgets.
class WorkflowGraphStore : public QObject
{
    Q_OBJECT

public:
    /// The canvas every node lives on, in canvas units.
    static constexpr qreal canvasSize = 10000;

    explicit WorkflowGraphStore(QObject *parent = nullptr);
    ~WorkflowGraphStore() override;

    /// The current snapshot; never null.
    StatePtr current() const { return m_current; }
    /// The undo history; its index moves with undo() and redo().
    QUndoStack *undoStack() const { return m_undoStack; }

    /// One undoable change: makes change(current) current and empties the redo list.
    void
    performUpdate(const std::function<WorkflowBuilderState(const WorkflowBuilderState &)> &change,
                  const QString &text);

    /// A new id from the clock in milliseconds, bumped past any id already taken.
    QString newNodeId();
    /// A node with a new id, the given title and kind and empty data, at position (kept on the
    /// canvas).
    WorkflowNode makeNode(const QString &title, NodeType type, QPointF position);
    /// Where a node added from the palette goes: (200, 200) on an empty graph, else 100 right
    /// and 100 down from the last node in drawing order.
    QPointF calculateNewNodePosition() const;

    /// Appends node (undoable).
    void handleAddNode(const WorkflowNode &node);
    /// Appends a copy of node moved by (40, 40) under a new id, without its connections.
    void duplicateNode(const WorkflowNode &node);
    /// Removes the node and every connection to or from it in one step; nothing for an unknown
    /// id.
    void deleteNode(const QString &id);
    /// Appends the connection from fromNodeId's port to toNodeId; duplicates and a connection
    /// of a node to itself are kept.
    void
    onConnectionCreated(const QString &fromNodeId, const QString &toNodeId, const QString &port);
    /// Appends connection (undoable).
    void addConnection(const Connection &connection);
    /// Removes every connection equal to connection in one step; nothing when there is none.
    void deleteConnection(const Connection &connection);

    /// One step back; nothing when there is nothing to undo.
    void undo();
    /// One step forward; nothing when there is nothing to redo.
    void redo();

    /// A press on a node's header: records the drag and brings the node to the front (not
    /// undoable by itself).
    void beginDrag(const QString &id);
    /// Moves the dragged node by delta canvas units, kept on the canvas; all moves of one drag
    /// make one undo step that also restores the drawing order from before the press.
    void dragBy(const QString &id, QPointF delta);
    /// The release that ends the node's drag; clears the drag record.
    void endDrag(const QString &id);
    /// The node being dragged, or an empty text.
    QString draggedNodeId() const { return m_draggedNodeId; }
    /// Moves the node to the end of the drawing order without an undo step.
    void bringNodeToFront(const QString &id);

    /// Replaces the current snapshot without an undo step and notifies; used by the commands.
    void setCurrent(StatePtr state);

    /// position moved as little as needed to keep the whole card on the canvas.
    static QPointF clampToCanvas(QPointF position);

Q_SIGNALS:
    /// The current snapshot was replaced; previous is the one it replaced.
    void snapshotChanged(pelorin::workflow::StatePtr previous, pelorin::workflow::StatePtr current);

private:
    void clearDrag();

    StatePtr m_current;
    QUndoStack *m_undoStack = nullptr;
    QString m_draggedNodeId;
    StatePtr m_dragStart;
    int m_dragNumber = 0;
    qint64 m_lastIssuedId = 0;
};

} // namespace pelorin::workflow
