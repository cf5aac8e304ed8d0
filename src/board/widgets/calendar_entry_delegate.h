#pragma once

#include "board/widgets/task_item_delegate.h"

#include <QColor>

namespace pelorin::board {

/// Paints a calendar task entry: on the task's status colour at 15 % (0xFF64B5F6 at 15 % for a
/// task without one) the bold title, the project name in grey and "#" and the label name in
/// lighter grey; or, in the day list, a light green box with the title.
class CalendarEntryDelegate : public TaskItemDelegate
{
    Q_OBJECT

public:
    enum class Style { Cell, DayList };

    explicit CalendarEntryDelegate(Style style, QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    /// The fill of a cell entry.
    static QColor entryColor(const Task &task);

protected:
    QString shownText(const Task &task) const override;
    void paintTask(QPainter *painter,
                   const QStyleOptionViewItem &option,
                   const QModelIndex &index,
                   const Task &task) const override;

private:
    Style m_style;
};

} // namespace pelorin::board
