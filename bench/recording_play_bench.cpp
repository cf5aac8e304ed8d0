// The first play of a recording (the player plugin loaded, the clip read from the loopback
// stand-in in byte ranges, its first picture drawn) against a later play of the same clip, with
// the plugin already loaded. Run under a display (Xvfb is fine) or offscreen, from the build's
// bin folder, where the plugin lies in pelorin-plugins/.
#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "meetings/screens/recording_player_screen.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/recording_player_loader.h"
#include "meetings/widgets/recording_player_plugin.h"
#include "platform/boxes/box.h"
#include "tests/backend/demo_data.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <cstdio>

using namespace pelorin;

namespace {

// Milliseconds from the start of one play. A moment that never came stays at -1, which main turns
// into a failing exit status.
struct Play
{
    double loaded = -1;
    double ready = -1;
    double firstFrame = -1;
};

// Opens the player over the origin's window, runs the event loop until the first picture or the
// time limit, then dismisses the dialog, so that a second call starts from a closed player.
Play playOnce(QWidget *origin, testing::TestEnvironment &env, const QString &url)
{
    Play play;
    QElapsedTimer timer;
    timer.start();
    auto closed = meetings::RecordingPlayerScreen::show(
        origin, *env.container, QStringLiteral("bench"), url, QStringLiteral("Bench"), nullptr);
    // Taken as soon as show returns, before any event loop runs here, so it covers only the work
    // done within that call.
    play.loaded = timer.nsecsElapsed() / 1e6;
    // The screen is looked up in the origin's window, as show does not hand it back. The guarded
    // pointer turns null if the screen is deleted while one of the loops below runs.
    QPointer<meetings::RecordingPlayerScreen> screen =
        origin->window()->findChild<meetings::RecordingPlayerScreen *>();
    if (!screen)
        return play;
    QEventLoop loop;
    // The loop is the context of both connections, so they end with it and cannot write to these
    // locals after the function returns.
    QObject::connect(screen, &meetings::RecordingPlayerScreen::readyChanged, &loop, [&] {
        play.ready = timer.nsecsElapsed() / 1e6;
    });
    QObject::connect(screen, &meetings::RecordingPlayerScreen::firstFrameShown, &loop, [&] {
        play.firstFrame = timer.nsecsElapsed() / 1e6;
        loop.quit();
    });
    // Without a first picture the loop ends after 20 seconds and firstFrame keeps its -1.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    // The probe runs after the times are taken, so its extra 1.5 seconds of playing change none of
    // this play's figures.
    if (qEnvironmentVariableIsSet("BENCH_PROBE") && screen && screen->playback()) {
        QEventLoop wait;
        QTimer::singleShot(1500, &wait, &QEventLoop::quit);
        wait.exec();
        // Checked again because the screen may have gone during the wait.
        if (screen && screen->playback())
            std::printf("probe: position %lld duration %lld buffered %lld\n",
                        screen->playback()->position(),
                        screen->playback()->duration(),
                        screen->playback()->buffered());
    }
    if (auto *dialog = meetings::MeetingDialog::of(screen))
        dialog->dismiss();
    // Gives the dismissal time to finish, so that its work does not fall into the next play's
    // times.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    Q_UNUSED(closed);
    return play;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    testing::TestEnvironment env;
    testing::DemoData demo(&env.backend);
    env.storeToken(demo.issueToken());
    env.settings().put(global::SettingsKeys::currentWorkspaceId, testing::DemoData::demoCorvaleId);
    global::AppFrame frame;
    frame.resize(1280, 720);
    auto *page = new QWidget;
    frame.setContent(page);
    frame.show();
    const QString url = env.backend.baseUrl() + QStringLiteral("/media/recordings/bench.webm");

    // Has to be asked before the first play; a yes means that the first figures do not include
    // loading the plugin.
    const bool loadedBefore = meetings::RecordingPlayerLoader::isLoaded();
    const Play first = playOnce(page, env, url);
    const Play later = playOnce(page, env, url);
    std::printf("plugin loaded before the first play: %s\n", loadedBefore ? "yes" : "no");
    std::printf("first play: screen and plugin %.1f ms, ready %.1f ms, first frame %.1f ms\n",
                first.loaded,
                first.ready,
                first.firstFrame);
    std::printf("later play: screen %.1f ms, ready %.1f ms, first frame %.1f ms\n",
                later.loaded,
                later.ready,
                later.firstFrame);
    // No bound is set on the times: the run fails only when one of the plays never showed a
    // picture.
    return first.firstFrame < 0 || later.firstFrame < 0 ? 1 : 0;
}
