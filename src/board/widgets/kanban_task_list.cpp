/*
 * Shows a column's cards and turns mouse, keyboard and drops into signals, leaving the tasks
 * themselves unchanged. A left press is kept in m_pressed; it becomes a drag once the pointer has
 * moved far enough, or a tap or a delete when released over the same card. A drop is told apart by
 * its MIME type and reported with the card or the global point it fell on. Around a model reset
 * the current card is noted by id and row and then found again.
 */
#include "kanban_task_list.h"

#include "board/widgets/task_card_delegate.h"
#include "board/widgets/task_list_model.h"
#include "global/widgets/see_through_list.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace pelorin::board {

namespace {

constexpr int ghostWidth = 280;
// Cards measured per pass of the event loop: a column of thousands is laid out over several
// frames, the ones in view first, instead of in one frame that stalls the window.
constexpr int cardsPerPass = 25;

} // namespace

// Drag sources and drop targets agree through these two names: startCardDrag writes the first, the
// column's header the second, and both this list and the column read them.
const QString KanbanTaskList::taskMimeType = QStringLiteral("application/x-pelorin-task-id");
const QString KanbanTaskList::statusMimeType = QStringLiteral("application/x-pelorin-status-id");

KanbanTaskList::KanbanTaskList(QWidget *parent)
    : QListView(parent)
{
    m_delegate = new TaskCardDelegate(this);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setLayoutMode(QListView::Batched);
    setBatchSize(cardsPerPass);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAcceptDrops(true);
    // The view's own drag is off because mouseMoveEvent starts one with its own picture and data.
    setDragEnabled(false);
    setDropIndicatorShown(false);
    setAccessibleName(QStringLiteral("Cards"));
    global::setSeeThrough(this);
}

void KanbanTaskList::setModel(QAbstractItemModel *model)
{
    // An old model that lives on would otherwise still call the two handlers below. The kept card
    // goes as well, since its row belongs to the old model.
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    m_kept.reset();
    QListView::setModel(model);
    if (!model)
        return;
    // Connected after the view's own handlers, so the card is made current again once the view
    // has let go of the old one.
    m_modelConnections = {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { keepCurrent(); }),
        connect(model, &QAbstractItemModel::modelReset, this, [this] { restoreCurrent(); })};
}

void KanbanTaskList::keepCurrent()
{
    // The id and the row are copied because a reset makes the index invalid.
    const Task *task = TaskListModel::taskOf(currentIndex());
    if (task)
        m_kept = KeptCurrent{task->id(), currentIndex().row()};
    else
        m_kept.reset();
}

void KanbanTaskList::restoreCurrent()
{
    // Taken and emptied in one step, so a kept card serves one reset only.
    const std::optional<KeptCurrent> kept = std::exchange(m_kept, std::nullopt);
    const int rows = model()->rowCount();
    // Nothing is restored when no card was current, when the list is now empty, or when a card has
    // already been made current.
    if (!kept || rows == 0 || currentIndex().isValid())
        return;
    // The column keeps the keyboard through a reload (after the task form, a move, a delete):
    // the task stays current, or the card now in its place, so Enter and a reader find a card.
    int row = std::min(kept->row, rows - 1);
    // The id wins over the row. If the card was at row 4 and the reload leaves three rows, row
    // starts as min(4, 2) = 2; if the id is found at row 0, that card is taken instead.
    for (int at = 0; at < rows; ++at) {
        const Task *task = TaskListModel::taskOf(model()->index(at, 0));
        if (task && task->id() == kept->taskId) {
            row = at;
            break;
        }
    }
    setCurrentIndex(model()->index(row, 0));
}

int KanbanTaskList::cardAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

void KanbanTaskList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A press beside the cards stores an invalid index, which rules out both a drag and a tap.
        m_pressed = indexAt(event->position().toPoint());
        m_pressPoint = event->position().toPoint();
    }
    QListView::mousePressEvent(event);
}

void KanbanTaskList::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && m_pressed.isValid()
        && (event->position().toPoint() - m_pressPoint).manhattanLength()
               >= QApplication::startDragDistance()) {
        const QPersistentModelIndex index = m_pressed;
        // Cleared before the drag starts, so that neither a later move nor a release can use the
        // same press again.
        m_pressed = QPersistentModelIndex();
        startCardDrag(index);
        return;
    }
    QListView::mouseMoveEvent(event);
}

