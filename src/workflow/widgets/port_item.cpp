/*
 * Lets the user drag a connection out of a node card. A press puts a translucent copy of the port
 * circle into the scene, moves carry it along, and the release removes it and hands the node id,
 * port name and drop position to the canvas. The port item itself takes the mouse but paints
 * nothing; its circle comes from paintPort, called with a painter already placed at the port's
 * centre.
 */
#include "port_item.h"

#include "builder_canvas.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

namespace pelorin::workflow {

PortItem::PortItem(BuilderCanvas *canvas,
                   QString nodeId,
                   QString port,
                   QColor fill,
                   QColor border,
                   QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_canvas(canvas)
    , m_nodeId(std::move(nodeId))
    , m_port(std::move(port))
    , m_fill(std::move(fill))
    , m_border(std::move(border))
{
    // The scene skips paint() for this item, yet it still receives the mouse inside its bounding
    // rectangle.
    setFlag(ItemHasNoContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::CrossCursor);
    setToolTip(m_port);
}

PortItem::~PortItem()
{
    // The ghost is no child of this item, so it would stay in the scene if the port went away
    // during a drag.
    removeGhost();
}

QRectF PortItem::boundingRect() const
{
    // One unit of margin on each side: with a diameter of 16 this is (-9, -9, 18, 18).
    return {-diameter / 2 - 1, -diameter / 2 - 1, diameter + 2, diameter + 2};
}

void PortItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) {}

void PortItem::paintPort(QPainter *painter) const
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_border, 2));
    painter->setBrush(m_fill);
    // The inset keeps the pen inside the diameter: the outline runs at radius 7 and, 2 wide, ends
    // at 8.
    painter->drawEllipse(
        QRectF(-diameter / 2, -diameter / 2, diameter, diameter).adjusted(1, 1, -1, -1));
}

void PortItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepting the press makes this item the mouse grabber, so the moves and the release come
    // here.
    event->accept();
    removeGhost();
    m_grabOffset = event->pos();
    m_ghost = new QGraphicsEllipseItem(-diameter / 2, -diameter / 2, diameter, diameter);
    m_ghost->setPen(QPen(m_border, 2));
    m_ghost->setBrush(m_fill);
    m_ghost->setOpacity(0.8);
    m_ghost->setZValue(1e12);
    m_ghost->setAcceptedMouseButtons(Qt::NoButton);
    m_ghost->setPos(event->scenePos() - m_grabOffset);
    scene()->addItem(m_ghost);
}

void PortItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_ghost)
        m_ghost->setPos(event->scenePos() - m_grabOffset);
}

void PortItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    removeGhost();
    // The canvas may rebuild this card while connecting, so nothing of this item is used after.
    m_canvas->dropPort(m_nodeId, m_port, event->scenePos());
}

void PortItem::removeGhost()
{
    delete m_ghost;
    m_ghost = nullptr;
}

} // namespace pelorin::workflow
