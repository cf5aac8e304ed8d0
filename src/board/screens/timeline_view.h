#pragma once

#include "board/models/task_order_memo.h"
#include "board/models/task_sort.h"
#include "board/models/timeline_math.h"
#include "platform/state/subscription.h"

#include <QDateTime>
#include <QWidget>

class QComboBox;
class QListView;
class QPropertyAnimation;
class QScrollArea;
class QScrollBar;
class QToolButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class TaskListModel;
class TaskRowsProxy;
class TimelineChartDelegate;
class TimelineHeader;

/// The board home's view "timeline": the sorted filtered tasks listed on the left and drawn as
/// three-day bars on a chart by day, week, month or quarter. The header follows the chart
/// sideways and the chart follows the list up and down (and the other way round). "Today" and a
/// tap on a listed task scroll the chart there over 500 ms; a tap on a bar opens the task form.
/// Holds one feed subscription, made at start for the board selected then.
class TimelineView : public QWidget
{
    Q_OBJECT

public:
    /// The sort menu's entries.
    enum class SortField { Title, Status, Assignee, DueDate };

    explicit TimelineView(platform::ProviderContainer &container, QWidget *parent = nullptr);

    TimelineMode mode() const { return m_mode; }
    void setMode(TimelineMode mode);
    void setSortField(SortField field);
    void toggleDirection();
    bool isAscending() const { return m_ascending; }
    TimelineMath::Range range() const { return m_range; }
    int cellCount() const;
    int chartWidth() const { return m_chartWidth; }
    bool hasFeedSubscription() const { return m_feed.isActive(); }

    /// Animates the chart to today; returns the target.
    int scrollToToday();
    /// Animates the chart to the bar of the listed row; returns the target.
    int scrollToTask(int row);

    TaskRowsProxy *rows() const { return m_rows; }
    QListView *taskList() const { return m_list; }
    QListView *chart() const { return m_chart; }
    QScrollArea *header() const { return m_headerScroll; }
    QPropertyAnimation *animation() const { return m_animation; }

    static TaskSort::Field sortKey(SortField field);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void pair(QScrollBar *a, QScrollBar *b, bool &aGuard, bool &bGuard);
    void animateTo(int target);
    int windowWidth() const;

    platform::ProviderContainer &m_container;
    TaskListModel *m_tasks = nullptr;
    TaskRowsProxy *m_rows = nullptr;
    // Orders each new list; a filtered one from the ranks of the last full sort.
    TaskOrderMemo m_order;
    TimelineMode m_mode = TimelineMode::Day;
    SortField m_sortField = SortField::Title;
    bool m_ascending = true;
    TimelineMath::Range m_range;
    int m_chartWidth = 0;
    QComboBox *m_modeBox = nullptr;
    QComboBox *m_sortBox = nullptr;
    QToolButton *m_direction = nullptr;
    QListView *m_list = nullptr;
    QScrollArea *m_headerScroll = nullptr;
    TimelineHeader *m_header = nullptr;
    QListView *m_chart = nullptr;
    TimelineChartDelegate *m_chartDelegate = nullptr;
    QPropertyAnimation *m_animation = nullptr;
    bool m_headerGuard = false;
    bool m_chartHorizontalGuard = false;
    bool m_listGuard = false;
    bool m_chartVerticalGuard = false;
    bool m_wasShown = false;
    platform::Subscription m_feed;
};

} // namespace pelorin::board
