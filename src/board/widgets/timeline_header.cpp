/*
 * Draws the captions of the timeline's cells. setScale stores the range, fixes the widget's width
 * to the chart's and asks for a repaint, and paintEvent then works out the cells to draw from the
 * stored values.
 */
#include "timeline_header.h"

#include "global/widgets/theme.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace pelorin::board {

TimelineHeader::TimelineHeader(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(40);
    setAccessibleName(QStringLiteral("Timeline header"));
}

void TimelineHeader::setScale(const QDateTime &start,
                              TimelineMode mode,
                              int cellCount,
                              int chartWidth)
{
    m_start = start;
    m_mode = mode;
    m_cellCount = cellCount;
    setFixedWidth(chartWidth);
    update();
}

void TimelineHeader::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const auto &colors = global::Theme::colors();
    painter.fillRect(event->rect(), colors.surfaceContainerLow);
    const double w = TimelineMath::unitWidth(m_mode);
    const int first = std::max(0, int(std::floor(event->rect().left() / w)));
    // With 50 px cells and an exposed area from 120 to 260, cells 2 to 6 are drawn. With no cells
    // last is -1 and the loop does not run.
    const int last = std::min(m_cellCount - 1, int(std::ceil(event->rect().right() / w)));
    painter.setFont(global::Theme::font(9, QFont::Medium));
    for (int i = first; i <= last; ++i) {
        // Each edge is rounded from i * w, so errors do not add up: at 33.4 px, cell 3 starts at
        // 100, not 99.
        const QRect cell(int(std::round(i * w)), 0, int(std::round(w)), height());
        painter.setPen(colors.outlineVariant);
        painter.drawLine(cell.topLeft(), cell.bottomLeft());
        painter.setPen(colors.onSurface);
        painter.drawText(
            cell.adjusted(2, 0, -2, 0),
            Qt::AlignCenter,
            painter.fontMetrics().elidedText(TimelineMath::getHeaderLabel(m_start, i, m_mode),
                                             Qt::ElideRight,
                                             cell.width() - 4));
    }
}

} // namespace pelorin::board