void KanbanTaskList::mouseReleaseEvent(QMouseEvent *event)
{
    const QPersistentModelIndex pressed = m_pressed;
    m_pressed = QPersistentModelIndex();
    QListView::mouseReleaseEvent(event);
    // Releasing on another card or beside the cards cancels the tap. The persistent index follows
    // its card if rows shift between press and release.
    if (event->button() != Qt::LeftButton || !pressed.isValid()
        || indexAt(event->position().toPoint()) != pressed)
        return;
    const Task *task = TaskListModel::taskOf(pressed);
    if (!task)
        return;
    const QString id = task->id();
    // visualRect and the event's position are both in viewport coordinates, so they compare
    // directly.
    if (TaskCardDelegate::deleteRect(visualRect(pressed)).contains(event->position().toPoint()))
        emit deleteRequested(id);
    else
        emit taskTapped(id);
}

void KanbanTaskList::keyPressEvent(QKeyEvent *event)
{
    const Task *task = TaskListModel::taskOf(currentIndex());
    // Keys act on the current card. Without one, or for other keys, the base class takes over,
    // which moves through the cards with the arrows.
    if (task
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
            || event->key() == Qt::Key_Space)) {
        emit taskTapped(task->id());
        return;
    }
    if (task && event->key() == Qt::Key_Delete) {
        emit deleteRequested(task->id());
        return;
    }
    QListView::keyPressEvent(event);
}

void KanbanTaskList::startCardDrag(const QPersistentModelIndex &index)
{
    const Task *task = TaskListModel::taskOf(index);
    if (!task)
        return;
    const Task dragged = *task;
    const QRect rect = visualRect(index);
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels but painted in logical ones: at a ratio of 2, a card 100 px tall
    // gives a pixmap of 560 x 200 that is drawn on as 280 x 100.
    QPixmap ghost(QSize(ghostWidth, rect.height()) * ratio);
    ghost.setDevicePixelRatio(ratio);
    ghost.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into the drag.
        QPainter painter(&ghost);
        TaskCardDelegate::paintCard(
            &painter, QRect(0, 0, ghostWidth, rect.height()), dragged, true, false, false);
    }
    auto *mime = new QMimeData;
    mime->setData(taskMimeType, dragged.id().toUtf8());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(ghost);
    const QPoint grab = m_pressPoint - rect.topLeft();
    // A card can be wider than its ghost: grabbed at x = 282, the hot spot is held at 279, the
    // ghost's last column.
    drag->setHotSpot(QPoint(std::clamp(grab.x(), 0, ghostWidth - 1), grab.y()));
    // The delegate holds the id for the length of the drag, and the viewport is repainted when it
    // is set and again when it is cleared.
    m_delegate->setDraggedId(dragged.id());
    viewport()->update();
    // exec runs an event loop in which the drop can delete this list, so no member may be touched
    // afterwards without this check.
    QPointer<KanbanTaskList> self(this);
    drag->exec(Qt::MoveAction);
    if (!self)
        return;
    m_delegate->setDraggedId(QString());
    viewport()->update();
}

void KanbanTaskList::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void KanbanTaskList::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(taskMimeType) || event->mimeData()->hasFormat(statusMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KanbanTaskList::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasFormat(taskMimeType)) {
        event->acceptProposedAction();
        // The index is -1 when the drop fell beside the cards, the same value the column sends for
        // its own drops.
        emit taskDropped(QString::fromUtf8(mime->data(taskMimeType)),
                         cardAt(event->position().toPoint()));
    } else if (mime->hasFormat(statusMimeType)) {
        event->acceptProposedAction();
        // A scroll area gets drop positions relative to its viewport, so the viewport does the
        // mapping.
        emit statusDropped(QString::fromUtf8(mime->data(statusMimeType)),
                           viewport()->mapToGlobal(event->position().toPoint()));
    } else {
        event->ignore();
    }
}

void KanbanTaskList::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // The cards' heights follow the width they are drawn at.
    if (m_delegate->cardWidth() != viewport()->width()) {
        // A change of height alone does not get here and costs no new layout. The layout is
        // scheduled rather than run, so several resizes in a row can share one.
        m_delegate->setCardWidth(viewport()->width());
        scheduleDelayedItemsLayout();
    }
}

} // namespace pelorin::board
