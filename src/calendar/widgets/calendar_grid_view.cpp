/*
 * Runs a scrolling grid of numbered slots that paints its events as cards and handles mouse and
 * keyboard. Events are read from the model when needed and not cached; slotRect, belongsToSlot and
 * layoutCards decide where they go. Those rectangles are in content coordinates, and toContent and
 * toViewport convert by the scroll value. Input changes no event here: it ends in eventActivated,
 * newEventRequested or eventDropped, and a change the receiver makes to the model comes back as a
 * repaint. m_press and m_dragging hold the mouse gesture, m_cursor and m_cursorCard the keyboard
 * position.
 */
#include "calendar_grid_view.h"

#include "calendar_event_model.h"
#include "calendar_grid_face.h"
#include "event_card_painter.h"
#include "global/widgets/theme.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace pelorin::calendar {

namespace {
constexpr int autoScrollMargin = 24;
constexpr int autoScrollStep = 12;
} // namespace

CalendarGridView::CalendarGridView(const platform::Clock &clock, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_clock(clock)
{
    CalendarGridFace::install();
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(false);
}

void CalendarGridView::setModel(QAbstractItemModel *model)
{
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (!model)
        return;
    // m_cursorCard is a position in tappableCards, which a change of rows can shift to another
    // event, so the choice is dropped rather than left on the wrong card.
    const auto changed = [this]() {
        m_cursorCard = -1;
        describeCursor();
        viewport()->update();
    };
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    // Run once by hand, since a model that is already filled sends no signal.
    changed();
}

void CalendarGridView::setCalendars(const QList<CalendarAccount> &calendars)
{
    m_calendars = calendars;
    viewport()->update();
}

void CalendarGridView::setSelectedDate(const QDateTime &selected)
{
    m_selectedDate = selected;
    cancelDrag();
    const int slot = slotOfTime(selected);
    // Keeps the cursor inside the grid: with 24 slots, -1 becomes 0 and 30 becomes 23. With no
    // slots the inner max holds the upper bound at 0, because std::clamp needs its bounds in
    // order.
    m_cursor = std::clamp(slot, 0, std::max(0, slotCount() - 1));
    m_cursorCard = -1;
    relayout();
    describeCursor();
}

void CalendarGridView::relayout()
{
    QScrollBar *bar = verticalScrollBar();
    const int height = viewport()->height();
    bar->setPageStep(height);
    // Content 1200 high in a viewport of 500 gives a range of 0 to 700; content that fits gives 0
    // to 0 and no scrolling.
    bar->setRange(0, std::max(0, contentHeight() - height));
    // The header strip lies on this widget outside the viewport, so both need a repaint.
    update();
    viewport()->update();
}

QColor CalendarGridView::colorOf(const CalendarEvent &event) const
{
    if (m_calendars.isEmpty())
        return palette().color(QPalette::Highlight);
    return CalendarAccount::byId(m_calendars, event.calendarId).color;
}

QList<CalendarEvent> CalendarGridView::modelEvents() const
{
    QList<CalendarEvent> events;
    if (!m_model)
        return events;
    const int rows = m_model->rowCount();
    events.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = m_model->index(row, 0);
        events.append(index.data(CalendarEventModel::EventRole).value<CalendarEvent>());
    }
    return events;
}

QList<CalendarEvent> CalendarGridView::eventsOfSlot(int slot) const
{
    QList<CalendarEvent> result;
    const QList<CalendarEvent> events = modelEvents();
    for (const CalendarEvent &event : events) {
        if (belongsToSlot(event, slot))
            result.append(event);
    }
    return result;
}

QList<CalendarGridView::Card> CalendarGridView::cardsOfSlot(int slot) const
{
    return layoutCards(slot, eventsOfSlot(slot));
}

// Cards painted over an earlier card of the same place hide it: only the top one takes taps.
QList<CalendarGridView::Card> CalendarGridView::tappableCards(int slot) const
{
    const QList<Card> cards = cardsOfSlot(slot);
    QList<Card> result;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        // Only later cards are compared, because they are painted on top. For A, B, C where C
        // contains A, A is dropped and B stays; of two equal rectangles the later wins, as
        // contains also holds for equal ones. A card covered only in part stays.
        const bool covered = std::any_of(cards.begin() + i + 1, cards.end(), [&](const Card &c) {
            return c.rect.contains(cards.at(i).rect);
        });
        if (!covered)
            result.append(cards.at(i));
    }
    return result;
}

