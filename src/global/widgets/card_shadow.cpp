#include "card_shadow.h"

#include <QEvent>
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
    painter.drawPixmap(0, 0, picture(m_card->size(), devicePixelRatioF()));
}

QPixmap CardShadow::layers(QSize size, qreal ratio) const
{
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Nested rounded rectangles, each a little denser than the one around it, add up to a
    // soft fall-off that is faint at the edge.
    const int steps = qMax(1, m_blur);
    const qreal total = m_color.alphaF() * 0.6;
    for (int i = 0; i < steps; ++i) {
        const qreal inset = i;
        const QRectF rect = QRectF(QPointF(), QSizeF(size)).adjusted(inset, inset, -inset, -inset);
        if (rect.width() <= 0 || rect.height() <= 0)
            break;
        QColor layer = m_color;
        layer.setAlphaF(total * 2.0 * (i + 1) / (steps * (steps + 1.0)));
        painter.setBrush(layer);
        QPainterPath path;
        path.addRoundedRect(rect, m_corner + m_blur - inset, m_corner + m_blur - inset);
        painter.drawPath(path);
    }
    return pixmap;
}

QPixmap CardShadow::picture(QSize cardSize, qreal ratio)
{
    const QSize size = cardSize + QSize(2 * m_blur, 2 * m_blur);
    if (m_cached.deviceIndependentSize().toSize() == size && m_cached.devicePixelRatio() == ratio)
        return m_cached;
    // Every layer is straight between its corners, so the picture is drawn once at its
    // smallest size and its edges and middle stretched: the same pixels for a fraction of the
    // work (the layers cover the whole card each).
    const int margin = m_blur + m_corner + 1;
    const QSize smallest(2 * margin + 1, 2 * margin + 1);
    if (size.width() <= smallest.width() || size.height() <= smallest.height()) {
        m_cached = layers(size, ratio);
        return m_cached;
    }
    const QPixmap patch = layers(smallest, ratio);
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Columns and rows of the patch and of the picture: margin, one line, margin.
    const qreal from[] = {0, qreal(margin), qreal(margin + 1), qreal(smallest.width())};
    const qreal toX[] = {0, qreal(margin), qreal(size.width() - margin), qreal(size.width())};
    const qreal toY[] = {0, qreal(margin), qreal(size.height() - margin), qreal(size.height())};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF target(QPointF(toX[column], toY[row]),
                                QPointF(toX[column + 1], toY[row + 1]));
            const QRectF source(QPointF(from[column] * ratio, from[row] * ratio),
                                QPointF(from[column + 1] * ratio, from[row + 1] * ratio));
            painter.drawPixmap(target, patch, source);
        }
    }
    painter.end();
    m_cached = pixmap;
    return m_cached;
}

} // namespace pelorin::global
