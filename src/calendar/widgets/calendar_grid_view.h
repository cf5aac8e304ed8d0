#pragma once

#include "calendar/models/calendar_account.h"
#include "calendar/models/calendar_event.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QList>
#include <QPointer>

#include <optional>

class QAbstractItemModel;

namespace pelorin::platform {
class Clock;
}

namespace pelorin::calendar {

/// A painted calendar grid over the filtered event model: slots (hours or days) that events
/// belong to, cards drawn in them, taps, keyboard moves and, where the view allows it, the drag
/// of an event onto another slot. The hour grids and the month grid fill in the layout.
///
/// Keys: arrows move the current slot; F2 steps through the slot's cards; Enter or Space edits
/// the chosen card, or creates an event at the slot when none is chosen; Alt with an arrow moves
/// the slot's top card to the neighbouring slot where dragging is allowed; Escape cancels.
class CalendarGridView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    /// One card as drawn: its event and its place in content coordinates.
    struct Card
    {
        CalendarEvent event;
        QRect rect;
    };

    explicit CalendarGridView(const platform::Clock &clock, QWidget *parent = nullptr);

    /// Reads the events from model (rows carrying CalendarEventModel::EventRole).
    void setModel(QAbstractItemModel *model);
    /// The calendars the colours come from; must not be empty.
    void setCalendars(const QList<CalendarAccount> &calendars);
    /// The date the grid is drawn around.
    void setSelectedDate(const QDateTime &selected);
    QDateTime selectedDate() const { return m_selectedDate; }

    /// How many slots the grid has.
    virtual int slotCount() const = 0;
    /// The slot time of slot: the start a dropped event gets, the prefill of a new event.
    virtual QDateTime slotTime(int slot) const = 0;
    /// The slot at a point of the viewport, or -1.
    int slotAt(const QPoint &viewportPos) const;
    /// Where slot is drawn, in viewport coordinates.
    QRect slotViewportRect(int slot) const;
    /// The events that belong to slot, in list order.
    QList<CalendarEvent> eventsOfSlot(int slot) const;
    /// The cards drawn in slot, in painting order, in content coordinates.
    QList<Card> cardsOfSlot(int slot) const;
    /// The viewport rectangle of the card of eventId that a tap reaches, or an empty one.
    QRect cardViewportRect(const QString &eventId) const;
    /// The slot the keyboard stands on.
    int currentSlot() const { return m_cursor; }
    /// What a reader hears of that slot: its day or hour, its events, the card chosen.
    QString cursorText() const;
    /// Scrolls so that slot is in view.
    void ensureSlotVisible(int slot);

Q_SIGNALS:
    /// A tap (or Enter) on an empty place of a slot: a new event starting at slot.
    void newEventRequested(const QDateTime &slot);
    /// A tap (or Enter) on an event's card.
    void eventActivated(const pelorin::calendar::CalendarEvent &event);
    /// An event released over a slot (or moved there from the keyboard).
    void eventDropped(const QString &eventId, const QDateTime &slot);

protected:
    /// Height of the scrolling content at the current viewport width.
    virtual int contentHeight() const = 0;
    /// Rectangle of slot in content coordinates.
    virtual QRect slotRect(int slot) const = 0;
    /// True when event is drawn in slot.
    virtual bool belongsToSlot(const CalendarEvent &event, int slot) const = 0;
    /// The cards of slot laid out for events (those belonging to it, in list order).
    virtual QList<Card> layoutCards(int slot, const QList<CalendarEvent> &events) const = 0;
    /// Paints what lies under the cards of slot (frames, day numbers, extra lines).
    virtual void paintSlot(QPainter &painter,
                           int slot,
                           const QRect &rect,
                           const QList<CalendarEvent> &events) = 0;
    /// Paints what belongs to no slot (hour column, lines) in the visible content rectangle.
    virtual void paintDecorations(QPainter &painter, const QRect &visible);
    /// The colour under a card of slot.
    virtual QColor cardBase(int slot) const;
    /// The slot reached from slot by a step of columns and rows, or -1.
    virtual int neighbourSlot(int slot, int columns, int rows) const = 0;
    /// The slot holding time, or -1.
    virtual int slotOfTime(const QDateTime &time) const = 0;
    /// A short spoken name of slot.
    virtual QString slotLabel(int slot) const = 0;
    /// True when cards can be dragged onto other slots.
    virtual bool allowsDrag() const { return false; }
    /// Height of the fixed header above the scrolling content (0 for none).
    virtual int headerHeight() const { return 0; }
    /// Paints the fixed header into rect (widget coordinates).
    virtual void paintHeader(QPainter &painter, const QRect &rect);

    /// The event's colour from its calendar.
    QColor colorOf(const CalendarEvent &event) const;
    /// The events of the model in list order.
    QList<CalendarEvent> modelEvents() const;
    /// The clock the view reads today from.
    const platform::Clock &clock() const { return m_clock; }
    /// Recomputes the scroll range and repaints; call after a layout change.
    void relayout();

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Press
    {
        QPoint pos;
        int slot = -1;
        std::optional<Card> card;
    };

    QPoint toContent(const QPoint &viewportPos) const;
    QRect toViewport(const QRect &contentRect) const;
    QList<Card> tappableCards(int slot) const;
    std::optional<Card> cardAt(const QPoint &viewportPos) const;
    void setCurrentSlot(int slot, int card = -1);
    void describeCursor();
    void cancelDrag();
    void activateCursor();
    void moveCursorCard(int columns, int rows);

    const platform::Clock &m_clock;
    QPointer<QAbstractItemModel> m_model;
    QList<CalendarAccount> m_calendars;
    QDateTime m_selectedDate;
    int m_cursor = 0;
    int m_cursorCard = -1;
    std::optional<Press> m_press;
    bool m_dragging = false;
    QPoint m_dragPos;
};

} // namespace pelorin::calendar
