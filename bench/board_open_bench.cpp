// The board's first open against the loopback stand-in, and a re-open once its tasks are held:
// a board of 10,000 tasks in 20 statuses and, as the reference in the same run, one of 300
// (about the demo board's size), opened in turn. From the window's show until every card is in its
// column and nothing has run for a while, a 2 ms timer notes each gap between its ticks: the widest
// gap is the slowest frame the user saw. Prints the median over the runs of each open's slowest
// frame and time to the full board, for both sizes; the bound is no frame over 50 ms. Run under a
// display (Xvfb is fine) or offscreen.
#include "board/screens/task_board_app.h"
#include "board/widgets/kanban_column.h"
#include "board/widgets/task_rows_proxy.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pelorin;
using testing::Reply;

namespace {

constexpr int statusCount = 20;
constexpr int runs = 5;
constexpr double frameBoundMs = 50;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

QByteArray statuses()
{
    QJsonArray list;
    for (int i = 0; i < statusCount; ++i) {
        list.append(QJsonObject{{"id", QStringLiteral("s%1").arg(i)},
                                {"name", QStringLiteral("Status %1").arg(i)},
                                {"type", "task"},
                                {"color", "#ff2196f3"},
                                {"position", i}});
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

QByteArray tasks(int count)
{
    const QDate today = QDate::currentDate();
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        const QString status = QStringLiteral("s%1").arg(i % statusCount);
        list.append(QJsonObject{
            {"id", i},
            {"title", QStringLiteral("Task %1 %2").arg((i * 7919) % count).arg(i)},
            {"description", "Check the numbers again before the release notes go out"},
            {"status", status},
            {"status_detail",
             QJsonObject{{"id", status}, {"name", "Status " + status}, {"color", "#ff2196f3"}}},
            {"project", QString::number(i % 40)},
            {"project_detail", QJsonObject{{"name", QStringLiteral("Project %1").arg(i % 40)}}},
            {"label", "1"},
            {"label_detail", QJsonObject{{"name", "bug"}, {"color", "#e53935"}}},
            {"priority", QStringList{"low", "medium", "high"}.at(i % 3)},
            {"assignees", QJsonArray{QString::number(i % 13), QString::number(i % 7)}},
            {"due_date", today.addDays(i % 90 - 45).toString(Qt::ISODate) + "T10:00:00"},
            {"position", i / statusCount},
        });
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

struct Open
{
    double slowestFrameMs = 0;
    double fullBoardMs = 0;
};

// The cards held by the columns of the view; a column's list is built as it comes into view.
int cardsShown(QWidget *app)
{
    int cards = 0;
    for (auto *column : app->findChildren<board::KanbanColumn *>()) {
        if (column->isVisible())
            cards += column->rows()->rowCount();
    }
    return cards;
}

void serve(testing::TestEnvironment &env, const QByteArray &taskBody)
{
    env.storeToken(QStringLiteral("tok"));
    env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
    env.backend.on("GET", "*", Reply::raw(200, "[]", "application/json"));
    env.backend.on("GET", "/board/*/", Reply::raw(200, "[]", "application/json"));
    env.backend.on("GET",
                   "/board/boards/corvale/c1/",
                   Reply::raw(200, R"([{"id":"b1","name":"Launch"}])", "application/json"));
    env.backend.on("GET", "/board/statuses/", Reply::raw(200, statuses(), "application/json"));
    env.backend.on("GET", "/board/tasks/", Reply::raw(200, taskBody, "application/json"));
}

// Shows the board in the container of env until every card is in and half a second has passed.
Open showBoard(testing::TestEnvironment &env, int count)
{
    Open open;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 full = -1;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(2);
    board::TaskBoardApp *app = nullptr;
    QEventLoop loop;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        open.slowestFrameMs = std::max(open.slowestFrameMs, (now - lastTick) / 1e6);
        lastTick = now;
        if (full < 0 && cardsShown(app) == count)
            full = now;
        // Half a second after the full board, whatever was left for later has run too.
        if ((full >= 0 && now - full > 500'000'000) || now > 20'000'000'000)
            loop.quit();
    });

    auto frame = std::make_unique<board::TaskBoardApp>(*env.container);
    app = frame.get();
    app->resize(1280, 720);
    clock.start();
    ticks.start();
    app->show();
    loop.exec();
    open.fullBoardMs = full < 0 ? -1 : full / 1e6;
    return open;
}

// The board's first open.
Open openBoard(const QByteArray &taskBody, int count)
{
    testing::TestEnvironment env;
    serve(env, taskBody);
    return showBoard(env, count);
}

// The board opened, closed and opened again, its tasks already held: the second open.
Open reopenBoard(const QByteArray &taskBody, int count)
{
    testing::TestEnvironment env;
    serve(env, taskBody);
    showBoard(env, count);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return showBoard(env, count);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int bigCount = 10000;
    const int smallCount = 300;
    const QByteArray big = tasks(bigCount);
    const QByteArray small = tasks(smallCount);
    openBoard(small, smallCount); // warm-up: fonts, styles, the first socket

    struct Figures
    {
        std::vector<double> frames;
        std::vector<double> full;
        void add(const Open &open)
        {
            frames.push_back(open.slowestFrameMs);
            full.push_back(open.fullBoardMs);
        }
        double slowest() const { return median(frames); }
        double worst() const { return *std::max_element(frames.begin(), frames.end()); }
    };
    Figures bigFirst, bigAgain, smallFirst, smallAgain;
    for (int i = 0; i < runs; ++i) {
        bigFirst.add(openBoard(big, bigCount));
        smallFirst.add(openBoard(small, smallCount));
        bigAgain.add(reopenBoard(big, bigCount));
        smallAgain.add(reopenBoard(small, smallCount));
    }
    bool held = true;
    const auto report = [&held](const char *what, const Figures &ours, const Figures &reference) {
        std::printf(
            "board %s, median of %d alternating runs (slowest frame; all cards in):\n", what, runs);
        std::printf("  %5d tasks: slowest frame %.1f ms (worst run %.1f); all cards in %.0f ms\n",
                    bigCount,
                    ours.slowest(),
                    ours.worst(),
                    median(ours.full));
        std::printf("  %5d tasks: slowest frame %.1f ms (worst run %.1f); all cards in %.0f ms "
                    "(reference)\n",
                    smallCount,
                    reference.slowest(),
                    reference.worst(),
                    median(reference.full));
        const bool ok = ours.slowest() <= frameBoundMs;
        held = held && ok;
        std::printf("  slowest frame at %d tasks: %.2f x the reference; bound %.0f ms: %s\n",
                    bigCount,
                    reference.slowest() > 0 ? ours.slowest() / reference.slowest() : 0.0,
                    frameBoundMs,
                    ok ? "held" : "MISSED");
    };
    report("first open", bigFirst, smallFirst);
    report("re-open, its tasks held", bigAgain, smallAgain);
    return held ? 0 : 1;
}
