/*
 * Builds one status column: a painted header that starts a drag of the column, and below it a list
 * of cards made on first need. The drag carries the status id as MIME data, and the column that
 * takes the drop emits statusDropped; a dropped task becomes taskDropped. The rows come from a
 * proxy set up in the constructor, so taskIds works before the list exists. buildList puts the
 * list in place of a stretch and passes its signals on as the column's own.
 */
#include "kanban_column.h"

#include "board/models/board_color.h"
#include "board/widgets/kanban_task_list.h"
#include "board/widgets/task_card_delegate.h"
#include "board/widgets/task_rows_proxy.h"
#include "global/widgets/bottom_room.h"
#include "global/widgets/shimmer_add_button.h"
#include "global/widgets/theme.h"
#include "platform/json/json_text.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace pelorin::board {

namespace {

// The coloured header: drawn name, grab cursor, and the column drag.
class ColumnHeader : public QWidget
{
public:
    // The column is also the parent, so it outlives the header and the plain pointer stays good.
    ColumnHeader(KanbanColumn *column)
        : QWidget(column)
        , m_column(column)
    {
        setFixedHeight(44);
        setCursor(Qt::OpenHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(column->name());
        setAccessibleDescription(QStringLiteral("Status column; drag to reorder"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(path, m_column->headerColor());
        QFont bold = global::Theme::font(11, QFont::Bold);
        painter.setFont(bold);
        painter.setPen(global::Theme::inkOn(m_column->headerColor()));
        // The text is cut to the same 24 px less than the width that the two margins take: 276 px
        // in a 300 px column.
        painter.drawText(
            rect().adjusted(12, 0, -12, 0),
            Qt::AlignCenter,
            QFontMetrics(bold).elidedText(m_column->name(), Qt::ElideRight, width() - 24));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // The base class is not called, as it would ignore the press, and the moves that follow
        // would then not come to the header.
        if (event->button() == Qt::LeftButton)
            m_press = event->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // The distance is the sum of both directions: with a threshold of 10, a move of 6 across
        // and 4 down starts the drag, 5 and 4 does not.
        if (!(event->buttons() & Qt::LeftButton)
            || (event->position().toPoint() - m_press).manhattanLength()
                   < QApplication::startDragDistance())
            return;
        auto *mime = new QMimeData;
        mime->setData(KanbanTaskList::statusMimeType, m_column->statusId().toUtf8());
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        // The lifted column under the pointer.
        QPixmap lifted = m_column->grab();
        drag->setPixmap(lifted.scaledToWidth(lifted.width() / 2, Qt::SmoothTransformation));
        // Halved like the picture, so the pointer stays on the spot it grabbed: a press at (120,
        // 20) gives (60, 10). Header and column share their top left corner, so the press point
        // needs no mapping.
        drag->setHotSpot(m_press / 2);
        // exec runs its own event loop, and a drop handled there can delete this header. The
        // cursor may be set back only if it still lives.
        QPointer<ColumnHeader> self(this);
        setCursor(Qt::ClosedHandCursor);
        drag->exec(Qt::MoveAction);
        if (self)
            setCursor(Qt::OpenHandCursor);
    }

private:
    KanbanColumn *m_column;
    QPoint m_press;
};

} // namespace

QColor KanbanColumn::headerColorOf(const QString &text)
{
    QColor color = boardColor(text, QColor(global::Theme::Shade::grey500));
    color.setAlphaF(0.9f);
    return color;
}

KanbanColumn::KanbanColumn(QJsonObject status, TaskListModel *tasks, RowsOf rowsOf, QWidget *parent)
    : QWidget(parent)
{
    // The name and the colour go through toString, which gives an empty string for a missing value
    // or one that is not text.
    m_statusId = platform::textOfValue(status.value(QStringLiteral("id")));
    m_name = status.value(QStringLiteral("name")).toString();
    m_color = headerColorOf(status.value(QStringLiteral("color")).toString());
    setObjectName(QStringLiteral("kanbanColumn"));
    setAccessibleName(m_name);
    setFixedWidth(columnWidth);
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The header's constructor reads the column's name, so m_name must be set by now.
    m_header = new ColumnHeader(this);
    layout->addWidget(m_header);
    m_rows = new TaskRowsProxy(this);
    const QString statusId = m_statusId;
    // The function keeps its own copy of the id and ignores the tasks it is offered: rowsOf alone
    // decides which rows show and in what order.
    m_rows->setTasks(tasks, [statusId, rowsOf = std::move(rowsOf)](const QList<Task> &) {
        return rowsOf(statusId);
    });
    // The cards' list is built when the column first comes into view (buildList).
    layout->addStretch(1);
}

KanbanTaskList *KanbanColumn::list()
{
    buildList();
    return m_list;
}

void KanbanColumn::buildList()
{
    if (m_list)
        return;
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // The stretch that held the place of the list.
    delete layout->takeAt(layout->count() - 1);
    m_list = new KanbanTaskList(this);
    m_list->setModel(m_rows);
    m_list->setAccessibleName(m_name + QStringLiteral(" tasks"));
    // A first width of 300 - 16 = 284 px; the list's resizeEvent replaces it with the width of its
    // viewport.
    m_list->cardDelegate()->setCardWidth(columnWidth - 16);
    m_list->cardDelegate()->nameRowsOf(m_list);
    // The board's add button floats over the lower end of the last column.
    global::BottomRoom::keep(m_list, global::ShimmerAddButton::clearance);
    layout->addWidget(m_list, 1);
    connect(m_list, &KanbanTaskList::taskDropped, this, [this](const QString &taskId, int card) {
        emit taskDropped(m_statusId, taskId, card);
    });
    connect(m_list, &KanbanTaskList::taskTapped, this, &KanbanColumn::taskTapped);
    connect(m_list, &KanbanTaskList::deleteRequested, this, &KanbanColumn::deleteRequested);
    connect(m_list, &KanbanTaskList::statusDropped, this, &KanbanColumn::statusDropped);
    // A child added to a widget already on screen stays hidden until shown. In a column not yet
    // visible, the list appears together with it.
    if (isVisible())
        m_list->show();
}

QStringList KanbanColumn::taskIds() const
{
    QStringList ids;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        ids.append(m_rows->taskAt(row).id());
    return ids;
}

void KanbanColumn::dragEnterEvent(QDragEnterEvent *event)
{
    // Enter must be accepted too, or no moves and no drop would follow.
    dragMoveEvent(event);
}

void KanbanColumn::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(KanbanTaskList::taskMimeType)
        || event->mimeData()->hasFormat(KanbanTaskList::statusMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KanbanColumn::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // The list takes the drops over itself, so these land on the header or beside the list. No
    // card lies under them, hence the index -1.
    if (mime->hasFormat(KanbanTaskList::taskMimeType)) {
        event->acceptProposedAction();
        emit taskDropped(
            m_statusId, QString::fromUtf8(mime->data(KanbanTaskList::taskMimeType)), -1);
    } else if (mime->hasFormat(KanbanTaskList::statusMimeType)) {
        event->acceptProposedAction();
        emit statusDropped(QString::fromUtf8(mime->data(KanbanTaskList::statusMimeType)),
                           mapToGlobal(event->position().toPoint()));
    } else {
        event->ignore();
    }
}

} // namespace pelorin::board
