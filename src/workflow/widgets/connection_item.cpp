#include "connection_item.h"

#include "workflow/models/connection_geometry.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace pelorin::workflow {

ConnectionItem::ConnectionItem(ConnectionPtr connection)
    : m_connection(std::move(connection))
    , m_color(ConnectionGeometry::colorOf(m_connection->port()))
{
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(ItemUsesExtendedStyleOption);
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

void ConnectionItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    // A long line's bounding box covers much of the canvas; stroke only the part inside the
    // exposed area, which keeps panning over thousands of lines cheap.
    const qreal margin = ConnectionGeometry::arrowLength + 2;
    const QRectF exposed = option->exposedRect.adjusted(-margin, -margin, margin, margin);
    const std::optional<QLineF> visible = clipped(m_line, exposed);
    if (!visible)
        return;
    // The line is 2 canvas units wide; drawn as a cosmetic pen of the same width on screen,
    // which the raster engine strokes far faster than a scaled one. Far out, thin aliased
    // lines keep an overview of thousands of connections quick.
    const qreal scale = option->levelOfDetailFromTransform(painter->worldTransform());
    painter->setRenderHint(QPainter::Antialiasing, scale >= 0.5);
    QPen pen(m_color, std::max(1.0, 2 * scale), Qt::SolidLine, Qt::RoundCap);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawLine(*visible);
    if (exposed.contains(m_line.p2()))
        painter->drawPath(ConnectionGeometry::arrowHead(m_line));
}

std::optional<QLineF> ConnectionItem::clipped(const QLineF &line, const QRectF &rect)
{
    // Liang-Barsky: keep the parameter range of the segment that lies inside rect.
    qreal t0 = 0;
    qreal t1 = 1;
    const qreal dx = line.dx();
    const qreal dy = line.dy();
    const qreal p[4] = {-dx, dx, -dy, dy};
    const qreal q[4] = {line.x1() - rect.left(),
                        rect.right() - line.x1(),
                        line.y1() - rect.top(),
                        rect.bottom() - line.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const qreal t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(line.pointAt(t0), line.pointAt(t1));
}

} // namespace pelorin::workflow
