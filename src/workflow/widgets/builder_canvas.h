#pragma once

#include "workflow/models/connector_item.h"
#include "workflow/models/workflow_builder_state.h"

#include <QGraphicsView>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace pelorin::global {
class LongPressDetector;
}

namespace pelorin::workflow {

class ConnectionItem;
class ConnectionLayer;
class NodeItem;
class WorkflowGraphStore;

/// The builder's view of the 10000 x 10000 canvas: mirrors the store's snapshot as node cards
/// and connection lines kept by id (only what changed is touched), pans by dragging the
/// background, scales with the wheel between 0.1 and 4.0 around the pointer, and turns the
/// gestures on cards, ports and lines into the store's operations.
class BuilderCanvas : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr qreal minScale = 0.1;
    static constexpr qreal maxScale = 4.0;
    /// How far beyond the canvas's edges the view may be panned, in canvas units.
    static constexpr qreal panMargin = 1000;
    /// Distance from a window edge (pixels) within which a node drag pans the view.
    static constexpr int autoPanZone = 50;
    /// Canvas units the view slides per pointer movement near an edge.
    static constexpr qreal autoPanStep = 20;

    explicit BuilderCanvas(WorkflowGraphStore *store, QWidget *parent = nullptr);
    ~BuilderCanvas() override;

    WorkflowGraphStore *store() const { return m_store; }
    /// The largest scale factor of the view's transformation on any axis.
    qreal scaleFactor() const;
    /// Scales to factor (clamped to 0.1 .. 4.0) keeping the canvas point under viewportAnchor
    /// in place.
    void scaleTo(qreal factor, QPointF viewportAnchor);
    /// Scale 1 with the canvas's top-left corner in the view's top-left corner.
    void resetView();
    /// Slides the canvas by delta canvas units (positive: right and down).
    void panBy(QPointF delta);

    /// Adds a node made from item with its top-left corner under viewportPoint.
    void dropConnector(const ConnectorItem &item, QPoint viewportPoint);
    /// The card of the node with this id, or null.
    NodeItem *nodeItem(const QString &id) const { return m_nodeItems.value(id); }
    /// The number of connection lines drawn.
    qsizetype connectionItemCount() const { return m_connectionItems.size(); }
    /// The lines drawn, in no particular order.
    QList<ConnectionItem *> connectionItems() const;
    /// The "Delete Connection" menu while it is open, else null.
    QMenu *connectionMenu() const { return m_connectionMenu; }
    /// The right-click (or long press) hit test at a viewport point: opens the menu when a line
    /// lies nearer than 10 canvas units.
    void handleCanvasSecondaryTap(QPoint viewportPoint);

    // Called by the cards and ports.
    void pressNode(const QString &id);
    void dragNode(const QString &id, QPointF screenDelta, QPoint globalPos);
    void releaseNode(const QString &id);
    void dropPort(const QString &fromNodeId, const QString &port, QPointF scenePos);
    void duplicateNode(const QString &id);
    void deleteNode(const QString &id);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applySnapshot(const StatePtr &state);
    QLineF lineFor(const Connection &connection) const;
    NodeItem *cardAt(QPointF scenePos) const;
    void restack(const WorkflowBuilderState &state);
    void autoPanIfNeeded(QPoint globalPos);
    // Cards keep an image of themselves except in the overview, where they are drawn plain.
    void updateCardCaching();
    void updateAccessibleDescription();

    WorkflowGraphStore *m_store;
    QGraphicsScene *m_scene;
    ConnectionLayer *m_layer = nullptr;
    QHash<QString, NodeItem *> m_nodeItems;
    QHash<const Connection *, ConnectionItem *> m_connectionItems;
    QMultiHash<QString, ConnectionItem *> m_connectionsByNode;
    QPointer<QMenu> m_connectionMenu;
    global::LongPressDetector *m_longPress = nullptr;
    bool m_cardsCached = true;
};

} // namespace pelorin::workflow
