/*
 * Places each task on the time axis as a filled bar with its texts on top. setScale stores the
 * range start, mode and chart width that the geometry, painting and size hint read, so it has to
 * run before the first useful paint. barRect turns the due date into pixels, and paintTask draws
 * the grid first and then fills that rectangle, so the bar covers the lines behind it.
 */
#include "timeline_chart_delegate.h"

#include "board/models/board_color.h"
#include "board/widgets/task_list_model.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace pelorin::board {

namespace {

// 10 px above and 60 px of bar leave 10 px below in the 80 px row; the text offsets in paintTask
// are fitted to this height.
constexpr int barTop = 10;
constexpr int barHeight = 60;

QString projectText(const Task &task)
{
    return task.projectDetail() ? TaskListModel::detailName(task.projectDetail())
                                : QStringLiteral("No Project");
}

// "#" and the label's name, or nothing without one.
QString labelText(const Task &task)
{
    const QString label = TaskListModel::detailName(task.labelDetail());
    return task.labelDetail() && !label.isEmpty() ? QLatin1Char('#') + label : QString();
}

} // namespace

TimelineChartDelegate::TimelineChartDelegate(QAbstractItemView *view, QObject *parent)
    : TaskItemDelegate(parent)
    , m_view(view)
{}

void TimelineChartDelegate::setScale(const QDateTime &start, TimelineMode mode, int chartWidth)
{
    // Only stores the values: no repaint or new layout is requested from here.
    m_start = start;
    m_mode = mode;
    m_chartWidth = chartWidth;
}

QColor TimelineChartDelegate::barColor(const Task &task)
{
    return boardColor(TaskListModel::detailColor(task.statusDetail()), QColor(0xFF42A5F5));
}

QRect TimelineChartDelegate::barRect(const Task &task, const QRect &rowRect) const
{
    const double w = TimelineMath::unitWidth(m_mode);
    // A task without a due date is placed as if it were due at the range start.
    const QDateTime date = task.dueDate() ? *task.dueDate() : m_start;
    const double left = TimelineMath::computeOffset(date, m_start, m_mode) * w;
    const double width = TimelineMath::barLength(m_mode) * w;
    // Offsets are in units of the mode, so an offset of 2.5 with 40 px units starts the bar 100 px
    // from the row's left edge. The width is at least 1, so the rectangle is never empty.
    return QRect(rowRect.left() + int(std::round(left)),
                 rowRect.top() + barTop,
                 std::max(1, int(std::round(width))),
                 barHeight);
}

QString TimelineChartDelegate::shownText(const Task &task) const
{
    // The same strings in the same order as paintTask draws them, but not elided.
    QStringList texts{task.title(), projectText(task)};
    if (const QString label = labelText(task); !label.isEmpty())
        texts.append(label);
    return texts.join(QStringLiteral(", "));
}

void TimelineChartDelegate::paintTask(QPainter *painter,
                                      const QStyleOptionViewItem &option,
                                      const QModelIndex &,
                                      const Task &task) const
{
    const auto &colors = global::Theme::colors();
    const QRect row = option.rect;
    // Only the grid lines of the cells in view.
    int firstX = 0;
    // Without a view the whole chart counts as visible.
    int viewWidth = m_chartWidth;
    if (m_view) {
        // The value is used as pixels, so the view has to scroll horizontally by pixel, not by
        // item.
        firstX = m_view->horizontalScrollBar()->value();
        viewWidth = m_view->viewport()->width();
    }
    const double w = TimelineMath::unitWidth(m_mode);
    painter->setPen(colors.outlineVariant);
    const int firstCell = int(std::floor(firstX / w));
    // No grid past the last header cell: the line at its right edge closes the chart.
    const int cellCount = int(std::round(m_chartWidth / w));
    const int lastCell = std::min(cellCount, int(std::ceil((firstX + viewWidth) / w)));
    for (int i = firstCell; i <= lastCell; ++i) {
        const int x = row.left() + int(std::round(i * w));
        painter->drawLine(x, row.top(), x, row.bottom());
    }
    painter->drawLine(row.left(), row.bottom(), row.left() + m_chartWidth, row.bottom());

    const QRect bar = barRect(task, row);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(barColor(task));
    painter->drawRoundedRect(QRectF(bar), 6, 6);
    // Keeps the icon and the texts off the bar's edges.
    painter->setClipRect(bar.adjusted(6, 0, -4, 0));
    const int textLeft = bar.left() + 8;
    // 8 px on the left and 4 on the right; a bar narrower than 12 px gets 0, not a negative width.
    const int textWidth = std::max(0, bar.width() - 12);
    drawElidedText(painter,
                   QRect(textLeft, bar.top() + 3, textWidth, 18),
                   task.title(),
                   global::Theme::font(9.5, QFont::Bold),
                   Qt::white);
    // The lines of text start 18 px apart, at 3, 21 and 39; the last ends at 56, inside the 60 px
    // bar.
    const QFont small = global::Theme::font(8.5);
    const QString project = projectText(task);
    painter->drawPixmap(textLeft,
                        bar.top() + 23,
                        global::IconFont::pixmap(QStringLiteral("briefcase"), Qt::white, 13));
    // 13 px of icon and a 3 px gap make the 16 px shift.
    drawElidedText(painter,
                   QRect(textLeft + 16, bar.top() + 21, std::max(0, textWidth - 16), 17),
                   project,
                   small,
                   Qt::white);
    const QString label = labelText(task);
    if (!label.isEmpty())
        drawElidedText(
            painter, QRect(textLeft, bar.top() + 39, textWidth, 17), label, small, Qt::white);
}

QSize TimelineChartDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {m_chartWidth, rowHeight};
}

} // namespace pelorin::board
