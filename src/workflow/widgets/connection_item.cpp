#include "connection_item.h"

#include "workflow/models/connection_geometry.h"

#include <QPainter>

#include <algorithm>

namespace pelorin::workflow {

ConnectionItem::ConnectionItem(ConnectionPtr connection)
    : m_connection(std::move(connection))
    , m_color(ConnectionGeometry::colorOf(m_connection->port()))
{}

qreal ConnectionItem::margin()
{
    return ConnectionGeometry::arrowLength + 2;
}

QRectF ConnectionItem::boundingRect() const
{
    const qreal m = margin();
    return QRectF(m_line.p1(), m_line.p2()).normalized().adjusted(-m, -m, m, m);
}

void ConnectionItem::paint(QPainter *painter, const QRectF &rect, qreal scale) const
{
    // A long line's bounding box covers much of the canvas; stroke only the part inside rect.
    const qreal m = margin();
    const QRectF exposed = rect.adjusted(-m, -m, m, m);
    const std::optional<QLineF> visible = clipped(m_line, exposed);
    if (!visible)
        return;
    // The line is 2 canvas units wide; drawn as a cosmetic pen of the same width on screen,
    // which the raster engine strokes far faster than a scaled one. Far out, thin aliased
    // lines keep an overview of thousands of connections quick. Zoomed out, a line is thinner
    // than 2 pixels and a round end too small to tell from a square one, which the engine's
    // quick path for thin lines draws.
    const bool thin = scale < 1;
    painter->setRenderHint(QPainter::Antialiasing, scale >= aliasedBelow);
    QPen pen(m_color, std::max(1.0, 2 * scale), Qt::SolidLine, thin ? Qt::SquareCap : Qt::RoundCap);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawLine(*visible);
    if (!exposed.contains(m_line.p2()))
        return;
    if (thin) {
        const std::array<QLineF, 2> strokes = ConnectionGeometry::arrowStrokes(m_line);
        painter->drawLines(strokes.data(), int(strokes.size()));
    } else {
        painter->drawPath(ConnectionGeometry::arrowHead(m_line));
    }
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
