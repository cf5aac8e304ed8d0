#pragma once

#include "board/models/calendar_period.h"
#include "board/widgets/task_grouping.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QListView;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QPushButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class TaskListModel;
class TaskRowsProxy;

/// The board home's view "calendar": the filtered tasks on the days of their due dates, by
/// day, week, month or quarter, with the previous and next period and "Today". Each cell and
/// the day list is a list view over the cell's rows of one task model.
class CalendarView : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarView(platform::ProviderContainer &container, QWidget *parent = nullptr);

    QDateTime focus() const { return m_focus; }
    CalendarViewMode mode() const { return m_mode; }
    void setMode(CalendarViewMode mode);
    void previousPeriod();
    void nextPeriod();
    void goToToday();
    QString headerText() const;
    /// The dates of the shown cells (invalid for empty cells).
    QList<QDate> shownCells() const { return m_cells; }
    /// The titles listed on a date, in list order.
    QStringList titlesOn(QDate date) const;
    QComboBox *modeBox() const { return m_modeBox; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void fitCells();
    QList<int> rowsOn(QDate date);
    QListView *makeList(QDate date, bool dayList, QWidget *parent);

    platform::ProviderContainer &m_container;
    TaskListModel *m_tasks = nullptr;
    QDateTime m_focus;
    CalendarViewMode m_mode = CalendarViewMode::Month;
    QList<QDate> m_cells;
    // One grouping by due day serves every cell.
    std::optional<TaskGrouping<qint64>> m_rowsByDay;
    QLabel *m_header = nullptr;
    QComboBox *m_modeBox = nullptr;
    QWidget *m_weekdays = nullptr;
    QWidget *m_weekdayDivider = nullptr;
    QStackedLayout *m_body = nullptr;
    QScrollArea *m_gridScroll = nullptr;
    QWidget *m_grid = nullptr;
    QGridLayout *m_gridLayout = nullptr;
    QList<QWidget *> m_cellWidgets;
    QWidget *m_dayPage = nullptr;
    QLabel *m_dayLabel = nullptr;
    QListView *m_dayList = nullptr;
    QHash<qint64, TaskRowsProxy *> m_proxies;
};

} // namespace pelorin::board
