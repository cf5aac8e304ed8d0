// Times rebuilding the item models of the four board views over 10,000 tasks in 20 statuses:
// after a filter change (every other task drops out, then comes back) and after a sort (the
// table and timeline change their sort key; the kanban and calendar get the list in reverse
// order). Prints the median and the worst of the runs in milliseconds beside a fresh sort of the
// same lists in the same run (for the table's and the timeline's filter change, what the views
// paid for each new list before they ordered a filtered one from the last sort's ranks), and
// the ratio to it; exits non-zero when a ratio is over its bound.

#include "board/models/calendar_period.h"
#include "board/models/kanban_moves.h"
#include "board/models/task_order_memo.h"
#include "board/models/task_sort.h"
#include "board/widgets/task_grouping.h"
#include "board/widgets/task_list_model.h"
#include "board/widgets/task_rows_proxy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace pelorin;
using board::Task;

namespace {

constexpr int taskCount = 10000;
constexpr int statusCount = 20;
constexpr int runs = 15;

// Each a bound on the ratio to a fresh sort of the same lists, set with room for a busy machine.
namespace Bounds {
// The table's and the timeline's new list, ordered from the ranks of the last sort.
constexpr double tableFilter = 3.0;
constexpr double timelineFilter = 6.0;
// A new sort key: one sort of the list and the proxy's rows.
constexpr double sortChange = 4.0;
// The kanban's columns and the calendar's cells, each fed from one grouping.
constexpr double kanban = 8.0;
constexpr double calendar = 10.0;
} // namespace Bounds

QList<Task> makeTasks(const QDate &today)
{
    QList<Task> tasks;
    tasks.reserve(taskCount);
    for (int i = 0; i < taskCount; ++i) {
        const QString status = QStringLiteral("s%1").arg(i % statusCount);
        const QJsonObject json{
            {"id", i},
            {"title", QStringLiteral("Task %1 %2").arg((i * 7919) % taskCount).arg(i)},
            {"status", status},
            {"status_detail",
             QJsonObject{{"id", status}, {"name", "Status " + status}, {"color", "#ff2196f3"}}},
            {"project", QString::number(i % 40)},
            {"project_detail", QJsonObject{{"name", QStringLiteral("Project %1").arg(i % 40)}}},
            {"label_detail", QJsonObject{{"name", "bug"}, {"color", "#e53935"}}},
            {"assignees", QJsonArray{QString::number(i % 13), QString::number(i % 7)}},
            {"due_date", today.addDays(i % 90 - 45).toString(Qt::ISODate) + "T10:00:00"},
            {"position", i / statusCount},
        };
        tasks.append(Task::fromJson(json));
    }
    return tasks;
}

struct Figures
{
    double median = 0;
    double worst = 0;
};

Figures time(const std::function<void()> &step)
{
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    return {samples.at(samples.size() / 2), samples.back()};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QDate today = QDate::currentDate();
    const QList<Task> all = makeTasks(today);
    QList<Task> half;
    for (int i = 0; i < all.size(); i += 2)
        half.append(all.at(i));
    QList<Task> reversed(all.crbegin(), all.crend());

    // Times replacing the list, alternately with first and second.
    auto alternate =
        [](board::TaskListModel &tasks, const QList<Task> &first, const QList<Task> &second) {
            bool isFirst = true;
            return time([&] {
                tasks.setTasks(isFirst ? first : second);
                isFirst = !isFirst;
            });
        };
    // Each figure beside a fresh sort of the same lists in the same run; the bound is on the
    // ratio of the medians.
    bool missed = false;
    auto report = [&](const QString &view,
                      const QString &what,
                      Figures figures,
                      Figures reference,
                      double bound) {
        const double ratio = figures.median / reference.median;
        const bool held = ratio <= bound;
        missed = missed || !held;
        out << view.leftJustified(10) << what.leftJustified(16)
            << QStringLiteral("median %1 ms, worst %2 ms  (a fresh sort: median %3 ms; ratio "
                              "%4, bound %5: %6)")
                   .arg(figures.median, 0, 'f', 2)
                   .arg(figures.worst, 0, 'f', 2)
                   .arg(reference.median, 0, 'f', 2)
                   .arg(ratio, 0, 'f', 2)
                   .arg(bound, 0, 'f', 1)
                   .arg(held ? QStringLiteral("held") : QStringLiteral("MISSED"))
            << '\n';
    };
    // A fresh sort by title of first and second in turn: the reference of the views that have
    // no sort of their own.
    auto freshSort = [](const QList<Task> &first, const QList<Task> &second) {
        bool isFirst = true;
        return time([&] {
            board::TaskSort::sortedRows(
                isFirst ? first : second, board::TaskSort::Field::Title, true);
            isFirst = !isFirst;
        });
    };

    // Table and timeline: one sorted proxy over the list.
    for (const QString &view : {QStringLiteral("table"), QStringLiteral("timeline")}) {
        board::TaskListModel tasks;
        board::TaskRowsProxy rows;
        board::TaskOrderMemo order;
        board::TaskSort::Field field =
            view == u"table" ? board::TaskSort::Field::Title : board::TaskSort::Field::DueDate;
        rows.setTasks(&tasks, [&field, &order](const QList<Task> &list) {
            return order.sortedRows(list, field, true);
        });
        const Figures filtered = alternate(tasks, half, all);
        bool isHalf = true;
        const Figures sorted = time([&] {
            board::TaskSort::sortedRows(isHalf ? half : all, field, true);
            isHalf = !isHalf;
        });
        report(view,
               "filter change",
               filtered,
               sorted,
               view == u"table" ? Bounds::tableFilter : Bounds::timelineFilter);
        tasks.setTasks(all);
        bool flip = false;
        const Figures resorted = time([&] {
            field = flip ? board::TaskSort::Field::Title : board::TaskSort::Field::Assignee;
            flip = !flip;
            rows.reselect();
        });
        bool byTitle = false;
        const Figures sortedAnew = time([&] {
            board::TaskSort::sortedRows(all,
                                        byTitle ? board::TaskSort::Field::Title
                                                : board::TaskSort::Field::Assignee,
                                        true);
            byTitle = !byTitle;
        });
        report(view, "sort change", resorted, sortedAnew, Bounds::sortChange);
    }

    // Kanban: a proxy per status column.
    {
        board::TaskListModel tasks;
        board::TaskGrouping<QString> byStatus(&tasks, &board::KanbanMoves::rowsByStatus);
        std::vector<std::unique_ptr<board::TaskRowsProxy>> columns;
        for (int s = 0; s < statusCount; ++s) {
            auto column = std::make_unique<board::TaskRowsProxy>();
            const QString id = QStringLiteral("s%1").arg(s);
            column->setTasks(&tasks,
                             [id, &byStatus](const QList<Task> &) { return byStatus.rowsOf(id); });
            columns.push_back(std::move(column));
        }
        report("kanban",
               "filter change",
               alternate(tasks, half, all),
               freshSort(half, all),
               Bounds::kanban);
        report("kanban",
               "reordered list",
               alternate(tasks, reversed, all),
               freshSort(reversed, all),
               Bounds::kanban);
    }

    // Calendar: a proxy per cell of a quarter, fed from one grouping by day.
    {
        board::TaskListModel tasks;
        board::TaskGrouping<qint64> byDay(&tasks, &board::CalendarPeriod::rowsByDay);
        std::vector<std::unique_ptr<board::TaskRowsProxy>> cells;
        const QList<QDate> dates = board::CalendarPeriod::cells(QDateTime(today, QTime(12, 0)),
                                                                board::CalendarViewMode::Quarter);
        for (const QDate &date : dates) {
            if (!date.isValid())
                continue;
            auto cell = std::make_unique<board::TaskRowsProxy>();
            cell->setTasks(&tasks, [&byDay, date](const QList<Task> &) {
                return byDay.rowsOf(date.toJulianDay());
            });
            cells.push_back(std::move(cell));
        }
        report("calendar",
               "filter change",
               alternate(tasks, half, all),
               freshSort(half, all),
               Bounds::calendar);
        report("calendar",
               "reordered list",
               alternate(tasks, reversed, all),
               freshSort(reversed, all),
               Bounds::calendar);
    }
    return missed ? 1 : 0;
}
