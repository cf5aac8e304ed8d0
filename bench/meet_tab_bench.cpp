// The Meet tab in one run: a room schedule of 10,000 meetings, held earliest first as fetched,
// filtered, sorted and shown, beside the sort of a fetched schedule as it arrives; the frame
// time of scrolling it, beside a plain list view of as many rows scrolled the same way; and
// the time from choosing the Meet tab to its first paint, and to its lists painted, against
// the loopback stand-in. The bounds are on the ratios to the references measured in the same
// run. Run under a display (Xvfb is fine) or offscreen.
#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "meetings/models/meeting.h"
#include "meetings/screens/meetings_home.h"
#include "meetings/screens/room_schedule_dialog.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/meeting_card_list.h"
#include "meetings/widgets/meeting_list_model.h"
#include "meetings/widgets/meeting_schedule_section.h"
#include "meetings/widgets/room_card_list.h"
#include "meetings/widgets/rooms_section.h"
#include "platform/boxes/box.h"
#include "platform/state/provider_container.h"
#include "tests/backend/demo_data.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QListView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStringListModel>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pelorin;

namespace {

// Filtering, sorting and handing the shown schedule to the list, over one sort of the fetched
// schedule, each timed after the event loop has run: showing what the filter keeps costs no
// more than the sort the reply already pays.
constexpr double showRatioBound = 1.0;
// The median of the runs' worst scrolling frames, over the same for a plain list view.
constexpr double scrollRatioBound = 6.0;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

QList<meetings::Meeting> series(int count, const QDateTime &now)
{
    QList<meetings::Meeting> list;
    list.reserve(count);
    QRandomGenerator random(17);
    for (int i = 0; i < count; ++i) {
        meetings::Meeting meeting;
        meeting.id = QStringLiteral("m%1").arg(i);
        meeting.meetingId = QString::number(100000000000LL + i);
        meeting.title = QStringLiteral("Weekly review %1").arg(i);
        meeting.meetingType = QStringLiteral("recurring");
        // Half before now, half after, in no order.
        meeting.startTime =
            now.addSecs(qint64(random.bounded(2 * 365 * 24)) * 3600 - 365LL * 24 * 3600).toUTC();
        meeting.room = QStringLiteral("r1");
        list.append(meeting);
    }
    return list;
}

class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void spin(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QDateTime now = QDateTime::currentDateTime();
    // The schedule is held as the room's fetch leaves it, earliest first; that sort is paid once
    // as the reply arrives and is the reference. The held schedule is then filtered, sorted and
    // handed to a shown list, as the dialog's list does. The two alternate, each after the event
    // loop has run and the list has painted, so both meet the machine in the same state.
    const QList<meetings::Meeting> meetings = [&now] {
        QList<meetings::Meeting> held = series(10000, now);
        meetings::Meeting::sortByStart(held);
        return held;
    }();
    meetings::MeetingCardList list(meetings::MeetingListModel::Style::Room, false);
    list.resize(600, 560);
    list.show();
    spin(50);
    constexpr int showRuns = 15;
    std::vector<double> arrivalTimes;
    std::vector<double> filterTimes;
    std::vector<double> totalTimes;
    for (int run = 0; run < showRuns; ++run) {
        QList<meetings::Meeting> fetched = series(10000, now);
        spin(20);
        QElapsedTimer arrival;
        arrival.start();
        meetings::Meeting::sortByStart(fetched);
        arrivalTimes.push_back(arrival.nsecsElapsed() / 1e6);
        spin(20);

        const bool showPast = run % 2 == 0;
        QElapsedTimer timer;
        timer.start();
        QList<meetings::Meeting> shown =
            meetings::RoomScheduleDialog::visibleMeetings(meetings, showPast, now);
        filterTimes.push_back(timer.nsecsElapsed() / 1e6);
        list.meetings()->setRecords(std::move(shown));
        totalTimes.push_back(timer.nsecsElapsed() / 1e6);
    }
    // The same lists applied to a model no view shows: what the view's own work adds.
    meetings::MeetingListModel bare(meetings::MeetingListModel::Style::Room);
    std::vector<double> bareTimes;
    for (int run = 0; run < showRuns; ++run) {
        QList<meetings::Meeting> shown =
            meetings::RoomScheduleDialog::visibleMeetings(meetings, run % 2 == 0, now);
        QElapsedTimer timer;
        timer.start();
        bare.setRecords(std::move(shown));
        bareTimes.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double showRatio = median(totalTimes) / median(arrivalTimes);
    const bool showHeld = showRatio <= showRatioBound;
    std::printf("room schedule of 10000: filter and sort %.2f ms, with the list model %.2f ms "
                "(median of %d, each after a sort of a fetched schedule); the model alone %.2f "
                "ms; sorting a fetched schedule as it arrives %.2f ms (reference); ratio %.2f "
                "(bound %.1f: %s)\n",
                median(filterTimes),
                median(totalTimes),
                showRuns,
                median(bareTimes),
                median(arrivalTimes),
                showRatio,
                showRatioBound,
                showHeld ? "held" : "MISSED");

    // Scrolling: each step moves by a card and repaints at once. Several runs from the top, the
    // list handed over anew each time, each followed by a run of the reference: a plain list
    // view of as many rows of the titles, scrolled the same way. The bound is on the median of
    // the runs' worst frames, so that one frame the rest of a busy machine took does not decide
    // it, over the reference's.
    QStringList titles;
    titles.reserve(meetings.size());
    for (const meetings::Meeting &meeting : meetings)
        titles.append(meeting.title);
    QStringListModel plainModel(titles);
    QListView plain;
    plain.setModel(&plainModel);
    plain.setUniformItemSizes(true);
    plain.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    plain.resize(600, 560);
    plain.show();
    constexpr int scrollRuns = 7;
    std::vector<double> frames;
    std::vector<double> worstFrames;
    std::vector<double> plainFrames;
    std::vector<double> plainWorstFrames;
    const auto scrollRun = [](QAbstractItemView &view,
                              std::vector<double> &allFrames,
                              std::vector<double> &worstOfRuns) {
        QScrollBar *bar = view.verticalScrollBar();
        bar->setValue(0);
        spin(50);
        double worst = 0;
        for (int step = 0; step < 200; ++step) {
            QElapsedTimer timer;
            timer.start();
            bar->setValue(bar->value() + 120);
            view.viewport()->repaint();
            const double ms = timer.nsecsElapsed() / 1e6;
            allFrames.push_back(ms);
            worst = std::max(worst, ms);
        }
        worstOfRuns.push_back(worst);
    };
    for (int run = 0; run < scrollRuns; ++run) {
        list.meetings()->setRecords(
            meetings::RoomScheduleDialog::visibleMeetings(meetings, true, now));
        scrollRun(list, frames, worstFrames);
        scrollRun(plain, plainFrames, plainWorstFrames);
    }
    const double medianWorst = median(worstFrames);
    list.hide();
    plain.hide();
    const double plainWorst = median(plainWorstFrames);
    const double scrollRatio = medianWorst / plainWorst;
    const bool scrollHeld = scrollRatio <= scrollRatioBound;
    std::printf("scrolling it: frame %.2f ms median; worst frame of a run of 200 %.2f ms at the "
                "median of %d runs (%.2f to %.2f); a plain list view (reference): frame %.2f "
                "ms median, worst %.2f ms; ratio of the worst frames %.2f (bound %.1f: %s)\n",
                median(frames),
                medianWorst,
                scrollRuns,
                *std::min_element(worstFrames.begin(), worstFrames.end()),
                *std::max_element(worstFrames.begin(), worstFrames.end()),
                median(plainFrames),
                plainWorst,
                scrollRatio,
                scrollRatioBound,
                scrollHeld ? "held" : "MISSED");

    // The Meet tab against the stand-in.
    testing::TestEnvironment env;
    testing::DemoData demo(&env.backend);
    env.storeToken(demo.issueToken());
    env.settings().put(global::SettingsKeys::currentWorkspaceId, testing::DemoData::demoCorvaleId);
    global::AppFrame frame;
    frame.resize(1280, 720);
    frame.show();
    spin(100);
    PaintWatch watch;
    QElapsedTimer timer;
    timer.start();
    auto *home = new meetings::MeetingsHome(*env.container);
    home->installEventFilter(&watch);
    frame.setContent(home);
    while (!watch.painted && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double firstPaint = timer.nsecsElapsed() / 1e6;
    auto *upcoming = home->scheduleSection();
    auto *rooms = home->roomsSection();
    while ((upcoming->cards()->model()->rowCount() == 0 || rooms->cards()->model()->rowCount() == 0)
           && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    frame.repaint();
    const double listed = timer.nsecsElapsed() / 1e6;
    std::printf("Meet tab: first paint %.1f ms, upcoming meetings and rooms painted %.1f ms\n",
                firstPaint,
                listed);
    return showHeld && scrollHeld ? 0 : 1;
}