// With the bar at 120, viewport y 30 is content y 150. Only y shifts, as the grid does not scroll
// sideways.
QPoint CalendarGridView::toContent(const QPoint &viewportPos) const
{
    return viewportPos + QPoint(0, verticalScrollBar()->value());
}

QRect CalendarGridView::toViewport(const QRect &contentRect) const
{
    return contentRect.translated(0, -verticalScrollBar()->value());
}

int CalendarGridView::slotAt(const QPoint &viewportPos) const
{
    const QPoint pos = toContent(viewportPos);
    for (int slot = 0; slot < slotCount(); ++slot) {
        if (slotRect(slot).contains(pos))
            return slot;
    }
    return -1;
}

QRect CalendarGridView::slotViewportRect(int slot) const
{
    return toViewport(slotRect(slot));
}

QRect CalendarGridView::cardViewportRect(const QString &eventId) const
{
    for (int slot = 0; slot < slotCount(); ++slot) {
        const QList<Card> cards = tappableCards(slot);
        for (const Card &card : cards) {
            if (card.event.id == eventId)
                return toViewport(card.rect);
        }
    }
    return {};
}

std::optional<CalendarGridView::Card> CalendarGridView::cardAt(const QPoint &viewportPos) const
{
    const int slot = slotAt(viewportPos);
    if (slot < 0)
        return std::nullopt;
    const QPoint pos = toContent(viewportPos);
    const QList<Card> cards = tappableCards(slot);
    // Backwards, because where cards overlap in part the last painted one is on top.
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        if (it->rect.contains(pos))
            return *it;
    }
    return std::nullopt;
}

// A slot above the view is brought to the top edge, one below it to the bottom edge.
// QRect::bottom() is the last row inside, hence the + 1: a slot ending at 499 in a viewport of 400
// scrolls to 100, which shows rows 100 to 499.
void CalendarGridView::ensureSlotVisible(int slot)
{
    const QRect rect = slotRect(slot);
    QScrollBar *bar = verticalScrollBar();
    const int height = viewport()->height();
    if (rect.top() < bar->value())
        bar->setValue(rect.top());
    else if (rect.bottom() > bar->value() + height)
        bar->setValue(rect.bottom() - height + 1);
}

// Draws nothing by default. The painter is already shifted to content coordinates, and the
// rectangle is the visible part of the content.
void CalendarGridView::paintDecorations(QPainter &, const QRect &) {}

void CalendarGridView::paintHeader(QPainter &, const QRect &) {}

QColor CalendarGridView::cardBase(int) const
{
    return Qt::white;
}

// A scroll area's paintEvent serves the viewport, so the strip above it is painted here, when the
// widget itself gets a paint event and after the base class has handled it.
bool CalendarGridView::event(QEvent *event)
{
    const bool handled = QAbstractScrollArea::event(event);
    if (event->type() == QEvent::Paint && headerHeight() > 0) {
        QPainter painter(this);
        paintHeader(painter, QRect(viewport()->x(), 0, viewport()->width(), headerHeight()));
    }
    return handled;
}

