// The meeting view on the real browser engine, in one run: the first meeting (plugin and engine
// loaded on the way) and a second one, each from MeetingNotifier::start to the page loaded, with
// the resident memory each adds. Run under a display (Xvfb is fine); as root the engine's
// sandbox is turned off for this process only.
#include "core/services/auth_service.h"
#include "meetings/services/meeting_notifier.h"
#include "meetings/widgets/meeting_layer.h"
#include "meetings/widgets/meeting_web_view.h"
#include "platform/state/provider_container.h"
#include "tests/backend/fake_backend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace pelorin;

namespace {

// The page asks for camera and microphone as soon as it loads and shows the stream in its video
// element. The empty catch swallows a refusal, so a missing device raises no script error.
const QByteArray page =
    "<!doctype html><html><head><title>Conference</title></head>\n"
    "<body style=\"background:#10151f;color:#fff\"><h2>Conference</h2><video id=\"v\" autoplay "
    "muted></video>\n"
    "<script>navigator.mediaDevices.getUserMedia({video:true,audio:true})\n"
    ".then(s => { document.getElementById('v').srcObject = s; }).catch(() => {});</script>\n"
    R"(</body></html>)";

// Takes the figure from the VmRSS line of the process's status: from "VmRSS:   204800 kB" it drops
// the six characters of the label, trims the rest and keeps the part before the space, 204800.
// Gives -1 when the file does not open or has no such line.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Looks for the engine library's name among the files mapped into this process, which loads
// nothing itself. A map that cannot be opened counts as not loaded.
bool engineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("WebEngineCore");
}

// Runs an event loop for the time given instead of sleeping, so painting, timers and sockets of
// this thread go on meanwhile.
void wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Chromium then offers a made-up camera and microphone, so the page's request needs no
    // hardware. The engine reads its environment as it starts, so both variables have to be set
    // before anything loads it.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream");
    QApplication app(argc, argv);
    testing::FakeBackend backend;
    if (!backend.listen()) {
        std::fprintf(stderr, "Cannot listen on loopback\n");
        return 1;
    }
    backend.on("GET", "/conference/:id/", testing::Reply::raw(200, page, "text/html"));

    platform::ProviderContainer container;
    // Signed in, without a local store.
    container.overrideValue(core::authStateProvider, true);
    // Declared after the container and the backend, the window is destroyed before them.
    QWidget window;
    window.resize(1280, 720);
    auto *layer = new meetings::MeetingLayer(container, &window);
    layer->resize(window.size());
    window.show();
    wait(200);
    std::printf("engine loaded before the first meeting: %s\n", engineLoaded() ? "yes" : "no");

    for (int run = 1; run <= 2; ++run) {
        // Read before start, so that whatever the meeting loads on its way counts towards its own
        // figure.
        const long before = residentKiB();
        QElapsedTimer timer;
        timer.start();
        container.notifier(meetings::meetingProvider)
            .start(backend.baseUrl() + QStringLiteral("/conference/%1/").arg(run),
                   QStringLiteral("Bench"));
        // Asked for after start in each run, not kept from the run before, so that the spy listens
        // to the view of this meeting.
        meetings::MeetingWebView *view = layer->view();
        layer->resize(window.size());
        // Nothing since start has run an event loop here, so a load reported through the loop
        // still finds the spy connected.
        QSignalSpy loaded(view, &meetings::MeetingWebView::pageLoaded);
        if (!loaded.wait(60000)) {
            std::fprintf(stderr, "The page did not load\n");
            return 1;
        }
        // Taken before the half second of settling, which therefore shows in the memory figure but
        // not in the load time.
        const qint64 elapsed = timer.elapsed();
        wait(500);
        const long after = residentKiB();
        std::printf("meeting %d: page loaded after %lld ms (ok=%s), memory +%ld MiB "
                    "(resident %ld MiB)\n",
                    run,
                    static_cast<long long>(elapsed),
                    loaded.first().first().toBool() ? "yes" : "no",
                    (after - before) / 1024,
                    after / 1024);
        // The first meeting is ended and given time to go before the second takes its starting
        // memory; what the process still holds by then is part of that start, not of the second
        // meeting's growth.
        container.notifier(meetings::meetingProvider).end();
        wait(500);
    }
    return 0;
}
