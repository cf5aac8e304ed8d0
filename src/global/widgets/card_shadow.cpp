#include "card_shadow.h"

#include <QEvent>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

namespace pelorin::global {

CardShadow *
CardShadow::attach(QWidget *card, int blurRadius, QPoint offset, QColor color, int cornerRadius)
{
    return new CardShadow(card, blurRadius, offset, color, cornerRadius);
}

CardShadow::CardShadow(QWidget *card, int blurRadius, QPoint offset, QColor color, int cornerRadius)
    : QWidget(card->parentWidget() ? card->parentWidget() : card)
    , m_card(card)
    , m_blur(blurRadius)
    , m_offset(offset)
    , m_color(color)
    , m_corner(cornerRadius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    card->installEventFilter(this);
    connect(card, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

bool CardShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_card) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
        case QEvent::ParentChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CardShadow::follow()
{
    QWidget *parent = m_card->parentWidget();
    if (parentWidget() != parent) {
        if (!parent) {
            // Never a window of its own: it waits, hidden, under the card it belongs to.
            setParent(m_card);
            hide();
            return;
        }
        setParent(parent);
    }
    if (!parent)
        return;
    setGeometry(m_card->geometry().adjusted(-m_blur, -m_blur, m_blur, m_blur).translated(m_offset));
    setVisible(m_card->isVisible());
    stackUnder(m_card);
}

void CardShadow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, m_card->size(), devicePixelRatioF());
}

namespace {

// Nested rounded rectangles, each a little denser than the one around it, add up to a soft
// fall-off that is faint at the edge.
QImage drawLayers(QSize size, qreal ratio, int blur, const QColor &color, int corner)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int steps = qMax(1, blur);
    const qreal total = color.alphaF() * 0.6;
    for (int i = 0; i < steps; ++i) {
        const qreal inset = i;
        const QRectF rect = QRectF(QPointF(), QSizeF(size)).adjusted(inset, inset, -inset, -inset);
        if (rect.width() <= 0 || rect.height() <= 0)
            break;
        QColor layer = color;
        layer.setAlphaF(total * 2.0 * (i + 1) / (steps * (steps + 1.0)));
        painter.setBrush(layer);
        QPainterPath path;
        path.addRoundedRect(rect, corner + blur - inset, corner + blur - inset);
        painter.drawPath(path);
    }
    return image;
}

int patchMargin(int blur, int corner)
{
    return blur + corner + 1;
}

// The smallest picture of a kind (margin, one line, margin each way), drawn once per process and
// shared by every shadow of that kind: drawing it is most of a shadow's cost.
QImage patchFor(int blur, const QColor &color, int corner, qreal ratio)
{
    static QMutex mutex;
    static QHash<QString, QImage> patches;
    const QString kind =
        QStringLiteral("%1/%2/%3/%4").arg(blur).arg(color.rgba()).arg(corner).arg(ratio);
    {
        QMutexLocker lock(&mutex);
        const auto found = patches.constFind(kind);
        if (found != patches.constEnd())
            return *found;
    }
    const int side = 2 * patchMargin(blur, corner) + 1;
    QImage patch = drawLayers(QSize(side, side), ratio, blur, color, corner);
    QMutexLocker lock(&mutex);
    patches.insert(kind, patch);
    return patch;
}

} // namespace

void CardShadow::preparePatch(int blurRadius, const QColor &color, int cornerRadius, qreal ratio)
{
    patchFor(blurRadius, color, cornerRadius, ratio);
}

QPixmap CardShadow::layers(QSize size, qreal ratio) const
{
    return QPixmap::fromImage(drawLayers(size, ratio, m_blur, m_color, m_corner));
}

void CardShadow::paint(QPainter &painter, QSize cardSize, qreal ratio)
{
    const QSize size = cardSize + QSize(2 * m_blur, 2 * m_blur);
    const int margin = patchMargin(m_blur, m_corner);
    const int side = 2 * margin + 1;
    if (size.width() <= side || size.height() <= side) {
        if (m_small.deviceIndependentSize().toSize() != size || m_small.devicePixelRatio() != ratio)
            m_small = layers(size, ratio);
        painter.drawPixmap(0, 0, m_small);
        return;
    }
    // Every layer is straight between its corners, so the picture is the smallest one with its
    // middle lines stretched: the same pixels for a fraction of the work, and nothing kept at
    // the card's size. Unsmoothed, a stretched line repeats its pixels exactly.
    const QImage patch = patchFor(m_blur, m_color, m_corner, ratio);
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Columns and rows of the patch and of the picture: margin, one line, margin.
    const qreal from[] = {0, qreal(margin), qreal(margin + 1), qreal(side)};
    const qreal toX[] = {0, qreal(margin), qreal(size.width() - margin), qreal(size.width())};
    const qreal toY[] = {0, qreal(margin), qreal(size.height() - margin), qreal(size.height())};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF target(QPointF(toX[column], toY[row]),
                                QPointF(toX[column + 1], toY[row + 1]));
            const QRectF source(QPointF(from[column] * ratio, from[row] * ratio),
                                QPointF(from[column + 1] * ratio, from[row + 1] * ratio));
            painter.drawImage(target, patch, source);
        }
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

} // namespace pelorin::global
