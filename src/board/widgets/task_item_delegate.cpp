/*
 * Paints and names the rows of views that show one task per index. paint() finds the task behind
 * the index and hands it to the subclass's paintTask(), and nameRowsOf() gives screen readers the
 * text of shownText() for the same task.
 */
#include "task_item_delegate.h"

#include "board/widgets/task_list_model.h"
#include "global/widgets/accessible_item_views.h"
#include "global/widgets/theme.h"

#include <QListView>
#include <QPainter>
#include <QPointer>

namespace pelorin::board {

void TaskItemDelegate::paint(QPainter *painter,
                             const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const Task *task = TaskListModel::taskOf(index);
    if (!task)
        return;
    painter->save();
    paintTask(painter, option, index, *task);
    painter->restore();
}

QString TaskItemDelegate::shownText(const Task &task) const
{
    return task.title();
}

void TaskItemDelegate::nameRowsOf(QListView *list) const
{
    // The list keeps this function, so it holds the delegate through a QPointer: once the delegate
    // is gone the rows read as empty text.
    global::AccessibleItemViews::markRowList(
        list, [delegate = QPointer<const TaskItemDelegate>(this)](const QModelIndex &index) {
            const Task *task = TaskListModel::taskOf(index);
            return task && delegate ? delegate->shownText(*task) : QString();
        });
}

void TaskItemDelegate::paintTaskBackground(QPainter *painter, const QStyleOptionViewItem &option)
{
    const auto &colors = global::Theme::colors();
    painter->save();
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, colors.surfaceContainerLow);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(colors.primary, 2));
        painter->setBrush(Qt::NoBrush);
        // A 2 pixel pen reaches 1 pixel to each side of its line, so moving the rectangle in by 1
        // keeps the whole outline inside the row.
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

} // namespace pelorin::board
