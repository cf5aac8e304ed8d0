#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QTransform>

namespace pelorin::workflow {

class ConnectionItem;

/// The canvas's background and every connection line, drawn as one item below the cards and
/// kept as an image of the view: a pan draws only the strips it uncovers, a moved, added or
/// removed line only the area it crosses, and a frame where nothing changed only copies the
/// image. A change of scale draws the view anew.
class ConnectionLayer : public QGraphicsItem
{
public:
    /// area: the part of the canvas the layer covers, in canvas units.
    explicit ConnectionLayer(const QRectF &area);
    ~ConnectionLayer() override;

    /// Draws item's line above the others; item stays owned by the caller.
    void addLine(const ConnectionItem *item);
    /// Stops drawing item's line.
    void removeLine(const ConnectionItem *item);
    /// Moves item's line; repaints only when it changed.
    void moveLine(ConnectionItem *item, const QLineF &line);

    /// The canvas's background over rect (canvas units): grey around the canvas, a light
    /// gradient on it.
    static void paintBackground(QPainter *painter, const QRectF &rect);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void invalidateAlong(const QLineF &line);
    void paintArea(QPainter *painter, const QRectF &rect, qreal scale) const;
    void render(const QRegion &stale,
                const QTransform &toDevice,
                qreal scale,
                QPainter::RenderHints hints);

    QRectF m_area;
    QList<const ConnectionItem *> m_lines;
    // The image of the view and how it was drawn: m_cacheTransform maps canvas units to its
    // pixels.
    QImage m_cache;
    QTransform m_cacheTransform;
    const QWidget *m_cacheWidget = nullptr;
    bool m_cacheValid = false;
    // Canvas areas whose lines changed since the image was last brought up to date.
    QList<QRectF> m_changed;
};

} // namespace pelorin::workflow
