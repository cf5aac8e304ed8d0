/*
 * Lays out and paints one month of days as a grid seven cells wide. A slot is the day of the month
 * minus one, while a cell also counts the leading blanks, so slotRect adds the blanks and the
 * other slot methods leave them out. The cell size follows from the viewport and the number of
 * weeks, and each rectangle and the content height derive from it. Nothing is cached: the selected
 * date and the clock are read again on every call.
 */
#include "month_grid_view.h"

#include "calendar/models/calendar_navigation.h"
#include "event_card_painter.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/date_format.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

namespace pelorin::calendar {

namespace {
constexpr int padding = 8;
constexpr int gap = 4;
constexpr int cellPadding = 4;
// Seven cells of 40 with gaps and padding take 320 pixels; in a narrower viewport the cells stay
// at 40 and the grid is wider than the viewport.
constexpr int minimumCell = 40;

QColor todayColor()
{
    return QColor(global::Theme::Shade::grey200);
}
} // namespace

MonthGridView::MonthGridView(const platform::Clock &clock, QWidget *parent)
    : CalendarGridView(clock, parent)
{
    setAccessibleName(QStringLiteral("Month view"));
}

// With maxCards at 2, five events give "+3 more" and two events give an empty text.
QString MonthGridView::moreText(qsizetype eventCount)
{
    if (eventCount <= maxCards)
        return {};
    return QLatin1Char('+') + QString::number(eventCount - maxCards) + QStringLiteral(" more");
}

QFont MonthGridView::numberFont(bool bold)
{
    return global::Theme::pixelFont(13, bold ? QFont::Bold : QFont::Normal);
}

QFont MonthGridView::moreFont()
{
    return global::Theme::pixelFont(10);
}

int MonthGridView::slotCount() const
{
    return selectedDate().date().daysInMonth();
}

// Slots count from 0, the days handed to monthSlot from 1.
QDateTime MonthGridView::slotTime(int slot) const
{
    return CalendarNavigation::monthSlot(selectedDate(), slot + 1);
}

int MonthGridView::cellSize() const
{
    // Sized from the whole width when the weeks then fit, else from the width beside the scroll
    // bar. Sized from the viewport alone, cells shrunk by the bar could fit and hide it again,
    // and the bar would come and go with every layout pass.
    const QSize room = maximumViewportSize();
    // Takes off the padding at both sides and the six gaps between seven cells: a width of 600
    // gives (600 - 16 - 24) / 7 = 80.
    const auto cellFor = [](int width) {
        return std::max(minimumCell, (width - 2 * padding - 6 * gap) / 7);
    };
    const int whole = cellFor(room.width());
    // Five weeks of 80 pixel cells need 16 + 400 + 16 = 432 pixels. In a viewport 400 high they do
    // not fit, and a bar 15 wide brings the cells down to 545 / 7 = 77.
    if (heightFor(whole) <= room.height())
        return whole;
    return cellFor(room.width() - verticalScrollBar()->sizeHint().width());
}

int MonthGridView::heightFor(int cell) const
{
    const int rows = rowCount();
    return 2 * padding + rows * cell + std::max(0, rows - 1) * gap;
}

int MonthGridView::rowCount() const
{
    // Rounds up to whole weeks: 35 cells make 5 rows, 36 make 6.
    return (CalendarNavigation::monthCellCount(selectedDate().date()) + 6) / 7;
}

int MonthGridView::contentHeight() const
{
    return heightFor(cellSize());
}

QRect MonthGridView::slotRect(int slot) const
{
    // With two leading blanks the first day is cell 2; at a size of 80 it lies at x = 8 + 2 * 84 =
    // 176 in the top row.
    const int cell = CalendarNavigation::monthLeadingBlanks(selectedDate().date()) + slot;
    const int size = cellSize();
    return {padding + (cell % 7) * (size + gap), padding + (cell / 7) * (size + gap), size, size};
}

bool MonthGridView::belongsToSlot(const CalendarEvent &event, int slot) const
{
    // Only the start is compared, so an event running past midnight shows on its first day alone.
    return CalendarNavigation::isSameDay(event.start, slotTime(slot));
}

bool MonthGridView::isToday(int slot) const
{
    return CalendarNavigation::isSameDay(slotTime(slot), clock().now());
}

QList<CalendarGridView::Card> MonthGridView::layoutCards(int slot,
                                                         const QList<CalendarEvent> &events) const
{
    const QRect rect =
        slotRect(slot).adjusted(cellPadding, cellPadding, -cellPadding, -cellPadding);
    // Measured with the bold font on each day, though only today's number is bold, so that cards
    // start at the same height in all cells.
    int top = rect.top() + QFontMetrics(numberFont(true)).height();
    QList<Card> cards;
    for (qsizetype i = 0; i < std::min<qsizetype>(maxCards, events.size()); ++i) {
        top += EventCardPainter::cardGap;
        const QRect card(rect.left(), top, rect.width(), EventCardPainter::cardHeight());
        // A card is cut at the cell's inner edge; one with no room left gets an empty rectangle
        // but stays in the list.
        cards.append({events.at(i), card.intersected(rect)});
        top += EventCardPainter::cardHeight();
    }
    return cards;
}

void MonthGridView::paintSlot(QPainter &painter,
                              int slot,
                              const QRect &rect,
                              const QList<CalendarEvent> &events)
{
    const bool today = isToday(slot);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half pixel inset centres the one pixel outline on whole pixels and keeps it inside the
    // cell.
    path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(path, today ? todayColor() : QColor(Qt::white));
    painter.setPen(QPen(QColor(global::Theme::Shade::grey300), 1));
    painter.drawPath(path);

    const QRect inner = rect.adjusted(cellPadding, cellPadding, -cellPadding, -cellPadding);
    painter.setClipRect(inner);
    painter.setFont(numberFont(today));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, QString::number(slot + 1));

