// Times the chat home over 3,000 channels (team, direct, meeting, starred and archived ones)
// served by the loopback stand-in: from making the home to the first painted list, opening
// every section, and one pushed message (the event applied to its row and the list repainted),
// counting the rows reported changed. Run offscreen: QT_QPA_PLATFORM=offscreen.

#include "convo/models/chat_event.h"
#include "convo/screens/chats_home.h"
#include "convo/services/chat_providers.h"
#include "convo/widgets/chat_list_categories.h"
#include "convo/widgets/chat_list_model.h"
#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/theme.h"
#include "platform/boxes/box.h"
#include "platform/state/provider_container.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QListView>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pelorin;
using Section = convo::ChatListCategories::Section;

namespace {

// The push rounds in main() read DM rows up to 8 * 37 = 296, so a smaller count must still leave
// more direct channels than that.
constexpr int channelCount = 3000;

// Keeps the event loop turning for at least ms milliseconds instead of sleeping, so posted events,
// timers and socket traffic are still handled meanwhile.
void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Takes its own copy, so sorting leaves the caller's order alone. Needs at least one value; nine
// give index 4, and an even count gives the upper of the two middle ones.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QJsonArray channels()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray list;
    for (int i = 0; i < channelCount; ++i) {
        // The test for 3 comes first: 51 divides by both 3 and 17 and becomes a group, 34 a
        // meeting, 35 a direct channel.
        const QString type = i % 3 == 0 ? "group" : (i % 17 == 0 ? "meeting" : "direct");
        // Stars and archiving overlap at every 200th channel. Member "1" is the user id that
        // main() stores, and i + 2 never equals it. Each channel's last message is ten minutes
        // older than the one before, so c0 is the newest.
        list.append(QJsonObject{
            {"id", QString("c%1").arg(i)},
            {"name", QString("Channel number %1 with a longer name").arg(i)},
            {"channel_type", type},
            {"is_starred", i % 50 == 0},
            {"is_archived", i % 40 == 0},
            {"unread_count", i % 7},
            {"members", QJsonArray{"1", QString::number(i + 2)}},
            {"latest_message",
             QJsonObject{
                 {"content", QString("The last words said in channel %1, long enough").arg(i)},
                 {"created_at", now.addSecs(-i * 600).toString(Qt::ISODate)}}}});
    }
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    global::Theme::apply(&app);
    // Locals are destroyed in reverse order, so the frame goes before env, whose container the
    // home is built on, and app goes last.
    testing::TestEnvironment env;
    env.storeToken("tok");
    env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("w1"));
    env.settings().put(global::SettingsKeys::userId, QStringLiteral("1"));
    // The channel list is built once here, before any clock starts, so making it is not part of
    // the timings.
    env.backend.on("GET", "/chat/channels/", testing::Reply::json(200, channels()));
    global::AppFrame frame;
    frame.resize(1280, 720);
    frame.show();
    // Lets the events from showing the empty frame run before the clock starts.
    spin(100);

    QElapsedTimer timer;
    timer.start();
    auto *home = new convo::ChatsHome(*env.container);
    frame.setContent(home);
    // The reply can only arrive while events are processed. The 20 s cap keeps a home that never
    // gets to state 2 from hanging the run.
    while (home->stateIndex() != 2 && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double listed = timer.nsecsElapsed() / 1e6;
    // repaint() paints before it returns, where update() would only schedule it. The clock is not
    // restarted, so the painted figure includes the listed one.
    frame.repaint();
    const double painted = timer.nsecsElapsed() / 1e6;

    convo::ChatListCategories *list = home->categories();
    timer.restart();
    for (Section section : {Section::Teams, Section::DMs, Section::Meetings, Section::Archived})
        list->setExpanded(section, true);
    frame.repaint();
    const double expanded = timer.nsecsElapsed() / 1e6;
    std::printf("chat home over %d channels (load from the stand-in included): listed %.1f ms, "
                "first paint %.1f ms; every section opened and painted %.1f ms\n",
                channelCount,
                listed,
                painted,
                expanded);

    // Pushed messages: the event reaches one row, and the list repaints.
    convo::ChatListModel *dms = list->modelOf(Section::DMs);
    std::vector<double> updates;
    int changedRows = 0;
    for (int round = 0; round < 9; ++round) {
        // Rows 0, 37, 74 up to 296 spread the messages over the list. The id is looked up anew
        // each round, so it fits whatever order the model has by then.
        const QString channel = dms->recordAt(round * 37).id();
        // Made before the event is added, and anew each round, so it holds only the signals this
        // message causes.
        QSignalSpy changed(dms, &QAbstractItemModel::dataChanged);
        const QJsonObject message{
            {"id", QString("m%1").arg(round)},
            {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
            {"sender", QJsonObject{{"id", 2}, {"full_name", "Ana"}}},
            {"message_type", "text"},
            {"content", QString("news %1").arg(round)},
            {"channel", channel}};
        QElapsedTimer update;
        // Starts once the JSON is ready; parsing it into a Message is still timed.
        update.start();
        env.container->notifier(convo::chatEventsProvider)
            .addEvent(std::make_shared<convo::NewMessageEvent>(convo::Message::fromJson(message)));
        frame.repaint();
        updates.push_back(update.nsecsElapsed() / 1e6);
        // Keeps the highest count of the nine rounds, so a single round that touches more shows
        // up.
        changedRows = std::max(changedRows, int(changed.size()));
    }
    std::printf("one pushed message: applied and repainted %.2f ms median of 9, worst %.2f ms; "
                "rows reported changed per message: %d\n",
                median(updates),
                *std::max_element(updates.begin(), updates.end()),
                changedRows);
    frame.setContent(nullptr);
    return 0;
}
