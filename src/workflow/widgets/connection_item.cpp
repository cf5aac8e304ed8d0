#include "connection_item.h"

#include "workflow/models/connection_geometry.h"

#include <QPainter>

namespace pelorin::workflow {

ConnectionItem::ConnectionItem(ConnectionPtr connection)
    : m_connection(std::move(connection))
    , m_color(ConnectionGeometry::colorOf(m_connection->port()))
{
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(0);
}

void ConnectionItem::setLine(const QLineF &line)
{
    if (line == m_line)
        return;
    prepareGeometryChange();
    m_line = line;
}

QRectF ConnectionItem::boundingRect() const
{
    const qreal margin = ConnectionGeometry::arrowLength + 2;
    return QRectF(m_line.p1(), m_line.p2()).normalized().adjusted(-margin, -margin, margin, margin);
}

void ConnectionItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_color, 2, Qt::SolidLine, Qt::RoundCap));
    painter->setBrush(Qt::NoBrush);
    painter->drawLine(m_line);
    painter->drawPath(ConnectionGeometry::arrowHead(m_line));
}

} // namespace pelorin::workflow
