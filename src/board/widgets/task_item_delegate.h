#pragma once

#include "global/widgets/painted_row_delegate.h"

class QListView;

namespace pelorin::board {

class Task;

/// Base of the board's delegates that paint one task per index (TaskListModel::taskOf): an
/// index without a task is left blank, and the painter's state is kept around paintTask().
class TaskItemDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    using PaintedRowDelegate::PaintedRowDelegate;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const final;

    /// Makes list, whose rows this delegate paints, read as one item per task named by
    /// shownText(), whatever columns its model holds.
    void nameRowsOf(QListView *list) const;

protected:
    /// The texts paintTask() draws for task, in the order drawn, for a screen reader; the title
    /// unless a delegate draws more.
    virtual QString shownText(const Task &task) const;
    /// Paints task, the task of index, in option.rect.
    virtual void paintTask(QPainter *painter,
                           const QStyleOptionViewItem &option,
                           const QModelIndex &index,
                           const Task &task) const = 0;

    /// The board's row background: the hover fill under the mouse and a 2 pixel outline in the
    /// primary colour while the row or cell has the keyboard focus.
    static void paintTaskBackground(QPainter *painter, const QStyleOptionViewItem &option);
};

} // namespace pelorin::board
