#include "connection_layer.h"

#include "connection_item.h"
#include "global/widgets/theme.h"
#include "workflow/models/connection_geometry.h"
#include "workflow/models/workflow_graph_store.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>
#include <QtMath>

#include <array>
#include <cmath>
#include <cstring>

namespace pelorin::workflow {

namespace {

// A changed line repaints the boxes around pieces of this length (canvas units), not its
// whole bounding box, which for a long diagonal covers most of the view.
constexpr qreal pieceLength = 100;
// Past this many changed boxes between two frames the whole view is drawn anew.
constexpr qsizetype changedLimit = 4096;
// Far out, lines are set into the image this many rows at a time, so the pixels being set stay
// in the processor's cache.
constexpr int bandRows = 64;

// A line far out: its stroke and its arrow head's in the image's pixels, and its colour.
struct PlottedLine
{
    std::array<QLineF, 3> segments;
    QRgb color;
};

// Sets the pixels of segment (in image pixels) that fall inside clip: one a column or one a row
// along its longer axis, the other coordinate in fixed point. Each pixel follows from the whole
// segment, not from where the clip cuts it, so pieces drawn through different clips join up.
void plotSegment(
    uchar *bits, qsizetype stride, const QRect &clip, const QLineF &segment, QRgb color)
{
    const std::optional<QLineF> inside =
        ConnectionItem::clipped(segment, QRectF(clip).adjusted(-1, -1, 1, 1));
    if (!inside)
        return;
    const bool steep = std::abs(segment.dy()) > std::abs(segment.dx());
    const qreal along = steep ? segment.dy() : segment.dx();
    if (along == 0)
        return;
    const qreal slope = (steep ? segment.dx() : segment.dy()) / along;
    const qreal start = steep ? segment.y1() : segment.x1();
    const qreal across = steep ? segment.x1() : segment.y1();
    constexpr qreal one = 1 << 16;
    // The other coordinate at the centre of pixel 0 along the line, and its change a pixel.
    const qint64 origin = qRound64((across + (0.5 - start) * slope) * one);
    const qint64 step = qRound64(slope * one);
    const qreal from =
        steep ? std::min(inside->y1(), inside->y2()) : std::min(inside->x1(), inside->x2());
    const qreal to =
        steep ? std::max(inside->y1(), inside->y2()) : std::max(inside->x1(), inside->x2());
    const int first = std::max(qCeil(from - 0.5), steep ? clip.top() : clip.left());
    const int last = std::min(qFloor(to - 0.5), steep ? clip.bottom() : clip.right());
    const int low = steep ? clip.left() : clip.top();
    const int high = steep ? clip.right() : clip.bottom();
    qint64 position = origin + first * step;
    for (int i = first; i <= last; ++i, position += step) {
        const int other = int(position >> 16);
        if (other < low || other > high)
            continue;
        if (steep)
            reinterpret_cast<QRgb *>(bits + i * stride)[other] = color;
        else
            reinterpret_cast<QRgb *>(bits + other * stride)[i] = color;
    }
}

// Moves the pixels of image by step, leaving what is uncovered as it was.
void scrollImage(QImage &image, QPoint step)
{
    const qsizetype stride = image.bytesPerLine();
    const int depth = image.depth() / 8;
    const int height = image.height();
    const qsizetype bytes = qsizetype(image.width() - std::abs(step.x())) * depth;
    const qsizetype to = qsizetype(std::max(step.x(), 0)) * depth;
    const qsizetype from = qsizetype(std::max(-step.x(), 0)) * depth;
    uchar *bits = image.bits();
    const auto moveRow = [&](int y) {
        std::memmove(bits + y * stride + to, bits + (y - step.y()) * stride + from, bytes);
    };
    if (step.y() > 0) {
        for (int y = height - 1; y >= step.y(); --y)
            moveRow(y);
    } else {
        for (int y = 0; y < height + step.y(); ++y)
            moveRow(y);
    }
}

} // namespace

ConnectionLayer::ConnectionLayer(const QRectF &area)
    : m_area(area)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(ItemUsesExtendedStyleOption);
}

