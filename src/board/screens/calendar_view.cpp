/*
 * Lays the filtered tasks out by due day, as one list for a single day or as a grid of day cells
 * for the longer periods. Navigation and mode changes alter m_focus or m_mode and then call
 * rebuild, which throws away the old lists and cells and makes new ones. New tasks need no
 * rebuild: they go into the one task model, and the lists' proxies ask rowsOn for their rows
 * through the shared grouping. m_proxies, keyed by Julian day, leads from a date to the proxy
 * behind its list and must be emptied whenever the lists go.
 */
#include "calendar_view.h"

#include "board/screens/task_form.h"
#include "board/services/task_filter_providers.h"
#include "board/widgets/calendar_entry_delegate.h"
#include "board/widgets/task_list_model.h"
#include "board/widgets/task_rows_proxy.h"
#include "global/widgets/divider_line.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/date_format.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>

namespace pelorin::board {

namespace {

// Must stay opaque: rebuild writes it into a style sheet with QColor::name(), which drops the
// alpha, so 0xFFE3F2FD becomes #e3f2fd.
constexpr QRgb todayFill = 0xFFE3F2FD;

QToolButton *chevron(const QString &icon, const QString &name, QWidget *parent)
{
    global::IconButtonLook look;
    look.iconSize = 24;
    look.color = global::Theme::colors().onSurface;
    return global::makeIconButton(icon, name, parent, look);
}

} // namespace

// The closing rebuild touches the header, the weekday row, both pages and the grid layout, so all
// of them have to be made before it.
CalendarView::CalendarView(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_focus(platform::Clock::current().now())
{
    setObjectName(QStringLiteral("CalendarView"));
    setAccessibleName(QStringLiteral("Calendar"));
    m_tasks = new TaskListModel(this);
    // rowsOn dereferences this optional without a check, so it must be filled before the first
    // list is made.
    m_rowsByDay.emplace(m_tasks, &CalendarPeriod::rowsByDay);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);

    auto *nav = new QHBoxLayout;
    auto *previous = chevron(QStringLiteral("chevron-left"), QStringLiteral("Previous"), this);
    connect(previous, &QToolButton::clicked, this, &CalendarView::previousPeriod);
    nav->addWidget(previous);
    m_header = global::makeLabel(QString(), this);
    m_header->setAlignment(Qt::AlignCenter);
    m_header->setFont(global::Theme::font(13, QFont::Bold));
    nav->addWidget(m_header, 1);
    auto *next = chevron(QStringLiteral("chevron-right"), QStringLiteral("Next"), this);
    connect(next, &QToolButton::clicked, this, &CalendarView::nextPeriod);
    nav->addWidget(next);
    auto *today = new QPushButton(QStringLiteral("Today"), this);
    today->setAccessibleName(QStringLiteral("Today"));
    today->setProperty("variant", QStringLiteral("text"));
    today->setCursor(Qt::PointingHandCursor);
    connect(today, &QPushButton::clicked, this, &CalendarView::goToToday);
    nav->addWidget(today);
    column->addLayout(nav);

    auto *byRow = new QHBoxLayout;
    byRow->addWidget(global::makeLabel(QStringLiteral("View by: "), this));
    m_modeBox = new QComboBox(this);
    m_modeBox->setAccessibleName(QStringLiteral("View by"));
    // The order has to match the enumerators' values, because the box's index is cast straight to
    // a mode and back. The value stored as item data is not what setMode gets.
    for (CalendarViewMode mode : {CalendarViewMode::Day,
                                  CalendarViewMode::Week,
                                  CalendarViewMode::Month,
                                  CalendarViewMode::Quarter})
        m_modeBox->addItem(CalendarPeriod::modeName(mode), int(mode));
    m_modeBox->setCurrentIndex(int(m_mode));
    // activated comes only from a choice by the user, not from setCurrentIndex, so setMode can set
    // the box without being called again.
    connect(m_modeBox, &QComboBox::activated, this, [this](int index) {
        setMode(CalendarViewMode(index));
    });
    byRow->addWidget(m_modeBox);
    byRow->addStretch(1);
    column->addLayout(byRow);
    column->addWidget(global::makeDivider(Qt::Horizontal, this));

    // The weekday names stand outside the scroll area, so they stay in view while the cells
    // scroll. Their equal stretch matches the equal column stretch of the grid.
    m_weekdays = new QWidget(this);
    auto *weekdayRow = new QHBoxLayout(m_weekdays);
    weekdayRow->setContentsMargins(0, 0, 0, 0);
    weekdayRow->setSpacing(0);
    for (const QString &name : CalendarPeriod::weekdayNames()) {
        auto *label = global::makeLabel(name, m_weekdays);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(global::Theme::font(10, QFont::Bold));
        weekdayRow->addWidget(label, 1);
    }
    column->addWidget(m_weekdays);
    m_weekdayDivider = global::makeDivider(Qt::Horizontal, this);
    column->addWidget(m_weekdayDivider);

    m_body = new QStackedLayout;
    m_dayPage = new QWidget(this);
    auto *dayColumn = new QVBoxLayout(m_dayPage);
    dayColumn->setContentsMargins(0, 0, 0, 0);
    m_dayLabel = global::makeLabel(QString(), m_dayPage);
    m_dayLabel->setFont(global::Theme::font(12, QFont::Bold));
    dayColumn->addWidget(m_dayLabel);
    m_body->addWidget(m_dayPage);

    m_gridScroll = new QScrollArea(this);
    m_gridScroll->setFrameShape(QFrame::NoFrame);
    m_gridScroll->setWidgetResizable(true);
    m_gridScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    m_grid = new QWidget;
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(0);
    m_gridScroll->setWidget(m_grid);
    // The area can change size while the view does not, for example when the weekday row is shown
    // or hidden, so its own resize events have to reach fitCells too.
    m_gridScroll->installEventFilter(this);
    m_body->addWidget(m_gridScroll);
    column->addLayout(m_body, 1);

    // Only the model is refilled here. Which cells exist depends on the focus and the mode alone,
    // so the widgets stay as they are.
    container.watch(filteredTasksProvider, this, [this](const QList<Task> &tasks) {
        m_tasks->setTasks(tasks);
    });
    rebuild();
}

// The focus is kept, so going from month to day shows the focused day. The box is set as well,
// since callers other than the box may change the mode.
void CalendarView::setMode(CalendarViewMode mode)
{
    m_mode = mode;
    m_modeBox->setCurrentIndex(int(mode));
    rebuild();
}

void CalendarView::previousPeriod()
{
    m_focus = CalendarPeriod::previous(m_focus, m_mode);
    rebuild();
}

void CalendarView::nextPeriod()
{
    m_focus = CalendarPeriod::next(m_focus, m_mode);
    rebuild();
}

// Reads the clock again rather than a stored date, so it is right after midnight too; the mode
// stays.
void CalendarView::goToToday()
{
    m_focus = platform::Clock::current().now();
    rebuild();
}

QString CalendarView::headerText() const
{
    return m_header->text();
}

// The grouping's keys are Julian day numbers, the same numbers that m_proxies uses.
QList<int> CalendarView::rowsOn(QDate date)
{
    return m_rowsByDay->rowsOf(date.toJulianDay());
}

// Reads from the date's proxy, so the order is that of the list. A date without a list in the
// present period gives an empty result, even if tasks are due on it.
QStringList CalendarView::titlesOn(QDate date) const
{
    QStringList titles;
    if (TaskRowsProxy *proxy = m_proxies.value(date.toJulianDay())) {
        for (int row = 0; row < proxy->rowCount(); ++row)
            titles.append(proxy->taskAt(row).title());
    }
    return titles;
}

// Makes the list for one date and enters its proxy in m_proxies. The list owns the proxy and the
// delegate, so deleting the list also ends the proxy, and the entry must be removed with it. A
// second list for the same date would take over the first one's entry.
QListView *CalendarView::makeList(QDate date, bool dayList, QWidget *parent)
{
    auto *list = new QListView(parent);
    auto *proxy = new TaskRowsProxy(list);
    // The passed tasks are ignored: rowsOn asks the grouping over the same model, so the lists
    // need not each search all tasks for their day.
    proxy->setTasks(m_tasks, [this, date](const QList<Task> &) { return rowsOn(date); });
    m_proxies.insert(date.toJulianDay(), proxy);
    list->setModel(proxy);
    auto *delegate = new CalendarEntryDelegate(
        dayList ? CalendarEntryDelegate::Style::DayList : CalendarEntryDelegate::Style::Cell, list);
    list->setItemDelegate(delegate);
    delegate->nameRowsOf(list);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setStyleSheet(
        QStringLiteral("QListView { background: transparent; } QScrollBar:vertical "
                       "{ width: 6px; background: transparent; } QScrollBar::add-line, "
                       "QScrollBar::sub-line { height: 0px; } QScrollBar::handle "
                       "{ background: #c4c4c4; border-radius: 3px; min-height: 12px; }"));
    list->setAccessibleName(QStringLiteral("Tasks on ")
                            + platform::DateFormat::formatSkeleton(date, QStringLiteral("yMMMd")));
    // The task is looked up when the row is chosen, so the form gets what the row holds at that
    // moment, and an index past the proxy's rows opens nothing.
    const auto open = [this, proxy](const QModelIndex &index) {
        if (index.isValid() && index.row() < proxy->rowCount())
            BoardDialog::openNew<TaskForm>(this, m_container, proxy->taskAt(index.row()));
    };
    connect(list, &QListView::activated, this, open);
    connect(list, &QListView::clicked, this, open);
    return list;
}

// Takes the old widgets down first, then fills either the day page or the grid. It runs in full on
// each call, even if neither focus nor mode has changed.
void CalendarView::rebuild()
{
    m_header->setText(CalendarPeriod::headerLabel(m_focus, m_mode));
    m_cells = CalendarPeriod::cells(m_focus, m_mode);
    const bool isDay = m_mode == CalendarViewMode::Day;
    m_weekdays->setVisible(!isDay);
    m_weekdayDivider->setVisible(!isDay);
    // This has to come before the deletions: the proxies are children of the lists deleted below.
    // Emptying the hash then keeps titlesOn from reaching a deleted proxy.
    for (TaskRowsProxy *proxy : std::as_const(m_proxies))
        proxy->setTasks(nullptr);
    m_proxies.clear();
    qDeleteAll(m_cellWidgets);
    m_cellWidgets.clear();
    // The day list is not among m_cellWidgets and needs its own delete, which does nothing on
    // null. The pointer is reset because the grid modes make no new day list, and the next rebuild
    // would delete the old one twice.
    delete m_dayList;
    m_dayList = nullptr;

    // Read once, so that all cells are compared with the same day even if midnight passes
    // meanwhile.
    const QDate today = platform::Clock::current().now().date();
    // The day page and its label are reused and only the list is new. No cell widgets exist in
    // this mode, so fitCells has nothing to size.
    if (isDay) {
        m_dayLabel->setText(
            platform::DateFormat::formatSkeleton(m_focus.date(), QStringLiteral("yMMMMEEEEd")));
        m_dayList = makeList(m_focus.date(), true, m_dayPage);
        m_dayPage->layout()->addWidget(m_dayList);
        m_body->setCurrentWidget(m_dayPage);
        return;
    }
    const auto &colors = global::Theme::colors();
    for (int i = 0; i < m_cells.size(); ++i) {
        const QDate date = m_cells.at(i);
        auto *cell = new QFrame(m_grid);
        // The name limits the style to the cell itself. A plain QFrame rule would also draw the
        // border around the number and the list, as QLabel and QListView are frames too.
        cell->setObjectName(QStringLiteral("calendarCell"));
        const bool isToday = date.isValid() && date == today;
        cell->setStyleSheet(
            QStringLiteral("QFrame#calendarCell { background: %1; border: 1px solid "
                           "%2; }")
                .arg(isToday ? QColor::fromRgba(todayFill).name() : QStringLiteral("white"),
                     colors.outlineVariant.name()));
        auto *layout = new QVBoxLayout(cell);
        layout->setContentsMargins(4, 2, 4, 2);
        layout->setSpacing(1);
        auto *number =
            global::makeLabel(date.isValid() ? QString::number(date.day()) : QString(), cell);
        number->setFont(global::Theme::font(9.5, QFont::Bold));
        global::setTextColor(number,
                             isToday ? QColor(global::Theme::Shade::blue600) : QColor(Qt::black));
        layout->addWidget(number);
        if (date.isValid()) {
            cell->setAccessibleName(
                platform::DateFormat::formatSkeleton(date, QStringLiteral("yMMMMEEEEd")));
            layout->addWidget(makeList(date, false, cell), 1);
        } else {
            // Without a list to fill the cell, the stretch takes up the rest of the height.
            layout->addStretch(1);
        }
        // Seven cells to a row: cell 9 goes to row 1, column 2. Empty cells take a place as well,
        // which keeps the dates after them in their columns.
        m_gridLayout->addWidget(cell, i / 7, i % 7);
        m_cellWidgets.append(cell);
    }
    for (int c = 0; c < 7; ++c)
        m_gridLayout->setColumnStretch(c, 1);
    // The rows keep their height; the space below stays empty.
    const int rows = m_gridLayout->rowCount();
    // A grid layout never gives up rows, so the stretch set for an earlier period would remain.
    // After 35 cells it sits on row 5, which 42 cells then use for dates.
    for (int r = 0; r < rows; ++r)
        m_gridLayout->setRowStretch(r, 0);
    // Rounds up to the first row below the cells: 35 cells give 41 / 7 = 5, and 42 cells give 48 /
    // 7 = 6.
    m_gridLayout->setRowStretch(int(m_cells.size() + 6) / 7, 1);
    m_body->setCurrentWidget(m_gridScroll);
    // The new cells have no fixed height yet, and no resize event need follow to give them one.
    fitCells();
}

void CalendarView::fitCells()
{
    // Cells 1.3 times wider than high.
    // From the area's own width less a scroll bar, so that the bar coming or going does not
    // change the heights again.
    const int width =
        (m_gridScroll->width() - m_gridScroll->verticalScrollBar()->sizeHint().width()) / 7;
    // With an area 714 wide and a scroll bar of 14, a cell is 100 wide and int(76.9) = 76 high.
    // Cells narrower than 52 stay at the minimum of 40.
    const int height = std::max(40, int(width / 1.3));
    for (QWidget *cell : std::as_const(m_cellWidgets))
        cell->setFixedHeight(height);
}

void CalendarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitCells();
}

// The event is only observed and goes on to the base class, so the scroll area still handles its
// own resize.
bool CalendarView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gridScroll && event->type() == QEvent::Resize)
        fitCells();
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin::board
