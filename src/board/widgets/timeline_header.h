#pragma once

#include "board/models/timeline_math.h"

#include <QDateTime>
#include <QWidget>

namespace pelorin::board {

/// The timeline's header strip, 40 px high and as wide as the chart: cell i, one unit wide,
/// shows getHeaderLabel centred. Only the cells in the exposed area are drawn.
class TimelineHeader : public QWidget
{
    Q_OBJECT

public:
    explicit TimelineHeader(QWidget *parent = nullptr);

    void setScale(const QDateTime &start, TimelineMode mode, int cellCount, int chartWidth);
    int cellCount() const { return m_cellCount; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDateTime m_start;
    TimelineMode m_mode = TimelineMode::Day;
    int m_cellCount = 0;
};

} // namespace pelorin::board
