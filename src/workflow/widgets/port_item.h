#pragma once

#include <QColor>
#include <QGraphicsEllipseItem>
#include <QGraphicsItem>

namespace pelorin::workflow {

class BuilderCanvas;

/// An output port of a node card: a 16-unit circle. Dragging it carries a copy of the circle,
/// held where it was grabbed; the release asks the canvas to connect to the card beneath. The
/// card draws its ports, so they join its cache.
class PortItem : public QGraphicsItem
{
public:
    static constexpr qreal diameter = 16;

    PortItem(BuilderCanvas *canvas,
             QString nodeId,
             QString port,
             QColor fill,
             QColor border,
             QGraphicsItem *parent);
    ~PortItem() override;

    const QString &port() const { return m_port; }
    const QString &nodeId() const { return m_nodeId; }

    /// Draws the circle around the painter's origin.
    void paintPort(QPainter *painter) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void removeGhost();

    BuilderCanvas *m_canvas;
    QString m_nodeId;
    QString m_port;
    QColor m_fill;
    QColor m_border;
    QPointF m_grabOffset;
    QGraphicsEllipseItem *m_ghost = nullptr;
};

} // namespace pelorin::workflow
