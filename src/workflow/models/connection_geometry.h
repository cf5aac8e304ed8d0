#pragma once

#include "workflow_builder_state.h"

#include <QColor>
#include <QLineF>
#include <QPainterPath>

#include <array>

namespace pelorin::workflow {

/// Where connections are drawn and how a point finds one; shared by the painter and the
/// right-click hit test so both use the same lines.
class ConnectionGeometry
{
public:
    /// How near (canvas units, exclusive) a right-click must be to a line to pick it.
    static constexpr qreal pickDistance = 10;
    /// Length of each stroke of an arrow head.
    static constexpr qreal arrowLength = 10;

    /// The line of connection in state, from its source's port to the middle of its target's
    /// top edge; a node that is missing counts as a node at (0, 0).
    static QLineF lineOf(const WorkflowBuilderState &state, const Connection &connection);
    /// The line for a source at sourcePosition and a target at targetPosition.
    static QLineF
    lineOf(const Connection &connection, QPointF sourcePosition, QPointF targetPosition);
    /// Green for "if", red for "else", black otherwise.
    static QColor colorOf(const QString &port);
    /// The two strokes of an arrow head at the end of line, each from the tip.
    static std::array<QLineF, 2> arrowStrokes(const QLineF &line);
    /// The arrow head's strokes as a path.
    static QPainterPath arrowHead(const QLineF &line);
    /// The distance from point to the segment from a to b (to the nearer end beyond the ends).
    static qreal distancePointToSegment(QPointF point, QPointF a, QPointF b);
    /// The index of the first connection whose line passes nearer than pickDistance to point,
    /// or -1.
    static qsizetype connectionAt(const WorkflowBuilderState &state, QPointF point);
};

} // namespace pelorin::workflow
