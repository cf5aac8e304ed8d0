/*
 * Turns connections into lines, colours and arrow heads, and finds the connection near a point.
 * Node positions looked up in the state are passed to the connection's own end point methods, and
 * the hit test measures its distance to the resulting line.
 */
#include "connection_geometry.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace pelorin::workflow {

QLineF ConnectionGeometry::lineOf(const WorkflowBuilderState &state, const Connection &connection)
{
    const NodePtr source = state.findNode(connection.fromNodeId());
    const NodePtr target = state.findNode(connection.toNodeId());
    return lineOf(connection,
                  source ? source->position() : QPointF(),
                  target ? target->position() : QPointF());
}

QLineF ConnectionGeometry::lineOf(const Connection &connection,
                                  QPointF sourcePosition,
                                  QPointF targetPosition)
{
    return {connection.startPoint(sourcePosition), Connection::endPoint(targetPosition)};
}

QColor ConnectionGeometry::colorOf(const QString &port)
{
    if (port == QLatin1String("if"))
        return QColor(0xFF4CAF50);
    if (port == QLatin1String("else"))
        return QColor(0xFFF44336);
    return Qt::black;
}

std::array<QLineF, 2> ConnectionGeometry::arrowStrokes(const QLineF &line)
{
    const QPointF end = line.p2();
    // For a line of zero length atan2(0, 0) gives 0, so the arrow head then points right.
    const qreal angle = std::atan2(line.dy(), line.dx());
    const auto stroke = [&](qreal side) {
        // Steps back from the tip at 30 degrees to either side. For a line pointing right, the
        // strokes end about 8.7 behind the tip and 5 above or below it.
        return QLineF(end,
                      end - arrowLength * QPointF(std::cos(angle + side), std::sin(angle + side)));
    };
    return {stroke(-M_PI / 6), stroke(M_PI / 6)};
}

QPainterPath ConnectionGeometry::arrowHead(const QLineF &line)
{
    QPainterPath path;
    for (const QLineF &stroke : arrowStrokes(line)) {
        path.moveTo(stroke.p1());
        path.lineTo(stroke.p2());
    }
    return path;
}

qreal ConnectionGeometry::distancePointToSegment(QPointF point, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const qreal lengthSquared = QPointF::dotProduct(d, d);
    QPointF nearest = a;
    // Zero means that a and b coincide; dividing by it would make t NaN, so the distance is
    // measured to a.
    if (lengthSquared != 0) {
        // t is how far along the segment the point projects. From (0, 0) to (10, 0), the point
        // (13, 4) gives 1.3, clamped to 1, hence a distance of 5 to the end.
        const qreal t = std::clamp(QPointF::dotProduct(point - a, d) / lengthSquared, 0.0, 1.0);
        nearest = a + t * d;
    }
    const QPointF offset = point - nearest;
    return std::hypot(offset.x(), offset.y());
}

qsizetype ConnectionGeometry::connectionAt(const WorkflowBuilderState &state, QPointF point)
{
    const auto &connections = state.connections();
    for (qsizetype i = 0; i < connections.size(); ++i) {
        const QLineF line = lineOf(state, *connections.at(i));
        // The lowest index wins where several lines are in reach, even if a later one runs nearer.
        if (distancePointToSegment(point, line.p1(), line.p2()) < pickDistance)
            return i;
    }
    return -1;
}

} // namespace pelorin::workflow
