/*
 * Shows a window over the grouped rows and turns taps, keys and long presses into signals.
 * Scrolling near either end queues a growth of the window, which notes the row at the top, takes
 * in rows, lays them out and puts the noted row back where it was. Taps and keys both end in
 * `activateRow`, which hit-tests a message's layout. Growth and height measuring run as queued
 * calls, each held to one at a time by its own pending flag.
 */
#include "message_list_view.h"

#include "convo/widgets/message_bubble_delegate.h"
#include "convo/widgets/message_image_store.h"
#include "convo/widgets/message_list_model.h"
#include "global/widgets/long_press_detector.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>

namespace pelorin::convo {

MessageListView::MessageListView(QWidget *parent)
    : QListView(parent)
    , m_model(new MessageListModel(this))
    , m_images(new MessageImageStore(this))
    , m_delegate(new MessageBubbleDelegate(m_model, m_images, this))
{
    setObjectName(QStringLiteral("messageList"));
    setAccessibleName(QStringLiteral("Messages"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setMouseTracking(false);
    setFrameShape(QFrame::NoFrame);
    verticalScrollBar()->setSingleStep(24);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (m_keepBottom)
            scrollToBottom();
    });
    viewport()->setAutoFillBackground(true);
    m_longPress = new global::LongPressDetector(viewport());
    connect(m_longPress, &global::LongPressDetector::longPressed, this, [this](QPoint at) {
        if (const auto message = messageAt(indexAt(at).row()))
            emit optionsRequested(*message);
    });
    // The delegate keeps heights and layouts per row id, so a row that changed under the same id
    // would be drawn with its old measures. They are dropped before the new layout is scheduled.
    connect(m_model,
            &QAbstractItemModel::dataChanged,
            this,
            [this](const QModelIndex &from, const QModelIndex &to) {
                QStringList ids;
                for (int row = from.row(); row <= to.row(); ++row)
                    ids.append(m_model->recordAt(row).id());
                m_delegate->forget(ids);
                scheduleDelayedItemsLayout();
            });
    connect(
        m_images, &MessageImageStore::imageSettled, viewport(), [this] { viewport()->update(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, &MessageListView::schedulePreparing);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &MessageListView::schedulePreparing);
    // Values are pixels here. With a viewport 600 high the reach is max(800, 1200) = 1200, so a
    // value below 1200, or less than 1200 from the maximum, asks for more rows at that end. At 300
    // high the floor of 800 applies.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const int reach = std::max(800, viewport()->height() * 2);
        if (value < reach && m_model->windowStart() > 0)
            scheduleGrowth();
        if (value > verticalScrollBar()->maximum() - reach && !m_model->reachesNewest())
            scheduleGrowthDown();
    });
}

void MessageListView::setSelectionModeOn(bool on, const QSet<QString> &selected)
{
    m_selectionOn = on;
    m_delegate->setSelectedIds(selected);
    viewport()->update();
}

// Runs a layout that is still only scheduled. Row positions and the scroll bar's maximum can be
// out of date until then, so callers do this before relying on them.
void MessageListView::layoutNow()
{
    executeDelayedItemsLayout();
}

void MessageListView::relayout()
{
    scheduleDelayedItemsLayout();
    viewport()->update();
}

// Takes the row one pixel below the viewport's top edge and the position of its top, which is
// negative when the row is partly scrolled off. Empty when no row is there.
MessageListView::Anchor MessageListView::anchor() const
{
    const QModelIndex top = indexAt(QPoint(viewport()->width() / 2, 1));
    if (!top.isValid())
        return {};
    return {m_model->recordAt(top.row()).id(), visualRect(top).top()};
}

// Needs a finished layout, as the bar limits the value to its current range. For a row kept at -30
// that now sits at 3970 with the bar at 500, the new value is 500 + 3970 + 30 = 4500, which brings
// its top back to -30. If the row has left the window, the position stays as it is.
void MessageListView::restoreAnchor(const Anchor &anchor)
{
    if (anchor.id.isEmpty())
        return;
    const int row = m_model->rowOfId(anchor.id);
    if (row < 0)
        return;
    const int top = visualRect(m_model->index(row)).top();
    verticalScrollBar()->setValue(verticalScrollBar()->value() + top - anchor.offset);
}

