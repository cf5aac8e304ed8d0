/*
 * Shows the filtered tasks twice from one sorted proxy: a fixed-width list on the left and a chart
 * under a time header on the right. A new task list goes into the task model, through the sorting
 * proxy, and on the proxy's reset into rebuild(), which works out the date range and hands the
 * same scale to the header and the chart delegate. The scroll bars are linked in pairs, so the
 * list and chart keep the same rows in view and the header stays above its columns. Choosing a row
 * in the list scrolls the chart to that task, while a click on a bar opens the task's form. The
 * widgets have to exist before the first reset, because rebuild() uses them unchecked.
 */
#include "timeline_view.h"

#include "board/screens/task_form.h"
#include "board/services/board_providers.h"
#include "board/services/selected_board_feed.h"
#include "board/services/task_filter_providers.h"
#include "board/widgets/task_item_delegate.h"
#include "board/widgets/task_list_model.h"
#include "board/widgets/task_rows_proxy.h"
#include "board/widgets/timeline_chart_delegate.h"
#include "board/widgets/timeline_header.h"
#include "global/widgets/divider_line.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/date_format.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace pelorin::board {

namespace {

constexpr int listWidth = 250;
// Both panes take their row height from the chart delegate. Their vertical scroll values are
// copied pixel for pixel, so different heights would put a task's title and its bar on different
// lines.
constexpr int rowHeight = TimelineChartDelegate::rowHeight;

QString dueText(const Task &task)
{
    return task.dueDate()
               ? platform::DateFormat::formatSkeleton(*task.dueDate(), QStringLiteral("yMMMd"))
               : QStringLiteral("No due date");
}

// A listed task: bold title and, in grey, the due date or "No due date".
class ListDelegate : public TaskItemDelegate
{
public:
    using TaskItemDelegate::TaskItemDelegate;

    // Uses dueText() just as paintTask() does, so the text matches what is drawn, for example
    // "Write report, No due date".
    QString shownText(const Task &task) const override
    {
        return task.title() + QStringLiteral(", ") + dueText(task);
    }

    void paintTask(QPainter *painter,
                   const QStyleOptionViewItem &option,
                   const QModelIndex &,
                   const Task &task) const override
    {
        const auto &colors = global::Theme::colors();
        // The background goes first, since everything after it is painted on top.
        paintTaskBackground(painter, option);
        painter->setPen(colors.outlineVariant);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        const QRect inner = option.rect.adjusted(12, 0, -12, 0);
        // The two lines of text are placed around the row's vertical centre. With the centre at y
        // = 100, the title fills 80 to 99 and the date 102 to 119, so a row needs about 20 pixels
        // on either side of its centre.
        drawElidedText(painter,
                       QRect(inner.left(), inner.center().y() - 20, inner.width(), 20),
                       task.title(),
                       global::Theme::font(10.5, QFont::Bold),
                       colors.onSurface);
        painter->setFont(global::Theme::font(9));
        painter->setPen(QColor(global::Theme::Shade::grey600));
        painter->drawText(QRect(inner.left(), inner.center().y() + 2, inner.width(), 18),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          dueText(task));
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {listWidth, rowHeight};
    }
};

// Both panes are built here so that they scroll in the same units. ScrollPerPixel matters most: in
// per-item mode a scroll bar value would count rows and could not be copied between the panes as
// an offset. Mouse tracking makes the viewport receive moves with no button pressed, which
// eventFilter() needs for its cursor.
QListView *makeRowsView(QWidget *parent)
{
    auto *view = new QListView(parent);
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setFrameShape(QFrame::NoFrame);
    view->setMouseTracking(true);
    view->setSpacing(0);
    return view;
}

} // namespace

