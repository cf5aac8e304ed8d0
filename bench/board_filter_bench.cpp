// Times the recomputation of the filtered task list per keystroke of a search text typed into
// the board's search holder, over 10,000 tasks with every facet and a due-date preset set.
// Prints the median and the 95th percentile beside a plain scan of the same search texts in the
// same run; the bound is on their ratio, so that it means the same on a busy machine.

#include "board/services/board_providers.h"
#include "board/services/task_filter.h"
#include "board/services/task_filter_providers.h"
#include "platform/date_format/fixed_clock.h"
#include "platform/state/provider_container.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace pelorin;

namespace {

// A keystroke may cost at most this many plain scans of every task's search text.
constexpr double ratioBound = 1.0;

// Builds the id and name pair that makeTasks nests as the detail object of a project, sprint,
// label or status.
QJsonObject named(const QString &id, const QString &name)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

// Derives every field from the task's index and the given day, with no random source, so two runs
// with the same day filter identical data.
QList<board::Task> makeTasks(const QDate &today)
{
    const QStringList words{"draft", "review", "update", "fix", "design", "test", "plan", "ship"};
    const QStringList things{"pricing page",
                             "login flow",
                             "release notes",
                             "checkout",
                             "search",
                             "mobile menu",
                             "api limits",
                             "press kit",
                             "analytics",
                             "invoices"};
    const QStringList priorities{"Critical", "High", "Medium", "Low"};
    QList<board::Task> tasks;
    tasks.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        // Project, sprint, label and status share the remainder of 50, so their ids agree within a
        // task. Task 142 has 42 in all four, which main's sprint, label and status selections
        // include but its project selection, 0 to 39, does not.
        const QString project = QString::number(i % 50);
        const QString sprint = QString::number(i % 50);
        const QString label = QString::number(i % 50);
        const QString status = QString::number(i % 50);
        // The two ids differ for every task, since they lie 7 apart modulo 20. Task 15 gets 15 and
        // 2.
        QJsonArray assignees{i % 20, (i + 7) % 20};
        QJsonArray people;
        for (const QJsonValue &id : assignees) {
            people.append(QJsonObject{
                {QStringLiteral("id"), id},
                {QStringLiteral("full_name"), QStringLiteral("Person %1").arg(id.toInt())}});
        }
        // The word changes with each task and the thing with every eighth, so the pairs repeat
        // after 80 tasks and the trailing index keeps titles unique. Task 85 becomes "test pricing
        // page 85".
        const QString title = words.at(i % words.size()) + QLatin1Char(' ')
                              + things.at((i / 8) % things.size()) + QLatin1Char(' ')
                              + QString::number(i);
        // The description is itself JSON held in a string. The title goes into it unescaped, which
        // works because the word lists contain no quotes or backslashes.
        const QJsonObject json{
            {QStringLiteral("id"), i},
            {QStringLiteral("title"), title},
            {QStringLiteral("description"),
             QStringLiteral(R"([{"insert":"Steps to %1 before the launch\n"}])").arg(title)},
            {QStringLiteral("assignees"), assignees},
            {QStringLiteral("assignees_detail"), people},
            {QStringLiteral("project"), project},
            {QStringLiteral("project_detail"), named(project, "Project " + project)},
            {QStringLiteral("sprint"), sprint},
            {QStringLiteral("sprint_detail"), named(sprint, "Sprint " + sprint)},
            {QStringLiteral("label"), label},
            {QStringLiteral("label_detail"), named(label, "Label " + label)},
            {QStringLiteral("status"), status},
            {QStringLiteral("status_detail"), named(status, "Status " + status)},
            {QStringLiteral("priority"), priorities.at(i % 4)},
            {QStringLiteral("due_date"), today.addDays(i % 61 - 30).toString(Qt::ISODate)},
            {QStringLiteral("position"), i},
        };
        tasks.append(board::Task::fromJson(json));
    }
    return tasks;
}

// Gives the ids "0" to count - 1 as strings, the form in which makeTasks writes its project,
// sprint, label and status ids.
QStringList ids(int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result.append(QString::number(i));
    return result;
}

} // namespace