void CalendarGridView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int offset = verticalScrollBar()->value();
    const QRect visible(0, offset, viewport()->width(), viewport()->height());
    painter.translate(0, -offset);
    paintDecorations(painter, visible);

    // Read once for all slots; eventsOfSlot would go through the whole model again for each
    // visible slot.
    const QList<CalendarEvent> events = modelEvents();
    const QString draggedId =
        m_dragging && m_press && m_press->card ? m_press->card->event.id : QString();
    for (int slot = 0; slot < slotCount(); ++slot) {
        const QRect rect = slotRect(slot);
        if (!rect.intersects(visible))
            continue;
        QList<CalendarEvent> ofSlot;
        for (const CalendarEvent &event : events) {
            if (belongsToSlot(event, slot))
                ofSlot.append(event);
        }
        paintSlot(painter, slot, rect, ofSlot);
        const QList<Card> cards = layoutCards(slot, ofSlot);
        for (const Card &card : cards) {
            const qreal opacity = card.event.id == draggedId ? 0.5 : 1.0;
            EventCardPainter::paintCard(
                painter, card.rect, card.event, colorOf(card.event), cardBase(slot), opacity);
        }
    }

    if (hasFocus() && m_cursor >= 0 && m_cursor < slotCount()) {
        // The ring goes round the chosen card, or round the slot when m_cursorCard is -1 or past
        // the end of the list.
        QRect focusRect = slotRect(m_cursor);
        const QList<Card> cards = tappableCards(m_cursor);
        if (m_cursorCard >= 0 && m_cursorCard < cards.size())
            focusRect = cards.at(m_cursorCard).rect;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(focusRect).adjusted(1, 1, -1, -1), 4, 4);
    }

    if (m_dragging && m_press && m_press->card) {
        // The drag picture follows the pointer, whose position is in viewport coordinates, so the
        // scroll shift is taken off. Painted last, it lies over the cards.
        painter.resetTransform();
        const Card &card = *m_press->card;
        const QPoint grab = m_press->pos - toViewport(card.rect).topLeft();
        const QSize size = EventCardPainter::dragFeedbackSize(card.event, card.rect.width());
        EventCardPainter::paintDragFeedback(
            painter, QRect(m_dragPos - grab, size), card.event, colorOf(card.event));
    }
}

void CalendarGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void CalendarGridView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    m_press = Press{pos, slotAt(pos), cardAt(pos)};
    m_dragging = false;
    event->accept();
}

void CalendarGridView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_press || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (!m_dragging) {
        // Movement short of the drag distance still counts as a click: with a distance of 10, a
        // shift of (4, 3) makes 7 and is ignored, while (6, 5) makes 11 and starts the drag. A
        // press on an empty slot cannot start one.
        if (!allowsDrag() || !m_press->card
            || (pos - m_press->pos).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        m_dragging = true;
    }
    m_dragPos = pos;
    // Scrolling while the pointer rests near an edge lets an event travel to hidden hours.
    QScrollBar *bar = verticalScrollBar();
    // One step is scrolled per move event, and the bar keeps the value in its range. In a viewport
    // 500 high the lower zone begins past y 476, where the value grows by 12.
    if (pos.y() < autoScrollMargin)
        bar->setValue(bar->value() - autoScrollStep);
    else if (pos.y() > viewport()->height() - autoScrollMargin)
        bar->setValue(bar->value() + autoScrollStep);
    viewport()->update();
    event->accept();
}

void CalendarGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_press) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Copied and cleared before any signal goes out: a receiver may open a sheet that takes the
    // focus, and focusOutEvent would then reset m_press while it was still being read.
    const Press press = *m_press;
    const bool wasDragging = m_dragging;
    m_press.reset();
    m_dragging = false;
    viewport()->update();
    const QPoint pos = event->position().toPoint();
    const int slot = slotAt(pos);
    if (wasDragging) {
        // A drop outside the slots sends nothing, so the event stays where it was.
        if (slot >= 0)
            Q_EMIT eventDropped(press.card->event.id, slotTime(slot));
        return;
    }
    if (press.card) {
        // A click must end on the event it began on; sliding off the card before the release
        // cancels it.
        const std::optional<Card> released = cardAt(pos);
        if (released && released->event.id == press.card->event.id)
            Q_EMIT eventActivated(released->event);
        return;
    }
    if (slot >= 0 && slot == press.slot && !cardAt(pos)) {
        setCurrentSlot(slot);
        Q_EMIT newEventRequested(slotTime(slot));
    }
}

// With m_press empty, the release that follows goes to the base class and sends no signal.
void CalendarGridView::cancelDrag()
{
    if (!m_press && !m_dragging)
        return;
    m_press.reset();
    m_dragging = false;
    viewport()->update();
}

// A slot outside the grid is ignored. card is not checked here, so readers of m_cursorCard compare
// it with the current number of cards before use.
void CalendarGridView::setCurrentSlot(int slot, int card)
{
    if (slot < 0 || slot >= slotCount())
        return;
    m_cursor = slot;
    m_cursorCard = card;
    ensureSlotVisible(slot);
    describeCursor();
    viewport()->update();
}