ConnectionLayer::~ConnectionLayer() = default;

void ConnectionLayer::addLine(const ConnectionItem *item)
{
    m_lines.append(item);
    invalidateAlong(item->line());
}

void ConnectionLayer::removeLine(const ConnectionItem *item)
{
    if (m_lines.removeOne(item))
        invalidateAlong(item->line());
}

void ConnectionLayer::moveLine(ConnectionItem *item, const QLineF &line)
{
    if (line == item->line())
        return;
    invalidateAlong(item->line());
    item->setLine(line);
    invalidateAlong(line);
}

void ConnectionLayer::paintBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, QColor(0xFFE3E6EA));
    const qreal size = WorkflowGraphStore::canvasSize;
    const QRectF canvas(0, 0, size, size);
    QLinearGradient gradient(canvas.topLeft(), canvas.bottomRight());
    gradient.setColorAt(0, QColor(global::Theme::Shade::grey200));
    gradient.setColorAt(1, Qt::white);
    painter->fillRect(rect.intersected(canvas), gradient);
}

QRectF ConnectionLayer::boundingRect() const
{
    return m_area;
}

void ConnectionLayer::paint(QPainter *painter,
                            const QStyleOptionGraphicsItem *option,
                            QWidget *widget)
{
    const QTransform world = painter->worldTransform();
    const qreal scale = QStyleOptionGraphicsItem::levelOfDetailFromTransform(world);
    // Without a view (a render of the scene) or when turned, the image does not apply.
    if (!widget || world.type() > QTransform::TxScale) {
        paintArea(painter, option->exposedRect, scale);
        return;
    }

    const qreal ratio = painter->device()->devicePixelRatio();
    const QTransform toDevice = world * QTransform::fromScale(ratio, ratio);
    const QRect whole(0, 0, qCeil(widget->width() * ratio), qCeil(widget->height() * ratio));
    QRegion stale;
    const bool sameScale =
        m_cacheValid && m_cacheWidget == widget && m_cache.size() == whole.size()
        && toDevice.m11() == m_cacheTransform.m11() && toDevice.m12() == m_cacheTransform.m12()
        && toDevice.m21() == m_cacheTransform.m21() && toDevice.m22() == m_cacheTransform.m22();
    if (!sameScale) {
        if (m_cache.size() != whole.size())
            m_cache = QImage(whole.size(), QImage::Format_RGB32);
        stale = whole;
    } else {
        // A pan moves the view by whole pixels: the image slides and only the uncovered strips
        // are drawn.
        const QPointF shift(toDevice.dx() - m_cacheTransform.dx(),
                            toDevice.dy() - m_cacheTransform.dy());
        const QPoint step = shift.toPoint();
        const bool wholePixels =
            std::abs(shift.x() - step.x()) < 1e-6 && std::abs(shift.y() - step.y()) < 1e-6;
        if (!wholePixels || std::abs(step.x()) >= whole.width()
            || std::abs(step.y()) >= whole.height()) {
            stale = whole;
        } else if (!step.isNull()) {
            scrollImage(m_cache, step);
            stale = QRegion(whole).subtracted(QRect(step, whole.size()));
        }
    }
    if (stale != QRegion(whole)) {
        for (const QRectF &changed : std::as_const(m_changed))
            stale += toDevice.mapRect(changed).toAlignedRect().adjusted(-1, -1, 1, 1) & whole;
    }
    m_changed.clear();
    m_cacheTransform = toDevice;
    m_cacheWidget = widget;
    m_cacheValid = true;
    if (!stale.isEmpty())
        render(stale, toDevice, scale, painter->renderHints());

    const QRect shown = toDevice.mapRect(option->exposedRect).toAlignedRect() & whole;
    painter->save();
    painter->resetTransform();
    m_cache.setDevicePixelRatio(ratio);
    painter->drawImage(QRectF(QPointF(shown.topLeft()) / ratio, QSizeF(shown.size()) / ratio),
                       m_cache,
                       QRectF(shown));
    m_cache.setDevicePixelRatio(1);
    painter->restore();
}

