// The conference page on the real browser engine, loaded through its plugin, against two
// loopback origins. Run as root, the test turns the engine's sandbox off for its own process
// only; the program never does.
#include "meetings/widgets/meeting_page_loader.h"
#include "meetings/widgets/meeting_page_plugin.h"
#include "tests/backend/fake_backend.h"

#include <QApplication>
#include <QTest>

#include <unistd.h>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::FakeBackend;
using testing::Reply;

namespace {

// The page reports the outcome of its media request through its title, which the test polls by
// script: media:granted on success, or the error's name, such as media:NotAllowedError, on
// refusal.
const QByteArray askingPage = "<!doctype html><html><head><title>asking</title></head><body>\n"
                              "<script>\n"
                              "navigator.mediaDevices.getUserMedia({video: true, audio: true})\n"
                              ".then(() => { document.title = 'media:granted'; })\n"
                              ".catch(error => { document.title = 'media:' + error.name; });\n"
                              "</script></body></html>";

// Holds one meeting page in a visible window. The load callback captures this, so a Page has to
// stay at the address where it was built.
struct Page
{
    Page()
    {
        QString error;
        MeetingPagePlugin *plugin = MeetingPageLoader::plugin(&error);
        if (!plugin)
            qFatal("No meeting page plugin: %s", qPrintable(error));
        MeetingPage::Events events;
        events.loadFinished = [this](bool ok) {
            ++loads;
            lastOk = ok;
        };
        page = plugin->createPage(&window, std::move(events));
        window.resize(640, 480);
        page->widget()->resize(640, 480);
        window.show();
    }

    QString script(const QString &code)
    {
        QString result;
        bool done = false;
        page->runScript(code, [&](const QString &value) {
            result = value;
            done = true;
        });
        // The QTRY macros leave the function with a bare return when they fail, which does not fit
        // a function returning QString. Inside a lambda, a timeout marks the test as failed and
        // script() goes on to return an empty string.
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        }();
        return result;
    }

    bool waitForTitle(const QString &title)
    {
        // The title changes only once the media request is settled, which can be after the load
        // has finished, so each poll runs the script again.
        return QTest::qWaitFor([&] { return script(QStringLiteral("document.title")) == title; },
                               20000);
    }

    QWidget window;
    // Declared after the window and so destroyed before it, while the parent widget still exists.
    std::unique_ptr<MeetingPage> page;
    int loads = 0;
    bool lastOk = false;
};

} // namespace

class WebMeetingPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("The browser engine needs a display (see meetings_web_page_display)");
        // Each server listens on a port of its own, and a different port is enough to make a
        // different origin.
        for (FakeBackend *origin : {&m_first, &m_second}) {
            QVERIFY(origin->listen());
            origin->on("GET", "/conference/:id/", Reply::raw(200, askingPage, "text/html"));
        }
    }

    void grantsMediaToTheMeetingOriginOnly()
    {
        Page page;
        page.page->load(QUrl(m_first.baseUrl() + "/conference/1/"));
        QTRY_VERIFY_WITH_TIMEOUT(page.loads > 0, 30000);
        QVERIFY(page.lastOk);
        QVERIFY(page.waitForTitle(QStringLiteral("media:granted")));

        // Another origin inside the same meeting view asks too and is refused.
        page.script(QStringLiteral("location.href = '%1/conference/2/'").arg(m_second.baseUrl()));
        // The port tells the second server's page from the first's. Without this wait the title
        // read next could still belong to the first page.
        QTRY_COMPARE_WITH_TIMEOUT(page.page->url().port(), int(m_second.port()), 20000);
        QVERIFY(page.waitForTitle(QStringLiteral("media:NotAllowedError")));
    }

    void refusesOtherSchemesAndPopUps()
    {
        // The previous test loaded a page from this server, and those requests would spoil the
        // count of zero at the end.
        m_second.clearRequests();
        Page page;
        const QUrl meeting(m_first.baseUrl() + "/conference/3/");
        page.page->load(meeting);
        QTRY_VERIFY_WITH_TIMEOUT(page.loads > 0, 30000);
        QCOMPARE(
            page.script(
                QStringLiteral("String(window.open('%1/conference/4/'))").arg(m_second.baseUrl())),
            QStringLiteral("null"));
        page.script(QStringLiteral("location.href = 'file:///etc/hostname'"));
        page.script(QStringLiteral("location.href = 'pelorin-test:whatever'"));
        // There is no event to wait for when a navigation is refused, so the test allows half a
        // second for a wrong one to show.
        QTest::qWait(500);
        QCOMPARE(page.page->url(), meeting);
        QCOMPARE(m_second.requests().size(), 0);
    }

private:
    FakeBackend m_first;
    FakeBackend m_second;
};

int main(int argc, char *argv[])
{
    // The variables have to be set before the engine starts, hence a main function written out
    // here instead of QTEST_MAIN.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Stand-in camera and microphone, so that a granted request succeeds on a machine
    // without devices; the permission answer still comes from the page's own rule.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream");
    QApplication app(argc, argv);
    WebMeetingPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "web_meeting_page_test.moc"
