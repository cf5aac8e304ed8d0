/*
 * Builds the texts of an event card and paints the card in the grid and the larger one that
 * follows the pointer. Both painters take the colours from the caller, cut their text to the width
 * left inside the padding, and restore the painter when done. Measuring and painting share the
 * same fonts and paddings, so cardHeight and dragFeedbackSize have to change together with the
 * painter each one serves.
 */
#include "event_card_painter.h"

#include "global/widgets/theme.h"
#include "platform/date_format/date_format.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace pelorin::calendar {

namespace {
constexpr qreal radius = 4;
constexpr int padding = 3;
constexpr int feedbackPadding = 8;
constexpr int feedbackMinWidth = 120;

QFont feedbackFont()
{
    return global::Theme::pixelFont(12, QFont::Medium);
}
} // namespace

QString EventCardPainter::hourText(const QDateTime &time)
{
    return platform::DateFormat::format(time, QStringLiteral("ha"));
}

QString EventCardPainter::cardText(const CalendarEvent &event)
{
    return event.title + QStringLiteral(" (") + hourText(event.start) + QLatin1Char('-')
           + hourText(event.end) + QLatin1Char(')');
}

QString EventCardPainter::dragFeedbackText(const CalendarEvent &event)
{
    return event.title + QLatin1Char('\n') + hourText(event.start) + QStringLiteral(" - ")
           + hourText(event.end);
}

QFont EventCardPainter::cardFont()
{
    return global::Theme::pixelFont(10);
}

// One line of text plus the padding that paintCard takes off above and below it, so a line fits
// without clipping.
int EventCardPainter::cardHeight()
{
    return QFontMetrics(cardFont()).height() + 2 * padding;
}

void EventCardPainter::paintCard(QPainter &painter,
                                 const QRectF &rect,
                                 const CalendarEvent &event,
                                 const QColor &color,
                                 const QColor &base,
                                 qreal opacity)
{
    painter.save();
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    // The opaque base goes first because the tint above it is mostly transparent; without it,
    // whatever was painted there before would show through the card.
    painter.fillPath(path, base);
    painter.fillPath(path, global::Theme::withAlpha(color, 0.2));
    painter.setFont(cardFont());
    painter.setPen(color);
    const QRectF textRect = rect.adjusted(padding + 1, padding, -padding, -padding);
    const QFontMetrics metrics(cardFont());
    // The inset takes 4 pixels on the left and 3 on the right, so a card 5 pixels wide would leave
    // -2; the lower bound turns that into 0 before the text is cut.
    const QString text =
        metrics.elidedText(cardText(event), Qt::ElideRight, int(std::max(0.0, textRect.width())));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

void EventCardPainter::paintDragFeedback(QPainter &painter,
                                         const QRectF &rect,
                                         const CalendarEvent &event,
                                         const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect, radius + 2, radius + 2);
    painter.fillPath(path, global::Theme::withAlpha(color, 0.8));
    painter.setFont(feedbackFont());
    painter.setPen(Qt::white);
    const QRectF textRect = rect.adjusted(
        feedbackPadding, feedbackPadding / 2.0, -feedbackPadding, -feedbackPadding / 2.0);
    const QFontMetrics metrics(feedbackFont());
    // Split the same way as in dragFeedbackSize, so a title with a line break of its own gets its
    // extra line in both places.
    const QStringList lines = dragFeedbackText(event).split(QLatin1Char('\n'));
    qreal y = textRect.top();
    for (const QString &line : lines) {
        const QString shown =
            metrics.elidedText(line, Qt::ElideRight, int(std::max(0.0, textRect.width())));
        painter.drawText(QRectF(textRect.left(), y, textRect.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         shown);
        y += metrics.height();
    }
    painter.restore();
}

QSize EventCardPainter::dragFeedbackSize(const CalendarEvent &event, int chipWidth)
{
    const QFontMetrics metrics(feedbackFont());
    const QStringList lines = dragFeedbackText(event).split(QLatin1Char('\n'));
    int textWidth = 0;
    for (const QString &line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    // The upper bound is at least 240, which keeps it above the minimum of 120 as std::clamp
    // requires. With a chip 100 wide, a text of 80 gives 96 and is raised to 120, one of 150 gives
    // 166, and one of 300 is cut to 240.
    const int width =
        std::clamp(textWidth + 2 * feedbackPadding, feedbackMinWidth, std::max(chipWidth, 240));
    // The one feedbackPadding covers the halves that paintDragFeedback leaves above and below the
    // lines.
    return {width, int(lines.size()) * metrics.height() + feedbackPadding};
}

} // namespace pelorin::calendar
