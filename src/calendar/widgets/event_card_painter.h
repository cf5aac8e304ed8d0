#pragma once

#include "calendar/models/calendar_event.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace pelorin::calendar {

/// Texts and painting of an event's card, shared by the three views, and of the card that
/// follows the pointer while an event is dragged.
class EventCardPainter
{
public:
    /// An hour as "ha" (2PM).
    static QString hourText(const QDateTime &time);
    /// The card's text: title, " (", start, "-", end, ")" with the times as "ha".
    static QString cardText(const CalendarEvent &event);
    /// The drag card's text: title, a line break, start, " - ", end with the times as "ha".
    static QString dragFeedbackText(const CalendarEvent &event);

    /// The card's font (size 10).
    static QFont cardFont();
    /// The height of a card holding one line of text.
    static int cardHeight();
    /// Space left above a card.
    static constexpr int cardGap = 2;

    /// Paints a card over base: the event colour at 20 % over the base colour, rounded, with
    /// the card text in the event colour cut with an ellipsis; opacity dims the whole card.
    static void paintCard(QPainter &painter,
                          const QRectF &rect,
                          const CalendarEvent &event,
                          const QColor &color,
                          const QColor &base,
                          qreal opacity = 1.0);
    /// Paints the drag card: the event colour at 80 %, white two-line text.
    static void paintDragFeedback(QPainter &painter,
                                  const QRectF &rect,
                                  const CalendarEvent &event,
                                  const QColor &color);
    /// The size of the drag card for a chip of the given width.
    static QSize dragFeedbackSize(const CalendarEvent &event, int chipWidth);
};

} // namespace pelorin::calendar
