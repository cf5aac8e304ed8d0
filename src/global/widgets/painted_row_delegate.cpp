/*
 * Gives delegates that paint their own rows the shared pieces: row background, elided text, click
 * detection and tips for painted buttons. The paint helpers save and restore the painter, so they
 * can be called in turn without affecting each other's pen or font. The event helpers turn a raw
 * event into a point or a tip, and leave it to the calling delegate to know what lies at that
 * point.
 */
#include "painted_row_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace pelorin::global {

void PaintedRowDelegate::paintRowBackground(QPainter *painter,
                                            const QStyleOptionViewItem &option,
                                            bool showSelection)
{
    painter->save();
    const QPalette &palette = option.palette;
    // A shown selection takes precedence over hover, so the two tints do not add up. With
    // showSelection false a selected row can still show the hover tint.
    if (showSelection && (option.state & QStyle::State_Selected)) {
        QColor fill = palette.color(QPalette::Highlight);
        // 40 of 255 is about 16 percent, which lets what lies under the row show through.
        fill.setAlpha(40);
        painter->fillRect(option.rect, fill);
    } else if (option.state & QStyle::State_MouseOver) {
        QColor fill = palette.color(QPalette::Text);
        fill.setAlpha(12);
        painter->fillRect(option.rect, fill);
    }
    if (option.state & QStyle::State_HasFocus) {
        QPen pen(palette.color(QPalette::Highlight), 2);
        painter->setPen(pen);
        painter->setRenderHint(QPainter::Antialiasing);
        // The 2 px pen is centred on its path, so an inset of 1 keeps the whole stroke within the
        // row.
        painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 6, 6);
    }
    painter->restore();
}

void PaintedRowDelegate::drawElidedText(QPainter *painter,
                                        const QRect &rect,
                                        const QString &text,
                                        const QFont &font,
                                        const QColor &color,
                                        Qt::Alignment alignment)
{
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    // Measured with the same font that is drawn, so the shortened text fits the width of rect.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width());
    painter->drawText(rect, int(alignment) | Qt::TextSingleLine, shown);
    painter->restore();
}

std::optional<QPoint> PaintedRowDelegate::leftReleaseAt(const QEvent *event)
{
    // The type is checked before the cast, which is valid only for a mouse event.
    if (event->type() != QEvent::MouseButtonRelease)
        return std::nullopt;
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return std::nullopt;
    return mouse->position().toPoint();
}

bool PaintedRowDelegate::showButtonTip(QHelpEvent *event,
                                       QAbstractItemView *view,
                                       const QStyleOptionViewItem &option,
                                       const QModelIndex &index,
                                       const std::function<QString(QPoint)> &tipAt)
{
    // tipAt is asked only for a tooltip event. Other help events, and points with no tip, go on to
    // the base class.
    const QString tip = event->type() == QEvent::ToolTip ? tipAt(event->pos()) : QString();
    if (tip.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

} // namespace pelorin::global
