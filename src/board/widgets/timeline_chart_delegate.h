#pragma once

#include "board/models/timeline_math.h"
#include "board/widgets/task_item_delegate.h"

#include <QDateTime>
#include <QPointer>

class QAbstractItemView;

namespace pelorin::board {

/// Paints a timeline chart row, 80 px high and as wide as the chart: the grid lines of the
/// cells in view and the task's bar in its status colour (blue 400 without one) with the title,
/// the project or "No Project", and "#" and the label.
class TimelineChartDelegate : public TaskItemDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 80;

    TimelineChartDelegate(QAbstractItemView *view, QObject *parent = nullptr);

    /// The range start, the mode and the chart's width of the current build.
    void setScale(const QDateTime &start, TimelineMode mode, int chartWidth);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    /// The bar of task in a row drawn at rowRect.
    QRect barRect(const Task &task, const QRect &rowRect) const;
    /// The bar's fill.
    static QColor barColor(const Task &task);

protected:
    QString shownText(const Task &task) const override;
    void paintTask(QPainter *painter,
                   const QStyleOptionViewItem &option,
                   const QModelIndex &index,
                   const Task &task) const override;

private:
    QPointer<QAbstractItemView> m_view;
    QDateTime m_start;
    TimelineMode m_mode = TimelineMode::Day;
    int m_chartWidth = 0;
};

} // namespace pelorin::board