TimelineView::TimelineView(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("TimelineView"));
    setAccessibleName(QStringLiteral("Timeline"));
    m_tasks = new TaskListModel(this);
    m_rows = new TaskRowsProxy(this);
    // The lambda reads the sort field and direction when it is called, so the setters only change
    // the members and ask the proxy to select again.
    m_rows->setTasks(m_tasks, [this](const QList<Task> &tasks) {
        return m_order.sortedRows(tasks, sortKey(m_sortField), m_ascending);
    });
    // The range follows every new list, before the views lay the rows out.
    connect(m_rows, &QAbstractItemModel::modelReset, this, &TimelineView::rebuild);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *controls = new QHBoxLayout;
    controls->setContentsMargins(12, 6, 12, 6);
    controls->addWidget(global::makeLabel(QStringLiteral("View by: "), this));
    m_modeBox = new QComboBox(this);
    m_modeBox->setAccessibleName(QStringLiteral("View by"));
    // The order of the entries has to match the enum's values, since the index is cast to
    // TimelineMode and setMode() casts it back. The sort box below depends on SortField in the
    // same way.
    for (TimelineMode mode :
         {TimelineMode::Day, TimelineMode::Week, TimelineMode::Month, TimelineMode::Quarter})
        m_modeBox->addItem(TimelineMath::modeName(mode));
    // activated is emitted only for the user's own choice, so the setCurrentIndex() call inside
    // setMode() does not lead back here.
    connect(m_modeBox, &QComboBox::activated, this, [this](int index) {
        setMode(TimelineMode(index));
    });
    controls->addWidget(m_modeBox);
    controls->addSpacing(12);
    controls->addWidget(global::makeLabel(QStringLiteral("Sort by: "), this));
    m_sortBox = new QComboBox(this);
    m_sortBox->setAccessibleName(QStringLiteral("Sort by"));
    m_sortBox->addItems({QStringLiteral("Title"),
                         QStringLiteral("Status"),
                         QStringLiteral("Assignee"),
                         QStringLiteral("Due Date")});
    connect(m_sortBox, &QComboBox::activated, this, [this](int index) {
        setSortField(SortField(index));
    });
    controls->addWidget(m_sortBox);
    m_direction = new QToolButton(this);
    m_direction->setAutoRaise(true);
    m_direction->setCursor(Qt::PointingHandCursor);
    connect(m_direction, &QToolButton::clicked, this, &TimelineView::toggleDirection);
    controls->addWidget(m_direction);
    controls->addStretch(1);
    auto *today =
        new QPushButton(global::IconFont::icon(
                            QStringLiteral("calendar-today"), global::Theme::colors().primary, 18),
                        QStringLiteral("Today"),
                        this);
    today->setAccessibleName(QStringLiteral("Today"));
    today->setProperty("variant", QStringLiteral("text"));
    today->setCursor(Qt::PointingHandCursor);
    connect(today, &QPushButton::clicked, this, [this] { scrollToToday(); });
    controls->addWidget(today);
    column->addLayout(controls);

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    auto *left = new QVBoxLayout;
    // The top margin of 45 equals the 40-pixel header plus the 5-pixel line above the chart, so
    // the first rows of both panes start at the same height. Change the three together.
    left->setContentsMargins(0, 45, 0, 0);
    m_list = makeRowsView(this);
    m_list->setObjectName(QStringLiteral("timelineTasks"));
    m_list->setAccessibleName(QStringLiteral("Tasks"));
    m_list->setFixedWidth(listWidth);
    m_list->setModel(m_rows);
    m_list->setModelColumn(0);
    auto *listDelegate = new ListDelegate(m_list);
    m_list->setItemDelegate(listDelegate);
    listDelegate->nameRowsOf(m_list);
    // The list has no bars of its own to show: its hidden vertical bar still holds the offset and
    // is linked to the chart's below.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        scrollToTask(index.row());
    });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex &index) {
        scrollToTask(index.row());
    });
    left->addWidget(m_list);
    body->addLayout(left);
    body->addWidget(global::makeDivider(Qt::Vertical, this));

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    m_headerScroll = new QScrollArea(this);
    m_headerScroll->setFrameShape(QFrame::NoFrame);
    m_headerScroll->setFixedHeight(40);
    m_headerScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_headerScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget() gives the scroll area ownership of it.
    m_header = new TimelineHeader;
    m_headerScroll->setWidget(m_header);
    right->addWidget(m_headerScroll);
    QFrame *line = global::makeDivider(Qt::Horizontal, this);
    line->setFixedHeight(5);
    right->addWidget(line);
    m_chart = makeRowsView(this);
    m_chart->setObjectName(QStringLiteral("timelineChart"));
    m_chart->setAccessibleName(QStringLiteral("Timeline chart"));
    m_chart->setModel(m_rows);
    m_chartDelegate = new TimelineChartDelegate(m_chart, m_chart);
    m_chart->setItemDelegate(m_chartDelegate);
    m_chartDelegate->nameRowsOf(m_chart);
    m_chart->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Clicks and moves over the bars arrive at the viewport, not at the view itself, so the filter
    // is installed there.
    m_chart->viewport()->installEventFilter(this);
    connect(m_chart, &QListView::activated, this, [this](const QModelIndex &index) {
        if (const Task *task = TaskListModel::taskOf(index))
            BoardDialog::openNew<TaskForm>(this, m_container, *task);
    });
    right->addWidget(m_chart, 1);
    body->addLayout(right, 1);
    column->addLayout(body, 1);

    pair(m_headerScroll->horizontalScrollBar(),
         m_chart->horizontalScrollBar(),
         m_headerGuard,
         m_chartHorizontalGuard);
    pair(m_list->verticalScrollBar(),
         m_chart->verticalScrollBar(),
         m_listGuard,
         m_chartVerticalGuard);
    // The chart's scroll bar may grow after the header's range: keep the header's range wide.
    connect(m_chart->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        // setValue() is limited to the bar's range at that moment, so an offset copied while the
        // header's range was still short may have stopped early. This copies it again.
        m_headerScroll->horizontalScrollBar()->setValue(m_chart->horizontalScrollBar()->value());
    });

    m_animation = new QPropertyAnimation(m_chart->horizontalScrollBar(), "value", this);
    m_animation->setDuration(500);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);

    // A delivered list can reset the rows and so run rebuild(), which is why the watch starts only
    // after all the widgets exist.
    container.watch(filteredTasksProvider, this, [this](const QList<Task> &tasks) {
        m_tasks->setTasks(tasks);
    });
    m_feed = listenToSelectedBoardFeed(container, this, QStringLiteral("TimelineView"));
    // Gives the header, chart and direction button their first state even if no list has reset the
    // rows yet.
    rebuild();
}

