#pragma once

#include "workflow/models/connection.h"

#include <QColor>
#include <QGraphicsItem>
#include <QLineF>

#include <optional>

namespace pelorin::workflow {

/// One connection on the canvas: a straight 2-unit line in its port's colour with an arrow
/// head at the target. It takes no input; right-clicks are measured against the model.
class ConnectionItem : public QGraphicsItem
{
public:
    explicit ConnectionItem(ConnectionPtr connection);

    const ConnectionPtr &connection() const { return m_connection; }
    /// Moves the line; repaints only when it changed.
    void setLine(const QLineF &line);
    QLineF line() const { return m_line; }
    QColor color() const { return m_color; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    /// The part of line inside rect, or none.
    static std::optional<QLineF> clipped(const QLineF &line, const QRectF &rect);

private:
    ConnectionPtr m_connection;
    QLineF m_line;
    QColor m_color;
};

} // namespace pelorin::workflow