void CalendarGridView::activateCursor()
{
    const QList<Card> cards = tappableCards(m_cursor);
    if (m_cursorCard >= 0 && m_cursorCard < cards.size()) {
        Q_EMIT eventActivated(cards.at(m_cursorCard).event);
        return;
    }
    Q_EMIT newEventRequested(slotTime(m_cursor));
}

void CalendarGridView::moveCursorCard(int columns, int rows)
{
    const QList<Card> cards = tappableCards(m_cursor);
    if (cards.isEmpty())
        return;
    // Without a chosen card the last one is taken, which is painted on top.
    const Card card =
        m_cursorCard >= 0 && m_cursorCard < cards.size() ? cards.at(m_cursorCard) : cards.last();
    const int target = neighbourSlot(m_cursor, columns, rows);
    if (target < 0)
        return;
    // The receiver may change the model at once, which clears the chosen card; card is a copy, so
    // it is not affected, and the cursor then follows to the target slot.
    Q_EMIT eventDropped(card.event.id, slotTime(target));
    setCurrentSlot(target);
}

void CalendarGridView::keyPressEvent(QKeyEvent *event)
{
    int columns = 0;
    int rows = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        columns = -1;
        break;
    case Qt::Key_Right:
        columns = 1;
        break;
    case Qt::Key_Up:
        rows = -1;
        break;
    case Qt::Key_Down:
        rows = 1;
        break;
    case Qt::Key_F2: {
        const qsizetype count = tappableCards(m_cursor).size();
        // Steps through the cards and back to the slot: with two cards, -1, 0, 1, then -1 again.
        // With none it stays at -1.
        const int next = m_cursorCard + 1;
        setCurrentSlot(m_cursor, next < count ? next : -1);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activateCursor();
        return;
    case Qt::Key_Escape:
        // Escape is used up only when there is a drag or a chosen card to give up; otherwise it
        // goes to the base class, so that a parent widget can act on it.
        if (m_dragging || m_cursorCard >= 0) {
            cancelDrag();
            setCurrentSlot(m_cursor);
            return;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Alt with an arrow never moves the cursor alone: where dragging is not allowed the key is
    // swallowed.
    if (event->modifiers() & Qt::AltModifier) {
        if (allowsDrag())
            moveCursorCard(columns, rows);
        return;
    }
    const int target = neighbourSlot(m_cursor, columns, rows);
    if (target >= 0)
        setCurrentSlot(target);
}

void CalendarGridView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void CalendarGridView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    cancelDrag();
    viewport()->update();
}

// Joins the label, the events and the choice with semicolons. A slot labelled L with events A and
// B and the second card chosen gives "L; A; B; chosen: B". The index counts tappable cards, not
// events: if B covers A, index 0 is B.
QString CalendarGridView::cursorText() const
{
    if (m_cursor < 0 || m_cursor >= slotCount())
        return {};
    const QList<CalendarEvent> events = eventsOfSlot(m_cursor);
    QStringList parts{slotLabel(m_cursor)};
    if (events.isEmpty())
        parts.append(QStringLiteral("no events"));
    for (const CalendarEvent &event : events)
        parts.append(EventCardPainter::cardText(event));
    const QList<Card> cards = tappableCards(m_cursor);
    if (m_cursorCard >= 0 && m_cursorCard < cards.size())
        parts.append(QStringLiteral("chosen: ")
                     + EventCardPainter::cardText(cards.at(m_cursorCard).event));
    return parts.join(QStringLiteral("; "));
}

void CalendarGridView::describeCursor()
{
    const QString description = cursorText();
    // An unchanged text is not announced again, so model signals that do not touch this slot stay
    // silent.
    if (description.isEmpty() || description == accessibleDescription())
        return;
    setAccessibleDescription(description);
    QAccessibleEvent accessibleEvent(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&accessibleEvent);
    // The drawn cell the keyboard stands on is the grid's one child, named by its slot: a reader
    // that holds it already hears its new name, one that does not is given the focus.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    renamed.setChild(0);
    QAccessible::updateAccessibility(&renamed);
    // Sent only while the grid has the keyboard, or the reader would be pulled away from the
    // widget in use.
    if (hasFocus()) {
        QAccessibleEvent moved(this, QAccessible::Focus);
        moved.setChild(0);
        QAccessible::updateAccessibility(&moved);
    }
}

} // namespace pelorin::calendar