TaskSort::Field TimelineView::sortKey(SortField field)
{
    switch (field) {
    case SortField::Title:
        return TaskSort::Field::Title;
    case SortField::Status:
        return TaskSort::Field::Status;
    case SortField::Assignee:
        return TaskSort::Field::Assignee;
    case SortField::DueDate:
        return TaskSort::Field::DueDate;
    }
    // Reached only by a value outside the enum, which then sorts by title.
    return TaskSort::Field::Title;
}

// Links two scroll bars both ways without an endless echo. When a moves, aGuard is set and b
// follows; b's own signal then finds aGuard set and returns. This also keeps a where it is if b's
// shorter range cut the value down. The guards are captured by reference, so they have to be
// members that live as long as the connections.
void TimelineView::pair(QScrollBar *a, QScrollBar *b, bool &aGuard, bool &bGuard)
{
    // from moves to along, unless to's own move started it.
    const auto follow = [this](QScrollBar *from, QScrollBar *to, bool &fromGuard, bool &toGuard) {
        connect(from, &QScrollBar::valueChanged, this, [to, &fromGuard, &toGuard](int value) {
            if (toGuard)
                return;
            fromGuard = true;
            to->setValue(value);
            fromGuard = false;
        });
    };
    follow(a, b, aGuard, bGuard);
    follow(b, a, bGuard, aGuard);
}

void TimelineView::setMode(TimelineMode mode)
{
    m_mode = mode;
    m_modeBox->setCurrentIndex(int(mode));
    rebuild();
}

void TimelineView::setSortField(SortField field)
{
    m_sortField = field;
    m_sortBox->setCurrentIndex(int(field));
    m_rows->reselect();
}

// Leaves the arrow alone: its icon and name are set in rebuild(), which runs when the proxy
// resets.
void TimelineView::toggleDirection()
{
    m_ascending = !m_ascending;
    m_rows->reselect();
}

int TimelineView::cellCount() const
{
    return TimelineMath::cellCount(m_range, m_mode);
}

// Measures the whole window, not just this view. The chart's minimum width and both scroll targets
// are based on it.
int TimelineView::windowWidth() const
{
    return window() ? window()->width() : width();
}

