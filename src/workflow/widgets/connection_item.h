#pragma once

#include "workflow/models/connection.h"

#include <QColor>
#include <QLineF>
#include <QRectF>

#include <optional>

class QPainter;

namespace pelorin::workflow {

/// One connection on the canvas: a straight 2-unit line in its port's colour with an arrow
/// head at the target. It takes no input; right-clicks are measured against the model. The
/// canvas's ConnectionLayer draws every line, in the order they were added.
class ConnectionItem
{
public:
    explicit ConnectionItem(ConnectionPtr connection);

    const ConnectionPtr &connection() const { return m_connection; }
    /// Moves the line; ConnectionLayer::moveLine also repaints what it crossed.
    void setLine(const QLineF &line) { m_line = line; }
    QLineF line() const { return m_line; }
    QColor color() const { return m_color; }

    /// What the line and its arrow head cover, in canvas units.
    QRectF boundingRect() const;
    /// Draws the part of the line inside rect (canvas units); painter maps canvas units to
    /// pixels at scale.
    void paint(QPainter *painter, const QRectF &rect, qreal scale) const;

    /// Below this scale a line is one aliased pixel wide.
    static constexpr qreal aliasedBelow = 0.5;

    /// How far beyond its line a connection draws (pen and arrow head), in canvas units.
    static qreal margin();
    /// The part of line inside rect, or none.
    static std::optional<QLineF> clipped(const QLineF &line, const QRectF &rect);

private:
    ConnectionPtr m_connection;
    QLineF m_line;
    QColor m_color;
};

} // namespace pelorin::workflow