    const QString more = moreText(events.size());
    if (!more.isEmpty()) {
        // Must match layoutCards: the number's height, then a gap and a card for each of maxCards.
        // A change there has to be made here too, or the line runs into the cards.
        const int top = inner.top() + QFontMetrics(numberFont(true)).height()
                        + maxCards * (EventCardPainter::cardGap + EventCardPainter::cardHeight())
                        + 1;
        painter.setFont(moreFont());
        painter.setPen(QColor(global::Theme::Shade::grey600));
        painter.drawText(QRect(inner.left(), top, inner.width(), inner.bottom() - top + 1),
                         Qt::AlignLeft | Qt::AlignTop,
                         more);
    }
    painter.restore();
}

void MonthGridView::paintDecorations(QPainter &painter, const QRect &visible)
{
    painter.fillRect(visible, QColor(global::Theme::Shade::grey100));
}

QColor MonthGridView::cardBase(int slot) const
{
    // The same colours paintSlot fills the cell with; keep the two in step.
    return isToday(slot) ? todayColor() : QColor(Qt::white);
}

int MonthGridView::neighbourSlot(int slot, int columns, int rows) const
{
    // Sideways steps run on over the week's end, from Sunday to the next Monday. Steps out of the
    // month give -1: in a 31-day month slot 30 plus one is 31, and slot 3 less a week is -4.
    const int target = slot + columns + rows * 7;
    return target >= 0 && target < slotCount() ? target : -1;
}

int MonthGridView::slotOfTime(const QDateTime &time) const
{
    const QDate date = time.date();
    const QDate selected = selectedDate().date();
    // The year is compared as well, else the same month of another year would land in this grid.
    if (date.year() != selected.year() || date.month() != selected.month())
        return -1;
    return date.day() - 1;
}

QString MonthGridView::slotLabel(int slot) const
{
    QString label = platform::DateFormat::format(slotTime(slot), QStringLiteral("EEEE, MMMM d"));
    if (isToday(slot))
        label += QStringLiteral(", today");
    return label;
}

} // namespace pelorin::calendar