void ConnectionLayer::invalidateAlong(const QLineF &line)
{
    const qreal margin = ConnectionItem::margin() + 1;
    if (m_changed.size() > changedLimit) {
        m_cacheValid = false;
        m_changed.clear();
    }
    // An image that is drawn anew anyway needs only the view told.
    if (!m_cacheValid) {
        update(
            QRectF(line.p1(), line.p2()).normalized().adjusted(-margin, -margin, margin, margin));
        return;
    }
    const int pieces = std::max(1, int(std::ceil(line.length() / pieceLength)));
    for (int i = 0; i < pieces; ++i) {
        const QRectF box =
            QRectF(line.pointAt(qreal(i) / pieces), line.pointAt(qreal(i + 1) / pieces))
                .normalized()
                .adjusted(-margin, -margin, margin, margin);
        m_changed.append(box);
        update(box);
    }
}

void ConnectionLayer::paintArea(QPainter *painter, const QRectF &rect, qreal scale) const
{
    paintBackground(painter, rect);
    for (const ConnectionItem *item : m_lines) {
        if (item->boundingRect().intersects(rect))
            item->paint(painter, rect, scale);
    }
}

void ConnectionLayer::render(const QRegion &stale,
                             const QTransform &toDevice,
                             qreal scale,
                             QPainter::RenderHints hints)
{
    const QTransform toCanvas = toDevice.inverted();
    // Filled areas reach two pixels past each clipped rectangle, so no rounding of their edges
    // can show inside it.
    const qreal reach = 2 * toCanvas.m11();
    // Far out every line is one aliased pixel wide: the lines are set straight into the image,
    // over the background, which costs a fraction of what the engine spends on each pixel.
    const bool aliased = scale < ConnectionItem::aliasedBelow;
    QPainter painter(&m_cache);
    painter.setRenderHints(hints);
    for (const QRect &rect : stale) {
        painter.resetTransform();
        painter.setClipRect(rect);
        painter.setWorldTransform(toDevice);
        const QRectF area = toCanvas.mapRect(QRectF(rect)).adjusted(-reach, -reach, reach, reach);
        if (aliased)
            paintBackground(&painter, area);
        else
            paintArea(&painter, area, scale);
    }
    painter.end();
    if (!aliased)
        return;

    const QRectF reached = toCanvas.mapRect(QRectF(stale.boundingRect()));
    QList<PlottedLine> lines;
    lines.reserve(m_lines.size());
    for (const ConnectionItem *item : std::as_const(m_lines)) {
        if (!item->boundingRect().intersects(reached))
            continue;
        const std::array<QLineF, 2> head = ConnectionGeometry::arrowStrokes(item->line());
        lines.append({{toDevice.map(item->line()), toDevice.map(head[0]), toDevice.map(head[1])},
                      item->color().rgb()});
    }
    uchar *const bits = m_cache.bits();
    const qsizetype stride = m_cache.bytesPerLine();
    for (const QRect &rect : stale) {
        for (int top = rect.top(); top <= rect.bottom(); top += bandRows) {
            const QRect band(
                rect.left(), top, rect.width(), std::min(bandRows, rect.bottom() - top + 1));
            for (const PlottedLine &line : std::as_const(lines)) {
                for (const QLineF &segment : line.segments) {
                    if (std::max(segment.y1(), segment.y2()) >= band.top() - 1
                        && std::min(segment.y1(), segment.y2()) <= band.bottom() + 1)
                        plotSegment(bits, stride, band, segment, line.color);
                }
            }
        }
    }
}

} // namespace pelorin::workflow
