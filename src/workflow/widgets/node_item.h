#pragma once

#include "workflow/models/workflow_node.h"

#include <QFont>
#include <QGraphicsObject>
#include <QMenu>
#include <QPointer>

namespace pelorin::workflow {

class BuilderCanvas;
class PortItem;

/// One node card on the canvas, found by its node's id. It draws the node it was last given;
/// the model, not the item, decides where it stands. Its header is the drag handle and holds
/// the menu button; its bottom row holds the output ports.
class NodeItem : public QGraphicsObject
{
    Q_OBJECT

public:
    static constexpr qreal headerHeight = 48;
    static constexpr qreal portRowHeight = 40;
    /// Below this scale a card is drawn plain, without texts, icons and shadow; it is then
    /// cheaper to draw than to keep as an image of its own.
    static constexpr qreal overviewDetail = 0.45;

    NodeItem(BuilderCanvas *canvas, NodePtr node);

    const QString &nodeId() const { return m_node->id(); }
    const NodePtr &node() const { return m_node; }
    /// Shows node (same id): moves the card and repaints only when its looks changed.
    void setNode(NodePtr node);
    /// The port items, in the order of the node kind's ports.
    QList<PortItem *> ports() const { return m_ports; }
    /// Where the header's menu button lies, in item coordinates.
    static QRectF menuButtonRect();
    /// The card's menu while it is open, else null.
    QMenu *openMenu() const { return m_menu; }

    /// The colour of a node kind: blue, green or orange.
    static QColor colorOf(NodeType type);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showMenu(QPoint screenPos);
    // Draws everything but the texts, from a drawing shared by the cards of its kind at this
    // scale.
    void drawChrome(QPainter *painter, bool far);
    void paintChrome(QPainter *painter, bool far) const;
    void paintPorts(QPainter *painter) const;

    BuilderCanvas *m_canvas;
    NodePtr m_node;
    QList<PortItem *> m_ports;
    QPointer<QMenu> m_menu;
    QPointF m_lastScreenPos;
    // The title as last drawn, shortened to fit, and what it was made from.
    QString m_elidedTitle;
    QString m_elidedFrom;
    QFont m_elidedFont;
    bool m_isPressed = false;
    bool m_hasMoved = false;
};

} // namespace pelorin::workflow