// Sets up the filtered list, times keystrokes, plain scans and facet passes in that order, then
// turns the keystroke to scan ratio into the exit code.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A fixed moment keeps the due dates and the month preset in step on any day the benchmark
    // runs. The tasks fall due from 20 April to 19 June, and 31 of the 61 day offsets land in May.
    const QDateTime now(QDate(2026, 5, 20), QTime(10, 0));
    platform::FixedClock clock(now);
    platform::Clock::setCurrent(&clock);

    platform::ProviderContainer container;
    // The records are made once, as the task holder makes them once per loaded list.
    container.overrideValue(board::getAllTasksProvider, makeTasks(now.date()));
    // Each selection leaves out some of the generated values, so no facet covers its whole range:
    // 40 of 50 projects, 48 of 50 statuses, 18 of 20 assignees, three of four priorities.
    container.set(board::selectedProjectIdsProvider, ids(40));
    container.set(board::selectedSprintIdsProvider, ids(45));
    container.set(board::selectedLabelIdsProvider, ids(45));
    container.set(board::selectedStatusIdsProvider, ids(48));
    container.set(board::selectedAssigneeIdsProvider, ids(18));
    container.set(board::selectedPriorityIdsProvider, QStringList{"Critical", "High", "Medium"});
    container.set(board::selectedDueDateFilterProvider, std::optional<QString>("This Month"));
    // Keeps the filtered list alive, as a view does.
    QObject watcher;
    int shown = 0;
    auto subscription =
        container.watch(board::filteredTasksProvider,
                        &watcher,
                        [&shown](const QList<board::Task> &tasks) { shown = int(tasks.size()); });

    // The last text occurs in no generated field, so the typing also covers a search that finds
    // nothing.
    const QStringList texts{"release notes", "person 7", "sprint 12", "checkout 4", "zzz"};
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        for (const QString &text : texts) {
            // Each prefix counts as one keystroke. The five texts have 13, 8, 9, 10 and 3
            // characters, which makes 43 samples a round and 215 in all.
            for (qsizetype length = 1; length <= text.size(); ++length) {
                QElapsedTimer timer;
                timer.start();
                container.set(board::searchQueryProvider, text.left(length));
                // Reading inside the timed span makes the sample include the recomputation even if
                // setting the query only marks the list as stale.
                shown = int(container.read(board::filteredTasksProvider).size());
                times.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
            // Clearing the query outside the timed span makes each text start from an empty
            // search, not from the end of the previous one.
            container.set(board::searchQueryProvider, QString());
        }
    }
    // The reference: a plain linear scan of the same lower-cased texts for the same keystrokes,
    // over every task, measured in this run.
    const QList<board::Task> tasks = container.read(board::getAllTasksProvider).value();
    std::vector<double> scanTimes;
    qint64 matches = 0;
    for (int round = 0; round < 5; ++round) {
        for (const QString &text : texts) {
            for (qsizetype length = 1; length <= text.size(); ++length) {
                // Lower-casing happens before the timer starts, so the reference measures only the
                // substring search.
                const QString query = text.left(length).toLower();
                QElapsedTimer timer;
                timer.start();
                int found = 0;
                for (const board::Task &task : tasks)
                    found += task.searchText().contains(query) ? 1 : 0;
                scanTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
                // The total is printed later, so the compiler cannot drop the scan as unused work.
                // It sums all five rounds.
                matches += found;
            }
        }
    }
    // A facet change: the due-date preset and the six facets over every task.
    board::TaskFilter::Criteria criteria;
    // The criteria repeat the container's selections but carry no search text, so this part times
    // the facets alone, called directly and not through a provider.
    criteria.projectIds = container.read(board::selectedProjectIdsProvider);
    criteria.assigneeIds = container.read(board::selectedAssigneeIdsProvider);
    criteria.labelIds = container.read(board::selectedLabelIdsProvider);
    criteria.sprintIds = container.read(board::selectedSprintIdsProvider);
    criteria.statusIds = container.read(board::selectedStatusIdsProvider);
    criteria.priorities = container.read(board::selectedPriorityIdsProvider);
    // Must stay the same preset as the one set in the container above, or the two measurements
    // would filter by different dates.
    criteria.dueDatePreset = QStringLiteral("This Month");
    std::vector<double> facetTimes;
    for (int round = 0; round < 20; ++round) {
        QElapsedTimer timer;
        timer.start();
        const QList<board::Task> kept = board::TaskFilter::applyFacets(tasks, criteria, now);
        facetTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Replaces the count left by the keystrokes, so the printed facet result is the number of
        // tasks kept without a search text.
        shown = int(kept.size());
    }
    // Takes its samples by value, so sorting leaves the caller's vector alone. It needs at least
    // one sample, and for an even count it picks the upper middle one: index 10 of 20.
    const auto medianOf = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };
    std::sort(times.begin(), times.end());
    const double median = times.at(times.size() / 2);
    // With 215 samples the product is 204.25, which truncates to index 204. The minimum keeps the
    // index inside the vector for any sample count above zero.
    const double p95 = times.at(std::min(times.size() - 1, size_t(double(times.size()) * 0.95)));
    const double scan = medianOf(scanTimes);
    QTextStream out(stdout);
    out << "tasks: 10000, keystrokes: " << times.size() << ", facet result: " << shown
        << ", scan matches: " << matches << "\n";
    out << "keystroke, median ms: " << QString::number(median, 'f', 3)
        << ", p95 ms: " << QString::number(p95, 'f', 3) << "\n";
    out << "reference, a plain scan of all 10000 search texts, median ms: "
        << QString::number(scan, 'f', 3) << "\n";
    // Only the medians enter the bound. The 95th percentile and the facet time are printed for
    // information and cannot fail the run.
    const double ratio = median / scan;
    const bool held = ratio <= ratioBound;
    out << "ratio keystroke / plain scan: " << QString::number(ratio, 'f', 2) << " (bound "
        << QString::number(ratioBound, 'f', 1) << ": " << (held ? "held" : "MISSED") << ")\n";
    out << "facet change (preset and six facets), median ms: "
        << QString::number(medianOf(facetTimes), 'f', 3) << "\n";
    // The clock lives on this stack frame, so the global pointer to it is cleared before main
    // returns.
    platform::Clock::setCurrent(nullptr);
    // A missed bound gives a non-zero exit code, so a script can detect it without parsing the
    // output.
    return held ? 0 : 1;
}
