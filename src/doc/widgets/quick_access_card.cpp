/*
 * Paints a fixed-width card with a gradient, an icon at the top and a title over a file count at
 * the bottom. The constructor stores the texts and colours, and paintEvent draws from them alone.
 * The count is text, so its format is the caller's choice.
 */
#include "doc/widgets/quick_access_card.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace pelorin::doc {

QuickAccessCard::QuickAccessCard(const QString &title,
                                 const QString &count,
                                 const QString &icon,
                                 QRgb from,
                                 QRgb to,
                                 QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_count(count)
    , m_icon(icon)
    , m_from(QColor::fromRgba(from))
    , m_to(QColor::fromRgba(to))
{
    setFixedWidth(cardWidth);
    setAccessibleName(QStringLiteral("%1, %2 files").arg(title, count));
    // The shadow is cast by what the card paints, so it follows the rounded corners. It falls 6
    // pixels down, tinted with the gradient's first colour.
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 6);
    shadow->setColor(global::Theme::withAlpha(m_from, 0.3));
    setGraphicsEffect(shadow);
}

void QuickAccessCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 20, 20);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, m_from);
    gradient.setColorAt(1, m_to);
    painter.fillPath(path, gradient);
    const QRect inner = rect().adjusted(16, 16, -16, -14);
    painter.drawPixmap(inner.topLeft(),
                       global::IconFont::pixmap(m_icon, Qt::white, 32, devicePixelRatioF()));
    const QFont countFont = global::Theme::font(9);
    const QFont titleFont = global::Theme::font(12, QFont::Bold);
    const int countHeight = QFontMetrics(countFont).height();
    const int titleHeight = QFontMetrics(titleFont).height();
    painter.setPen(Qt::white);
    painter.setFont(titleFont);
    // The texts are stacked up from the bottom: with inner.bottom() at 100, a count 14 high and a
    // title 18 high, the title starts at 68 and the count at 86.
    painter.drawText(
        QRect(inner.left(), inner.bottom() - countHeight - titleHeight, inner.width(), titleHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        m_title);
    painter.setPen(global::Theme::withAlpha(Qt::white, 0.8));
    painter.setFont(countFont);
    painter.drawText(QRect(inner.left(), inner.bottom() - countHeight, inner.width(), countHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     m_count + QStringLiteral(" files"));
}

} // namespace pelorin::doc
