// Times rebuilding the item models of the four board views over 10,000 tasks in 20 statuses:
// after a filter change (every other task drops out, then comes back) and after a sort (the
// table and timeline change their sort key; the kanban and calendar get the list in reverse
// order). Prints the median and the worst of the runs in milliseconds; for the table and the
// timeline's filter change, beside a fresh sort of the same lists in the same run (what the
// views paid for each new list before they ordered a filtered one from the last sort's ranks)
// and the ratio to it.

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
    auto report = [&](const QString &view,
                      const QString &what,
                      Figures figures,
                      std::optional<Figures> reference = std::nullopt) {
        out << view.leftJustified(10) << what.leftJustified(16)
            << QStringLiteral("median %1 ms, worst %2 ms")
                   .arg(figures.median, 0, 'f', 2)
                   .arg(figures.worst, 0, 'f', 2);
        if (reference) {
            out << QStringLiteral("  (a fresh sort: median %1 ms; ratio %2)")
                       .arg(reference->median, 0, 'f', 2)
                       .arg(figures.median / reference->median, 0, 'f', 2);
        }
        out << '\n';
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
        report(view, "filter change", filtered, sorted);
        tasks.setTasks(all);
        bool flip = false;
        report(view, "sort change", time([&] {
                   field = flip ? board::TaskSort::Field::Title : board::TaskSort::Field::Assignee;
                   flip = !flip;
                   rows.reselect();
               }));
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
        report("kanban", "filter change", alternate(tasks, half, all));
        report("kanban", "reordered list", alternate(tasks, reversed, all));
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
        report("calendar", "filter change", alternate(tasks, half, all));
        report("calendar", "reordered list", alternate(tasks, reversed, all));
    }
    return 0;
}
