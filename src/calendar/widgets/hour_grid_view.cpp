/*
 * Lays out one day or a week as columns of 24 hour slots for the base grid view, which handles
 * scrolling and input. The mode fixes the column count, row height and header, and the geometry
 * follows from these. A slot number splits into column and hour, slotTime turns that into a time,
 * and events are matched to slots through that time. Slots, cards and headings share columnRect,
 * so they stay aligned at any width.
 */
#include "hour_grid_view.h"

#include "calendar/models/calendar_navigation.h"
#include "event_card_painter.h"
#include "global/widgets/theme.h"
#include "platform/date_format/date_format.h"

#include <QPainter>
#include <QScrollBar>

#include <optional>

namespace pelorin::calendar {

namespace {
constexpr int hours = 24;
constexpr int dayRowHeight = 60;
constexpr int weekRowHeight = 50;
constexpr int boxInset = 2;

QColor lineColor()
{
    return QColor(global::Theme::Shade::grey300);
}

QColor boxColor()
{
    return QColor(global::Theme::Shade::grey200);
}
} // namespace

HourGridView::HourGridView(Mode mode, const platform::Clock &clock, QWidget *parent)
    : CalendarGridView(clock, parent)
    , m_mode(mode)
{
    setAccessibleName(mode == Mode::Day ? QStringLiteral("Day view") : QStringLiteral("Week view"));
    // Reserves the header's strip above the viewport. The call needs m_mode, which the initialiser
    // list has already set.
    setViewportMargins(0, headerHeight(), 0, 0);
}

QString HourGridView::dayHeading(QDate date)
{
    return platform::DateFormat::format(date, QStringLiteral("EEE")) + QLatin1Char('\n')
           + platform::DateFormat::format(date, QStringLiteral("dd"));
}

int HourGridView::columns() const
{
    return m_mode == Mode::Day ? 1 : 7;
}

int HourGridView::rowHeight() const
{
    return m_mode == Mode::Day ? dayRowHeight : weekRowHeight;
}

int HourGridView::headerHeight() const
{
    return m_mode == Mode::Week ? weekHeaderHeight : 0;
}

int HourGridView::slotCount() const
{
    return hours * columns();
}

// Slots run hour by hour within a day column: slot = column * 24 + hour.
QDateTime HourGridView::slotTime(int slot) const
{
    // Slot 50 is column 2, hour 2; in day mode the column is always 0.
    const int column = slot / hours;
    const int hour = slot % hours;
    if (m_mode == Mode::Day)
        return CalendarNavigation::daySlot(selectedDate(), hour);
    return CalendarNavigation::weekSlot(selectedDate(), column, hour);
}

// Finds the earliest time of day among events starting on a shown day, whichever day that is:
// Friday 7:45 beats Monday 9:00 and gives 7. An event that began before the first shown day does
// not count.
int HourGridView::openingHour() const
{
    std::optional<QDateTime> first;
    const QList<CalendarEvent> events = modelEvents();
    for (int column = 0; column < columns(); ++column) {
        const QDate day = slotTime(column * hours).date();
        for (const CalendarEvent &event : events) {
            if (event.start.date() == day && (!first || event.start.time() < first->time()))
                first = event.start;
        }
    }
    return first ? first->time().hour() : workdayStartHour;
}

void HourGridView::scrollToOpeningHour()
{
    // The scroll range has to be current first, because the scroll bar limits setValue to its
    // range.
    relayout();
    verticalScrollBar()->setValue(openingHour() * rowHeight());
}

int HourGridView::contentHeight() const
{
    return hours * rowHeight();
}

QRect HourGridView::columnRect(int column, int top, int height) const
{
    const int area = viewport()->width() - hourColumnWidth;
    // Both edges are computed from the whole area, so neighbours share an edge and the rounding
    // remainder is spread out. An area of 703 over 7 columns gives widths of 100, 100, 101 and so
    // on, with no gap at the right.
    const int left = hourColumnWidth + area * column / columns();
    const int right = hourColumnWidth + area * (column + 1) / columns();
    return {left, top, right - left, height};
}

QRect HourGridView::slotRect(int slot) const
{
    return columnRect(slot / hours, (slot % hours) * rowHeight(), rowHeight());
}

// Only the start counts, so an event from 9 to 12 appears in the 9 o'clock slot alone.
bool HourGridView::belongsToSlot(const CalendarEvent &event, int slot) const
{
    return CalendarNavigation::isSameHour(event.start, slotTime(slot));
}

QList<CalendarGridView::Card> HourGridView::layoutCards(int slot,
                                                        const QList<CalendarEvent> &events) const
{
    // The same inset as the frame in paintSlot; change both together or cards leave their frames.
    // The extra pixel at the bottom keeps clear of the hour line.
    const QRect box = slotRect(slot).adjusted(boxInset, boxInset, -boxInset, -boxInset - 1);
    QRect cardRect;
    if (m_mode == Mode::Week) {
        // A week cell's chip fills the whole cell.
        cardRect = box.adjusted(1, EventCardPainter::cardGap, -1, -1);
    } else {
        cardRect = QRect(box.left() + 1,
                         box.top() + EventCardPainter::cardGap,
                         box.width() - 2,
                         EventCardPainter::cardHeight());
    }
    QList<Card> cards;
    // Each card gets the same rectangle, so events of one hour lie on top of one another.
    for (const CalendarEvent &event : events)
        cards.append({event, cardRect});
    return cards;
}

void HourGridView::paintSlot(QPainter &painter,
                             int slot,
                             const QRect &rect,
                             const QList<CalendarEvent> &)
{
    const QRect box = rect.adjusted(boxInset, boxInset, -boxInset, -boxInset - 1);
    painter.setPen(QPen(boxColor(), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    Q_UNUSED(slot);
}

void HourGridView::paintDecorations(QPainter &painter, const QRect &visible)
{
    painter.fillRect(visible, palette().color(QPalette::Base));
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const int height = rowHeight();
    for (int hour = 0; hour < hours; ++hour) {
        const QRect row(0, hour * height, viewport()->width(), height);
        if (!row.intersects(visible))
            continue;
        // Set again for each row, since drawing the line below changes the pen.
        painter.setPen(palette().color(QPalette::PlaceholderText));
        // The date is arbitrary; only the hour reaches the text.
        painter.drawText(QRect(0, row.top(), hourColumnWidth, height),
                         Qt::AlignCenter,
                         EventCardPainter::hourText(QDateTime(QDate(2000, 1, 1), QTime(hour, 0))));
        painter.setPen(QPen(lineColor(), 1));
        painter.drawLine(QPointF(0, row.bottom() + 0.5), QPointF(row.right(), row.bottom() + 0.5));
    }
}

void HourGridView::paintHeader(QPainter &painter, const QRect &rect)
{
    painter.fillRect(rect, palette().color(QPalette::Base));
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    const QDate monday = CalendarNavigation::weekMonday(selectedDate().date());
    for (int day = 0; day < 7; ++day) {
        // Columns are measured from the viewport's width and then moved to the header's origin, so
        // each heading stands over its day.
        const QRect column = columnRect(day, 0, rect.height()).translated(rect.topLeft());
        painter.drawText(column, Qt::AlignCenter, dayHeading(monday.addDays(day)));
    }
    painter.setPen(QPen(lineColor(), 1));
    painter.drawLine(QPointF(rect.left(), rect.bottom() + 0.5),
                     QPointF(rect.right(), rect.bottom() + 0.5));
}

int HourGridView::neighbourSlot(int slot, int columnStep, int rowStep) const
{
    const int column = slot / hours + columnStep;
    const int hour = slot % hours + rowStep;
    // Column and hour are checked separately, so a step never runs over into another day: from
    // slot 23, one row down gives -1, while one column right in a week gives 47.
    if (column < 0 || column >= columns() || hour < 0 || hour >= hours)
        return -1;
    return column * hours + hour;
}

// Searches through slotTime rather than calculating, so it agrees with belongsToSlot; a time
// outside the shown days gives -1.
int HourGridView::slotOfTime(const QDateTime &time) const
{
    for (int slot = 0; slot < slotCount(); ++slot) {
        if (CalendarNavigation::isSameHour(time, slotTime(slot)))
            return slot;
    }
    return -1;
}

QString HourGridView::slotLabel(int slot) const
{
    return platform::DateFormat::format(slotTime(slot), QStringLiteral("EEEE, MMMM d, h a"));
}

} // namespace pelorin::calendar
