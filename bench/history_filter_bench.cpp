// The meeting history's filter per keystroke over 10,000 loaded entries: a search typed into the
// history's field and erased again, with the recording filter and the day set and cleared, each
// step timed from the change to the cards the list holds. The entries are loaded from the
// loopback stand-in twenty at a time, as the program loads them. The reference, in the same
// run: a plain scan of the entries' titles and room names for the same texts; the bound is on
// the ratio of the medians. Run under a display (Xvfb is fine) or offscreen.
#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "meetings/screens/meeting_history.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/history_card_list.h"
#include "meetings/widgets/meeting_history_list_model.h"
#include "platform/boxes/box.h"
#include "platform/state/provider_container.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pelorin;

namespace {

constexpr int total = 10000;
// A filter step may cost at most this many plain scans of the entries.
constexpr double ratioBound = 3.0;

QJsonArray entries()
{
    const QStringList titles{"Sprint planning",
                             "Customer call",
                             "Retrospective",
                             "Hiring sync",
                             "Design review",
                             "Weekly sync",
                             "Board meeting",
                             "Release check"};
    const QStringList rooms{"Atlas", "Harbor", "Summit", "Lantern", "Orchard", "Meridian"};
    const QDateTime first(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
    QJsonArray list;
    for (int i = 0; i < total; ++i) {
        list.append(QJsonObject{
            {"id", QStringLiteral("h%1").arg(i)},
            {"title", titles.at(i % titles.size()) + QStringLiteral(" %1").arg(i)},
            {"room_details", QJsonObject{{"id", "r"}, {"name", rooms.at((i / 3) % rooms.size())}}},
            {"start_time", first.addSecs(qint64(i) * 3 * 3600).toString(Qt::ISODate)},
            {"has_recording", i % 3 == 0},
            {"participants_count", 2 + i % 9}});
    }
    return list;
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    if (values.empty())
        return 0;
    return values.at(std::min(values.size() - 1, size_t(share * double(values.size()))));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    testing::TestEnvironment env;
    const QJsonArray all = entries();
    env.backend.on(
        "GET", "/meet/meetings/my-meetings/", [&all](const testing::RecordedRequest &request) {
            const int offset = request.queryValue("offset").toInt();
            const int limit = request.queryValue("limit").toInt();
            QJsonArray page;
            for (int i = offset; i < all.size() && i < offset + limit; ++i)
                page.append(all.at(i));
            return testing::Reply::json(200, QJsonObject{{"count", all.size()}, {"results", page}});
        });
    env.storeToken("tok");
    env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
    global::AppFrame frame;
    frame.resize(1280, 720);
    auto *history = new meetings::MeetingHistory(*env.container);
    frame.setContent(history);
    frame.show();

    auto &notifier = env.container->notifier(meetings::meetingHistoryProvider);
    QElapsedTimer loading;
    loading.start();
    while (loading.elapsed() < 120000) {
        const auto &state = env.container->read(meetings::meetingHistoryProvider);
        if (!state.isLoading && !state.hasMore)
            break;
        if (!state.isLoading) {
            QCoro::Task<> page = notifier.fetchPage();
            Q_UNUSED(page);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const int loaded = int(env.container->read(meetings::meetingHistoryProvider).meetings.size());
    std::printf("loaded %d entries in %.1f s\n", loaded, loading.elapsed() / 1000.0);

    std::vector<double> times;
    QElapsedTimer timer;
    const auto timed = [&](const auto &step) {
        timer.start();
        step();
        times.push_back(timer.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    };
    const QStringList searches{"sprint planning 4", "harbor", "2025-03-1", "7", "nothing here"};
    for (const QString &text : searches) {
        for (int length = 1; length <= text.size(); ++length)
            timed([&] { history->searchField()->setText(text.left(length)); });
        for (int length = int(text.size()) - 1; length >= 0; --length)
            timed([&] { history->searchField()->setText(text.left(length)); });
    }
    using Recording = meetings::MeetingHistoryFilter::Recording;
    for (int round = 0; round < 20; ++round) {
        timed([&] { history->pressRecording(Recording::Has); });
        timed([&] { history->setDay(QDate(2025, 6, 1 + round)); });
        timed([&] { history->pressRecording(Recording::No); });
        timed([&] { history->setDay(std::nullopt); });
        timed([&] { history->pressRecording(Recording::No); });
    }
    std::printf("filter per keystroke over %d entries: median %.2f ms, 95th %.2f ms, worst %.2f "
                "ms of %zu; cards shown now %d\n",
                loaded,
                percentile(times, 0.5),
                percentile(times, 0.95),
                *std::max_element(times.begin(), times.end()),
                times.size(),
                history->cards()->entries()->rowCount());

    // The reference: each search text's steps as a plain scan of the titles and room names,
    // keeping the entries that hold it.
    struct Plain
    {
        QString title;
        QString room;
    };
    std::vector<Plain> plain;
    plain.reserve(size_t(all.size()));
    for (const QJsonValue &entry : all) {
        const QJsonObject object = entry.toObject();
        plain.push_back({object.value("title").toString(),
                         object.value("room_details").toObject().value("name").toString()});
    }
    std::vector<double> scanTimes;
    std::size_t kept = 0;
    for (const QString &text : searches) {
        for (int length = 1; length <= text.size(); ++length) {
            const QString query = text.left(length);
            timer.start();
            std::vector<const Plain *> matches;
            for (const Plain &entry : plain) {
                if (entry.title.contains(query, Qt::CaseInsensitive)
                    || entry.room.contains(query, Qt::CaseInsensitive))
                    matches.push_back(&entry);
            }
            scanTimes.push_back(timer.nsecsElapsed() / 1e6);
            kept += matches.size();
        }
    }
    const double scan = percentile(scanTimes, 0.5);
    const double ratio = percentile(times, 0.5) / scan;
    const bool held = ratio <= ratioBound;
    std::printf("reference, a plain scan of the %d titles and rooms: median %.2f ms (%zu kept)\n"
                "ratio filter step / plain scan: %.2f (bound %.1f: %s)\n",
                loaded,
                scan,
                kept,
                ratio,
                ratioBound,
                held ? "held" : "MISSED");
    return held ? 0 : 1;
}
