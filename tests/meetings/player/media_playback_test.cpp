/*
 * Plays a recording through the real GStreamer player and checks that a click on the bar seeks in
 * a clip that comes over HTTP. The setup first makes sure that the decoders and the player plugin
 * are there, and skips the whole run when the decoders are not. The test then waits in turn for
 * the screen, its readiness, the duration and playback, since each of these arrives through the
 * event loop.
 */
#include "meetings/screens/recording_player_screen.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/recording_player_loader.h"
#include "meetings/widgets/recording_player_plugin.h"
#include "meetings/widgets/scrub_bar.h"
#include "tests/backend/demo_data.h"
#include "tests/meetings/meet_tab_fixtures.h"

#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gst/gst.h>

using namespace pelorin;
using namespace pelorin::meetings;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check is nested because a preprocessor without __has_feature could not parse the call if it
// stood in the same condition as the defined test.
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
#else
constexpr bool underAddressSanitizer = false;
#endif

/// The elements the stand-in's clip (WebM over HTTP: VP8 and Vorbis) needs; empty when all
/// are there.
QStringList missingElements()
{
    // GStreamer must be initialised before its registry can be searched.
    gst_init(nullptr, nullptr);
    QStringList missing;
    for (const char *name : {"souphttpsrc", "matroskademux", "vp8dec", "vorbisdec"}) {
        // A factory that is found comes with a reference, which has to be given back; only its
        // presence matters.
        GstElementFactory *factory = gst_element_factory_find(name);
        if (factory)
            gst_object_unref(factory);
        else
            missing.append(QString::fromLatin1(name));
    }
    return missing;
}

} // namespace

/// The real recording player on the stand-in's clip, served over HTTP in byte ranges.
class MediaPlaybackTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips all the tests of the class.
        if (underAddressSanitizer)
            QSKIP("The media library's decoders are not built for the address sanitizer.");
        const QStringList missing = missingElements();
        if (!missing.isEmpty()) {
            QSKIP(qPrintable(QStringLiteral("GStreamer elements missing: ")
                             + missing.join(QStringLiteral(", "))));
        }
        QString error;
        QVERIFY2(RecordingPlayerLoader::plugin(&error), qPrintable(error));
    }

    void tapOnTheBarSeeksAClipServedOverHttp()
    {
        testing::MeetTab tab(QDateTime(QDate(2025, 1, 6), QTime(9, 0)));
        testing::DemoData demo(&tab.env.backend);
        auto *page = new QWidget;
        tab.show(page);
        const QString url = tab.env.backend.baseUrl() + QStringLiteral("/media/recordings/r1.webm");
        // The task is kept but not awaited, as the test itself has to close the screen; the screen
        // is found through the frame instead.
        QCoro::Task<bool> closed =
            RecordingPlayerScreen::show(page, *tab.env.container, "r1", url, "Recording", nullptr);
        QPointer<RecordingPlayerScreen> screen;
        QTRY_VERIFY((screen = tab.frame.findChild<RecordingPlayerScreen *>()));
        QTRY_VERIFY_WITH_TIMEOUT(screen->isReady(), 15000);
        ScrubBar *bar = screen->scrubBar();
        QTRY_VERIFY_WITH_TIMEOUT(bar->duration() > 3000, 15000);
        RecordingPlayback *playback = screen->playback();
        QTRY_VERIFY(playback->isPlaying());

        // Paused, the position moves only by a seek.
        QTest::mouseClick(screen->playPauseButton(), Qt::LeftButton);
        QTRY_VERIFY(!playback->isPlaying());
        const qint64 before = playback->position();
        // Starting in the first half makes sure that a position past 8/10 can come only from the
        // seek.
        QVERIFY(before < bar->duration() / 2);
        // Clicks at 9/10 of the track, which leaves 8 pixels free at each end: a bar 816 wide
        // gives 8 + 800 * 9 / 10 = 728. The checks ask for only 8/10, so the seek may land a
        // little early.
        QTest::mouseClick(
            bar, Qt::LeftButton, {}, QPoint(8 + (bar->width() - 16) * 9 / 10, bar->height() / 2));
        QVERIFY(screen->areControlsShown());
        QTRY_VERIFY_WITH_TIMEOUT(playback->position() >= bar->duration() * 8 / 10, 10000);

        // Playing again goes on from there.
        QTest::mouseClick(screen->playPauseButton(), Qt::LeftButton);
        QTRY_VERIFY(playback->isPlaying());
        QVERIFY(playback->position() >= bar->duration() * 8 / 10);
        MeetingDialog::of(screen)->dismiss();
        // The guarded pointer turns null only when the screen has really been deleted, not just
        // hidden.
        QTRY_VERIFY(!screen);
    }
};

QTEST_MAIN(MediaPlaybackTest)
#include "media_playback_test.moc"