// A running animation would go on writing its own values to the bar, so it is stopped first. The
// layout follows `showNewest` so that the maximum covers the rows just offered.
void MessageListView::jumpToEnd()
{
    if (m_animation)
        m_animation->stop();
    m_model->showNewest();
    layoutNow();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void MessageListView::animateToEnd()
{
    if (!m_model->reachesNewest()) {
        // The newest rows are far below what is laid out: no sweep over the rows between.
        jumpToEnd();
        return;
    }
    layoutNow();
    QScrollBar *bar = verticalScrollBar();
    if (!m_animation) {
        m_animation = new QPropertyAnimation(bar, "value", this);
        m_animation->setDuration(300);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
    }
    m_animation->stop();
    if (bar->value() == bar->maximum())
        return;
    m_animation->setStartValue(bar->value());
    m_animation->setEndValue(bar->maximum());
    m_animation->start();
}

// Checks the position again, as the reader may have scrolled away since the call was queued. The
// flag is cleared first, so the scroll in `restoreAnchor` can queue another growth when the top is
// still within reach.
bool MessageListView::growTowardsTop()
{
    m_growthPending = false;
    QScrollBar *bar = verticalScrollBar();
    if (m_model->windowStart() == 0 || bar->value() >= std::max(800, viewport()->height() * 2))
        return false;
    layoutNow();
    const Anchor kept = anchor();
    if (!m_model->extendWindow())
        return false;
    layoutNow();
    restoreAnchor(kept);
    schedulePreparing();
    return true;
}

bool MessageListView::isMovingToEnd() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

bool MessageListView::growTowardsEnd()
{
    m_growthDownPending = false;
    QScrollBar *bar = verticalScrollBar();
    if (m_model->reachesNewest()
        || bar->value() <= bar->maximum() - std::max(800, viewport()->height() * 2))
        return false;
    layoutNow();
    // Rows given up at the top would move the reader's rows up.
    const Anchor kept = anchor();
    if (!m_model->extendWindowDown())
        return false;
    layoutNow();
    restoreAnchor(kept);
    return true;
}

// One scroll can report many values; the flag folds them into a single queued growth. Queuing also
// keeps the model from changing inside the scroll bar's own signal.
void MessageListView::scheduleGrowthDown()
{
    if (m_growthDownPending)
        return;
    m_growthDownPending = true;
    QMetaObject::invokeMethod(this, &MessageListView::growTowardsEnd, Qt::QueuedConnection);
}

void MessageListView::scheduleGrowth()
{
    if (m_growthPending)
        return;
    m_growthPending = true;
    QMetaObject::invokeMethod(this, &MessageListView::growTowardsTop, Qt::QueuedConnection);
}

void MessageListView::schedulePreparing()
{
    if (m_preparePending || m_model->windowStart() == 0)
        return;
    m_preparePending = true;
    QMetaObject::invokeMethod(this, &MessageListView::prepareAhead, Qt::QueuedConnection);
}

void MessageListView::prepareAhead()
{
    m_preparePending = false;
    // The older rows the next growth takes in are measured ahead, a few milliseconds at a time,
    // so the frame that takes them in only lays them out.
    const int start = m_model->windowStart();
    if (start == 0)
        return;
    // A start of 300 gives rows 180 to 299, the same 120 that `extendWindow` takes by default; a
    // start of 50 gives rows 0 to 49. Unfinished measuring queues another slice, letting other
    // events in between.
    const int from = std::max(0, start - MessageListModel::windowStep);
    if (!m_delegate->prepareHeights(m_model->groupedRows().mid(from, start - from), 3))
        schedulePreparing();
}

// The -1 of an invalid index, day labels and the paging rows all give none, so callers can pass
// the row of an `indexAt` result unchecked.
std::optional<Message> MessageListView::messageAt(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    const ConversationRow &record = m_model->recordAt(row);
    if (record.kind != ConversationRow::Kind::Message)
        return std::nullopt;
    return record.message;
}

void MessageListView::resizeEvent(QResizeEvent *event)
{
    // A reader at the newest message stays there while rows change height with the width; the
    // rows are laid out again later, so the bottom is kept as the range follows.
    const QScrollBar *bar = verticalScrollBar();
    // Read before the width changes, since new row heights move the maximum. Two pixels short
    // still counts as the bottom.
    if (bar->value() >= bar->maximum() - 2)
        m_keepBottom = true;
    m_delegate->setRowWidth(viewport()->width());
    QListView::resizeEvent(event);
    // Set again because the base class can show or hide the vertical scroll bar, which changes the
    // viewport's width.
    m_delegate->setRowWidth(viewport()->width());
    schedulePreparing();
    if (m_keepBottom) {
        scrollToBottom();
        QPointer<MessageListView> self(this);
        // Clears the flag once control is back in the event loop. Left set, it would make later
        // range changes, such as older rows coming in, pull the reader to the bottom.
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            self->scrollToBottom();
            self->m_keepBottom = false;
        });
    }
}

void MessageListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        // A press never scrolls: a row taller than the view would move from under the pointer
        // before the release lands on it.
        const bool scrolls = hasAutoScroll();
        setAutoScroll(false);
        setCurrentIndex(index);
        setAutoScroll(scrolls);
    }
    setFocus(Qt::MouseFocusReason);
}

void MessageListView::mouseMoveEvent(QMouseEvent *)
{
    // No drag selection: a move only ends a tap, which the long press detector sees.
}

void MessageListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_longPress->releaseEndsTap())
        return;
    activateAt(event->position().toPoint());
}

void MessageListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void MessageListView::activateAt(QPoint viewportPoint)
{
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid())
        return;
    activateRow(index.row(), viewportPoint - visualRect(index).topLeft());
}

// The row must exist, as its range is not checked here. "Load earlier messages" works in selection
// mode too, because it is handled before that check; a message then only toggles, whichever part
// of it was hit.
void MessageListView::activateRow(int row, QPoint rowPoint)
{
    const ConversationRow &record = m_model->recordAt(row);
    if (record.kind == ConversationRow::Kind::LoadEarlier) {
        emit loadEarlierClicked();
        return;
    }
    if (record.kind != ConversationRow::Kind::Message)
        return;
    // A copy, so the message stays valid if a slot changes the model while a signal is delivered.
    const Message message = *record.message;
    if (m_selectionOn) {
        emit selectionToggled(message.id());
        return;
    }
    const MessageBubble::Hit hit = MessageBubble::hitTest(m_delegate->bubbleLayout(row), rowPoint);
    switch (hit.kind) {
    case MessageBubble::HitKind::Reaction:
        emit reactionClicked(message.id(), hit.value);
        break;
    case MessageBubble::HitKind::Image:
        emit imageClicked(hit.value);
        break;
    case MessageBubble::HitKind::File:
        emit fileClicked(hit.value);
        break;
    case MessageBubble::HitKind::JoinHuddle:
        emit joinHuddleClicked(message);
        break;
    case MessageBubble::HitKind::ShowMore:
        emit showMoreClicked(message);
        break;
    case MessageBubble::HitKind::None:
        break;
    }
}

void MessageListView::contextMenuEvent(QContextMenuEvent *event)
{
    // Only a mouse request has a position that points at a row; others go to the current row.
    const QModelIndex index =
        event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
    if (const auto message = messageAt(index.row()))
        emit optionsRequested(*message);
}

void MessageListView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    if (current.isValid()
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
            || event->key() == Qt::Key_Space)) {
        const ConversationRow &record = m_model->recordAt(current.row());
        if (record.kind == ConversationRow::Kind::Message && !m_selectionOn) {
            // The keyboard opens the first thing a mouse could: a picture, a file, the
            // meeting's join button or the rest of a long text.
            const MessageBubble::Layout layout = m_delegate->bubbleLayout(current.row());
            if (!layout.tiles.isEmpty())
                activateRow(current.row(), layout.tiles.first().rect.center());
            else if (layout.hasCard)
                activateRow(current.row(), layout.joinRect.center());
            else if (layout.showMoreRect.isValid())
                activateRow(current.row(), layout.showMoreRect.center());
        } else {
            // The empty point is not hit-tested: the load row and selection mode return before
            // that, and other rows that are not messages are ignored.
            activateRow(current.row(), {});
        }
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace pelorin::convo