// Recomputes everything that depends on the rows, the mode or the window's width, so it is called
// after a change to any of them. It leaves the scroll position to the bars and does not jump to
// today.
void TimelineView::rebuild()
{
    QList<Task> sorted;
    sorted.reserve(m_rows->rowCount());
    for (int row = 0; row < m_rows->rowCount(); ++row)
        sorted.append(m_rows->taskAt(row));
    // Must come before cellCount(), which reads m_range. With no rows, the list passed here is
    // empty.
    m_range = TimelineMath::computeRange(sorted, platform::Clock::current().now(), m_mode);
    const int cells = cellCount();
    const double w = TimelineMath::unitWidth(m_mode);
    // The chart is never narrower than the window less 50 pixels. In a window of 1200, 20 cells of
    // 40 pixels need only 800, so the width becomes 1150; 40 such cells need 1600 and keep it.
    m_chartWidth = std::max(int(std::ceil(cells * w)), windowWidth() - 50);
    m_header->setScale(m_range.start, m_mode, cells, m_chartWidth);
    m_chartDelegate->setScale(m_range.start, m_mode, m_chartWidth);
    m_direction->setIcon(global::IconFont::icon(m_ascending ? QStringLiteral("arrow-up")
                                                            : QStringLiteral("arrow-down"),
                                                global::Theme::colors().onSurface,
                                                20));
    m_direction->setAccessibleName(m_ascending ? QStringLiteral("Ascending")
                                               : QStringLiteral("Descending"));
    m_direction->setToolTip(m_direction->accessibleName());
    // The rows' width changed: lay them out again, keeping the pixel offset.
    m_chart->doItemsLayout();
    m_chart->viewport()->update();
}

// Starts from the bar's current value, so a scroll begun during another one carries on from where
// that had got to. The target is held within the bar's range: with a maximum of 900, 1200 becomes
// 900 and -80 becomes 0. The header follows through the linked bars.
void TimelineView::animateTo(int target)
{
    m_animation->stop();
    m_animation->setStartValue(m_chart->horizontalScrollBar()->value());
    m_animation->setEndValue(std::clamp(target, 0, m_chart->horizontalScrollBar()->maximum()));
    m_animation->start();
}

// Returns the target before animateTo() limits it, so the value can lie outside the scroll range.
int TimelineView::scrollToToday()
{
    const int target = int(std::round(TimelineMath::todayTarget(
        platform::Clock::current().now(), m_range.start, m_mode, windowWidth())));
    animateTo(target);
    return target;
}

int TimelineView::scrollToTask(int row)
{
    // An invalid index has row -1 and ends here without scrolling. The 0 returned can also be a
    // real target, so it does not by itself mean failure.
    if (row < 0 || row >= m_rows->rowCount())
        return 0;
    const int target = int(std::round(
        TimelineMath::taskTarget(m_rows->taskAt(row), m_range.start, m_mode, windowWidth())));
    animateTo(target);
    return target;
}

void TimelineView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing jumps to today; later ones keep the user's scroll position.
    if (m_wasShown)
        return;
    m_wasShown = true;
    rebuild();
    // Waits for the event loop so that pending layout work can finish first. Until then the bar's
    // maximum may be out of date, and animateTo() would cut the target down to it.
    QTimer::singleShot(0, this, [this] { scrollToToday(); });
}

void TimelineView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The minimum chart width depends on the window's width, so a resize needs a new scale.
    rebuild();
}

bool TimelineView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_chart->viewport()
        && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint point = mouse->position().toPoint();
        const QModelIndex index = m_chart->indexAt(point);
        const Task *task = TaskListModel::taskOf(index);
        // The mouse point and visualRect() are both in viewport coordinates, so they compare
        // directly at any scroll offset. A null task counts as not over a bar.
        const bool overBar =
            task && m_chartDelegate->barRect(*task, m_chart->visualRect(index)).contains(point);
        if (event->type() == QEvent::MouseMove) {
            m_chart->viewport()->setCursor(overBar ? Qt::PointingHandCursor : Qt::ArrowCursor);
        } else if (overBar && mouse->button() == Qt::LeftButton) {
            BoardDialog::openNew<TaskForm>(this, m_container, *task);
            // Ends the handling of this release, so the list view does not act on it as well.
            // Releases outside a bar or with another button pass through.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::board
