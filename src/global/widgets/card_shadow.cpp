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

QPixmap CardShadow::picture(QSize cardSize, qreal ratio)
{
    const QSize size = cardSize + QSize(2 * m_blur, 2 * m_blur);
    if (m_cached.deviceIndependentSize().toSize() == size && m_cached.devicePixelRatio() == ratio)
        return m_cached;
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
    painter.end();
    m_cached = pixmap;
    return m_cached;
}

} // namespace pelorin::global
