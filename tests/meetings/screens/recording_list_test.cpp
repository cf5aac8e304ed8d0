/*
 * Exercises the recordings sheet and the player screen, using a fake backend, a fake desktop and,
 * except in one test, a fake player plugin. Sheet opens the list of one meeting; Player opens the
 * player screen directly. Both set the plugin override in RecordingPlayerLoader, which outlasts a
 * single fixture, and clear it when destroyed. Tests report ready or failure through the fake
 * plugin, click the controls, and follow a deletion from the confirmation to the request and on to
 * the reload or message.
 */
#include "meetings/screens/recording_list.h"

#include "global/widgets/confirm_dialog.h"
#include "global/widgets/desktop_actions.h"
#include "global/widgets/theme.h"
#include "meetings/screens/recording_player_screen.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/recording_list_model.h"
#include "meetings/widgets/recording_player_loader.h"
#include "meetings/widgets/scrub_bar.h"
#include "tests/backend/fake_backend.h"
#include "tests/meetings/meet_tab_fixtures.h"
#include "tests/meetings/widgets/fake_recording_player_plugin.h"
#include "tests/support/settle.h"
#include "tests/support/shown_dialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::Reply;

namespace {

// Accepts each address, so what matters to the tests is whether one arrives in opened at all.
class FakeDesktop : public global::DesktopActions
{
public:
    bool openExternally(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// QJsonValue::Undefined leaves a key out, while Null writes it with a null value; the rows use
// both. Start and creation time are fixed at 14:07 and 15:00.
QJsonObject recordingJson(const QString &id,
                          const QJsonValue &full,
                          const QJsonValue &file,
                          const QJsonValue &end,
                          const QJsonValue &processed,
                          bool consent)
{
    QJsonObject json{{"id", id},
                     {"start_time", "2025-01-05T14:07:00Z"},
                     {"created_at", "2025-01-05T15:00:00Z"},
                     {"consent_provided", consent}};
    if (!full.isUndefined())
        json.insert("full_recording_url", full);
    if (!file.isUndefined())
        json.insert("file", file);
    if (!end.isUndefined())
        json.insert("end_time", end);
    if (!processed.isUndefined())
        json.insert("processed_at", processed);
    return json;
}

// Goes through fromJson, so the row texts are tested on values parsed from JSON rather than on
// fields set by hand.
RecordingModel recording(const QJsonObject &json)
{
    return RecordingModel::fromJson(json);
}

// Answers the confirmation that a deletion puts up. The dialog may not be there yet, hence the
// polling before the click.
void answer(bool yes)
{
    global::ConfirmDialog *ask = nullptr;
    QTRY_VERIFY((ask = testing::shownDialog<global::ConfirmDialog>()));
    QTest::mouseClick(yes ? ask->confirmButton() : ask->cancelButton(), Qt::LeftButton);
}

const QString web = QStringLiteral("https://media.example/rec.ogv");

struct Sheet
{
    explicit Sheet(Reply reply)
        : tab(QDateTime(QDate(2025, 1, 6), QTime(9, 0)))
        , desktop(std::make_shared<FakeDesktop>())
    {
        RecordingPlayerLoader::setOverride(&plugin);
        tab.env.backend.on("GET", "/meet/recordings/", reply);
        page = new QWidget;
        tab.show(page);
        QCoro::Task<> shown = showRecordingModal(page, *tab.env.container, "m7");
        Q_UNUSED(shown);
        QTRY_VERIFY((list = tab.frame.findChild<RecordingList *>()));
        // The modal builds the list itself, so the fake desktop can be handed over only once the
        // list is found.
        list->setDesktopActions(desktop);
    }
    // The loader was given the address of a member, so it has to be cleared before that member
    // dies; the destructor's body runs ahead of the members' destruction.
    ~Sheet() { RecordingPlayerLoader::setOverride(nullptr); }

    // Counts the list requests: 1 after opening, 2 once a deletion has caused a reload.
    int loads() const { return int(tab.env.backend.requestsTo("GET", "/meet/recordings/").size()); }

    testing::MeetTab tab;
    testing::FakeRecordingPlayerPlugin plugin;
    std::shared_ptr<FakeDesktop> desktop;
    QWidget *page = nullptr;
    RecordingList *list = nullptr;
};

/// Which plugin plays: the fake, or the real one built beside the program (Qt Multimedia).
enum class Plugin { Fake, Real };

// A player screen opened without a list. screen and dialog are QPointers, so they turn null when
// the widgets are destroyed, and a test can read the closing from that. closed yields true when
// the recording was deleted.
struct Player
{
    explicit Player(const QString &url = web, Plugin which = Plugin::Fake)
        : tab(QDateTime(QDate(2025, 1, 6), QTime(9, 0)))
        , desktop(std::make_shared<FakeDesktop>())
    {
        // For the real plugin the override is lifted, which leaves the loader to find the built
        // one.
        RecordingPlayerLoader::setOverride(which == Plugin::Fake ? &plugin : nullptr);
        // A successful deletion by default; deleteInPlayer registers its own reply over this one.
        tab.env.backend.on("DELETE", "/meet/recordings/r1/", Reply::raw(204, {}));
        page = new QWidget;
        tab.show(page);
        closed = RecordingPlayerScreen::show(
            page, *tab.env.container, "r1", url, "Recording at 14:07", desktop);
        QTRY_VERIFY((screen = tab.frame.findChild<RecordingPlayerScreen *>()));
        dialog = MeetingDialog::of(screen);
    }
    ~Player() { RecordingPlayerLoader::setOverride(nullptr); }

    testing::MeetTab tab;
    testing::FakeRecordingPlayerPlugin plugin;
    std::shared_ptr<FakeDesktop> desktop;
    QWidget *page = nullptr;
    QCoro::Task<bool> closed;
    QPointer<RecordingPlayerScreen> screen;
    QPointer<MeetingDialog> dialog;
};

} // namespace

class RecordingListTest : public QObject
{
    Q_OBJECT

private slots:
    // 14:07:00 to 14:09:05 is 125 seconds, hence 2m 5s. Minutes are not carried into hours, so
    // 14:07 to 15:07 gives 60m 0s, and a missing end gives 0m 0s.
    void rowTexts_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<int>("parts");
        QTest::addColumn<bool>("consent");
        const QJsonValue none = QJsonValue::Undefined;
        // Duration and creation make two parts; a processing time and consent add one each, so
        // this row has 4.
        QTest::newRow("everything")
            << recordingJson("a", web, none, "2025-01-05T14:09:05Z", "2025-01-05T16:00:00Z", true)
            << "2m 5s" << 4 << true;
        // A null processed_at counts as none, so no third part appears.
        QTest::newRow("noEndTime") << recordingJson("b", web, none, none, QJsonValue::Null, false)
                                   << "0m 0s" << 2 << false;
        QTest::newRow("noProcessingNoConsent")
            << recordingJson("c", web, none, "2025-01-05T15:07:00Z", none, false) << "60m 0s" << 2
            << false;
    }

    void rowTexts()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, duration);
        QFETCH(int, parts);
        QFETCH(bool, consent);
        const RecordingModel r = recording(json);
        // The title takes its time from the start, 14:07, not from the creation at 15:00.
        QCOMPARE(RecordingListModel::displayTitle(r), QStringLiteral("Recording at 14:07"));
        const QStringList shown = RecordingListModel::subtitle(r).split(QStringLiteral(" · "));
        QCOMPARE(shown.size(), parts);
        QCOMPARE(shown.first(), QStringLiteral("Duration: ") + duration);
        QVERIFY(shown.at(1).startsWith(QStringLiteral("Created: ")));
        // Compared as a boolean, so the test also fails when consent is shown that was not given.
        QCOMPARE(shown.last() == QStringLiteral("✅ Consent provided"), consent);
    }

    void states_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << 200 << "No recordings found";
        QTest::newRow("failed") << 500 << "Error: Exception: Failed to load recordings (500)";
    }

    void states()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        Sheet s(Reply::json(status, QJsonArray{}));
        QTRY_COMPARE(s.list->messageLabel()->text(), text);
        QVERIFY(!s.list->list()->isVisible());
        QCOMPARE(s.tab.env.backend.requestsTo("GET", "/meet/recordings/")
                     .first()
                     .queryValue("meeting_id"),
                 QStringLiteral("m7"));
    }

    // Record a has an absolute web address. Record b has no full one and only a relative file,
    // which download must drop without asking the desktop; a single entry in opened covers both.
    void downloadOpensOnlyWebAddresses()
    {
        const QJsonValue none = QJsonValue::Undefined;
        Sheet s(Reply::json(
            200,
            QJsonArray{recordingJson("a", web, none, none, none, true),
                       recordingJson("b", QJsonValue::Null, "/media/b.ogv", none, none, true)}));
        QTRY_COMPARE(s.list->recordings()->rowCount(), 2);
        s.list->download(s.list->recordings()->recordAt(0));
        s.list->download(s.list->recordings()->recordAt(1));
        QCOMPARE(s.desktop->opened, QList<QUrl>{QUrl(web)});
    }

    // With full_recording_url null the player falls back to file. Return on the current row starts
    // it, so the way from the list's keyboard handling to the plugin is covered too.
    void playsTheFileAddressWithoutAFullOne()
    {
        const QJsonValue none = QJsonValue::Undefined;
        const QString file = QStringLiteral("https://media.example/file.ogv");
        Sheet s(Reply::json(
            200, QJsonArray{recordingJson("a", QJsonValue::Null, file, none, none, true)}));
        QTRY_COMPARE(s.list->recordings()->rowCount(), 1);
        s.list->list()->setCurrentIndex(s.list->recordings()->index(0));
        QTest::keyClick(s.list->list(), Qt::Key_Return);
        QTRY_COMPARE(s.plugin.urls, QList<QUrl>{QUrl(file)});
    }

    // A deletion that succeeds loads the list a second time; a refused one reports the status and
    // leaves the list at its first load.
    void deleteFromRow_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("loads");
        QTest::newRow("deleted") << true << 204 << "Recording deleted" << 2;
        QTest::newRow("refused") << true << 500
                                 << "Delete failed: Exception: Failed to delete recording (500)"
                                 << 1;
        QTest::newRow("cancelled") << false << 204 << "" << 1;
    }

    void deleteFromRow()
    {
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(int, loads);
        const QJsonValue none = QJsonValue::Undefined;
        Sheet s(Reply::json(200, QJsonArray{recordingJson("a", web, none, none, none, true)}));
        // The body "no" must not reach the user: the expected message names the status instead.
        s.tab.env.backend.on("DELETE", "/meet/recordings/a/", Reply::raw(status, "no"));
        QTRY_COMPARE(s.list->recordings()->rowCount(), 1);
        QCoro::Task<> deletion = s.list->deleteRecording(s.list->recordings()->recordAt(0));
        Q_UNUSED(deletion);
        global::ConfirmDialog *ask = nullptr;
        QTRY_VERIFY((ask = testing::shownDialog<global::ConfirmDialog>()));
        QCOMPARE(ask->accessibleName(), QStringLiteral("Delete \"Recording at 14:07\"?"));
        QTest::mouseClick(confirm ? ask->confirmButton() : ask->cancelButton(), Qt::LeftButton);
        if (!confirm) {
            // Nothing visible marks a cancelled deletion, so the container has to settle before
            // the absence of a request means anything.
            QVERIFY(testing::waitUntilSettled(*s.tab.env.container));
            QVERIFY(s.tab.env.backend.requestsTo("DELETE", "/meet/recordings/a/").isEmpty());
            return;
        }
        QTRY_COMPARE(s.tab.frame.currentMessage(), message);
        QTRY_COMPARE(s.loads(), loads);
    }

    // Ready is the turning point: before it the progress shows, after it the player area does and
    // playback starts by itself. makeReady() and click() take effect at once, so the checks need
    // no polling.
    void playerBecomesReadyAndPlays()
    {
        Player p;
        QVERIFY(p.screen->progress()->isVisible());
        QVERIFY(!p.screen->playerArea()->isVisible());
        QCOMPARE(p.plugin.urls, QList<QUrl>{QUrl(web)});
        p.plugin.makeReady();
        QVERIFY(p.screen->isReady());
        QVERIFY(!p.screen->progress()->isVisible());
        QVERIFY(p.screen->playerArea()->isVisible());
        QVERIFY(p.plugin.last->isPlaying());
        QCOMPARE(p.screen->playPauseButton()->accessibleName(), QStringLiteral("Pause"));
        p.screen->playPauseButton()->click();
        QVERIFY(!p.plugin.last->isPlaying());
        QCOMPARE(p.screen->playPauseButton()->accessibleName(), QStringLiteral("Play"));
        // Playback was paused just before, and the full screen button must leave it so, with the
        // player still ready.
        p.screen->fullscreenButton()->click();
        QVERIFY(!p.plugin.last->isPlaying());
        QVERIFY(p.screen->isReady());
    }

    // Only the band of controls comes and goes with a tap on the video; the scrub bar stays
    // visible while the band is hidden.
    void tapTogglesControlsButNotTheBar()
    {
        Player p;
        p.plugin.makeReady();
        QWidget *video = p.plugin.last->videoWidget();
        QTRY_VERIFY(video->isVisible());
        QVERIFY(p.screen->controlBand()->isVisible());
        QTest::mouseClick(video, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!p.screen->controlBand()->isVisible());
        QVERIFY(p.screen->scrubBar()->isVisible());
        QTest::mouseClick(video, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(p.screen->controlBand()->isVisible());
    }

    // The fake reports a length of 60000, so the middle of the bar stands for 30000. The margin of
    // 2000, a thirtieth of the length, leaves room for rounding to whole pixels.
    void scrubbingSeeks()
    {
        Player p;
        p.plugin.makeReady();
        ScrubBar *bar = p.screen->scrubBar();
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->duration(), 60000);
        QCOMPARE(bar->buffered(), 30000);
        const int middle = bar->width() / 2;
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(middle, bar->height() / 2));
        // The tap was the bar's, not the video's: the controls stay.
        QVERIFY(p.screen->areControlsShown());
        QVERIFY(p.screen->controlBand()->isVisible());
        QCOMPARE(p.plugin.last->seeks.size(), 1);
        QVERIFY(qAbs(p.plugin.last->seeks.first() - 30000) < 2000);
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Right);
        // The step counts from the place the click sought, so the bar must have taken over the new
        // position by then.
        QCOMPARE(p.plugin.last->seeks.last(), p.plugin.last->seeks.first() + ScrubBar::keyStep);
    }

    // The fake plugin outlives the playback it made, so it can still report after the screen is
    // gone, as a slow loader would. That report must reach nothing.
    void readyAfterCloseIsIgnored()
    {
        Player p;
        p.dialog->dismiss();
        QTRY_VERIFY(!p.screen);
        QVERIFY(!p.plugin.alive);
        p.plugin.makeReady();
        QVERIFY(!p.screen);
    }

    void addressesOutsideTheWebAreNotPlayed_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << "";
        QTest::newRow("relative") << "/media/rec.ogv";
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("data") << "data:video/ogg;base64,AAAA";
    }

    // Refused before the plugin is asked: urls stays empty, and a message stands in place of the
    // progress. Download keeps to the same rule, so the desktop gets no address either.
    void addressesOutsideTheWebAreNotPlayed()
    {
        QFETCH(QString, url);
        Player p(url);
        QVERIFY(p.plugin.urls.isEmpty());
        // Said at once, not loading for ever.
        QTRY_VERIFY(p.screen->messageLabel()->isVisible());
        QCOMPARE(p.screen->messageLabel()->text(),
                 QStringLiteral("Could not play: The recording has no web address."));
        QVERIFY(!p.screen->progress()->isVisible());
        QVERIFY(!p.screen->playerArea()->isVisible());
        p.screen->downloadButton()->click();
        QVERIFY(p.desktop->opened.isEmpty());
    }

    void playerFailureIsShown_data()
    {
        QTest::addColumn<bool>("readyFirst");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whileLoading") << false << "Not Found"
                                      << "Could not play: Not Found";
        // A player that loaded and then found no picture leaves no black area behind.
        QTest::newRow("afterReady") << true << "Could not demultiplex stream."
                                    << "Could not play: Could not demultiplex stream.";
        // An empty reason is replaced by a general sentence, so the message does not break off
        // after the colon.
        QTest::newRow("noReason") << false << ""
                                  << "Could not play: The recording cannot be played.";
    }

    // A failure is final. It ends loading or playing and hides the player area, and a ready report
    // that comes after it must neither bring the area back nor change the text.
    void playerFailureIsShown()
    {
        QFETCH(bool, readyFirst);
        QFETCH(QString, reason);
        QFETCH(QString, shown);
        Player p;
        if (readyFirst)
            p.plugin.makeReady();
        p.plugin.makeFail(reason);
        QTRY_VERIFY(p.screen->messageLabel()->isVisible());
        QCOMPARE(p.screen->messageLabel()->text(), shown);
        QVERIFY(p.screen->hasFailed());
        QVERIFY(!p.screen->progress()->isVisible());
        QVERIFY(!p.screen->playerArea()->isVisible());
        QVERIFY(!p.plugin.last->isPlaying());
        // A later report changes nothing.
        p.plugin.makeReady();
        QVERIFY(!p.screen->playerArea()->isVisible());
        QCOMPARE(p.screen->messageLabel()->text(), shown);
    }

    // Two ways to get no recording: an error status, and a successful answer whose body is a web
    // page, which fails only because it is no media.
    void realPlayerFailureIsShown_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("notFound") << "/media/missing.ogv" << 404 << QByteArray("Not found.")
                                  << QByteArray("text/plain");
        QTest::newRow("notMedia") << "/media/page.ogv" << 200
                                  << QByteArray("<!doctype html><title>Sign in</title>"
                                                "<p>Please sign in to see this page.</p>")
                                  << QByteArray("text/html");
    }

    void realPlayerFailureIsShown()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        qputenv("PELORIN_PLUGIN_DIR", PELORIN_TEST_PLUGIN_DIR);
        if (!QFileInfo::exists(RecordingPlayerLoader::pluginPath()))
            QSKIP("The recording player plugin was not built.");
        QString error;
        // The file may exist and still not load, for instance when a library it needs is absent,
        // so this is a second reason to skip.
        if (!RecordingPlayerLoader::plugin(&error))
            QSKIP(qPrintable("The recording player plugin cannot load here: " + error));
        // A server of its own for the media, apart from the tab's backend. Declared before the
        // player, it is destroyed after it and can answer for as long as the player lives.
        testing::FakeBackend media;
        QVERIFY(media.listen());
        media.on("GET", path, Reply::raw(status, body, contentType));
        Player p(media.baseUrl() + path, Plugin::Real);
        QVERIFY(p.screen->playback());
        // The player says why, instead of loading for ever or showing a black area.
        QTRY_VERIFY_WITH_TIMEOUT(p.screen->hasFailed(), 20000);
        // The reason comes from the real player, so only the fixed beginning of the text is
        // compared.
        QVERIFY2(p.screen->messageLabel()->text().startsWith(QStringLiteral("Could not play: ")),
                 qPrintable(p.screen->messageLabel()->text()));
        QVERIFY(p.screen->messageLabel()->isVisible());
        QVERIFY(!p.screen->progress()->isVisible());
        QVERIFY(!p.screen->playerArea()->isVisible());
        // Shows that the address was really requested, so the failure is not the early refusal
        // that non-web addresses get.
        QVERIFY(!media.requestsTo("GET", path).isEmpty());
    }

    void deleteInPlayer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closes");
        QTest::newRow("deletedCloses") << 204 << true;
        QTest::newRow("refusedStays") << 500 << false;
    }

    // On success the dialog closes and the frame shows no message, as the result goes out through
    // closed. A refusal leaves the screen open and puts the reason in the frame.
    void deleteInPlayer()
    {
        QFETCH(int, status);
        QFETCH(bool, closes);
        Player p;
        p.tab.env.backend.on("DELETE", "/meet/recordings/r1/", Reply::raw(status, "no"));
        p.screen->deleteButton()->click();
        answer(true);
        QTRY_COMPARE(p.tab.env.backend.requestsTo("DELETE", "/meet/recordings/r1/").size(), 1);
        if (closes) {
            QTRY_VERIFY(p.closed.isReady());
            // The task is finished at this point, so waitFor only fetches its value.
            QVERIFY(QCoro::waitFor(p.closed));
            QVERIFY(p.tab.frame.currentMessage().isEmpty());
        } else {
            QTRY_COMPARE(p.tab.frame.currentMessage(),
                         QStringLiteral("Delete failed: Exception: Failed to delete recording "
                                        "(500)"));
            QVERIFY(p.screen && p.dialog && !p.dialog->isClosing());
        }
    }

    // Deleting in the player must make the list behind it load again. Unlike a deletion from the
    // row, it brings up no message.
    void playerDeletionReloadsTheList()
    {
        const QJsonValue none = QJsonValue::Undefined;
        Sheet s(Reply::json(200, QJsonArray{recordingJson("r1", web, none, none, none, true)}));
        s.tab.env.backend.on("DELETE", "/meet/recordings/r1/", Reply::raw(204, {}));
        QTRY_COMPARE(s.list->recordings()->rowCount(), 1);
        QCoro::Task<> playing = s.list->play(s.list->recordings()->recordAt(0));
        Q_UNUSED(playing);
        RecordingPlayerScreen *screen = nullptr;
        QTRY_VERIFY((screen = s.tab.frame.findChild<RecordingPlayerScreen *>()));
        screen->deleteButton()->click();
        answer(true);
        QTRY_COMPARE(s.loads(), 2);
        QVERIFY(s.tab.frame.currentMessage().isEmpty());
    }

    // Last: it puts the program's look on the whole test application.
    void playButtonKeepsItsIconUnderThePointer()
    {
        global::Theme::apply(qApp);
        Player p;
        p.plugin.makeReady();
        QToolButton *button = p.screen->playPauseButton();
        QTRY_VERIFY(button->isVisible());
        // The look under the pointer is what is tested, so the button must know the pointer is
        // over it before the band is grabbed.
        QTest::mouseMove(button, button->rect().center());
        QTRY_VERIFY(button->underMouse());
        // The band is dark; the button's place in it must not turn into a light square.
        const QImage band = p.screen->controlBand()->grab().toImage();
        // geometry() is relative to the button's parent, so it fits the grabbed image as long as
        // the button sits directly in the band.
        const QRect place = button->geometry();
        int light = 0;
        // bottom() and right() are the last row and column inside the rectangle, so <= visits
        // exactly width times height points.
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x) {
                // The image can have more pixels than the widget has units: at a device pixel
                // ratio of 2, a band 400 wide is grabbed as 800, and x = 100 reads pixel 200.
                const QColor pixel =
                    band.pixelColor(x * band.width() / p.screen->controlBand()->width(),
                                    y * band.height() / p.screen->controlBand()->height());
                if (pixel.lightness() > 200)
                    ++light;
            }
        }
        const int area = place.width() * place.height();
        // Less than half of the points may be light: for a button of 40 by 40, which is 1600
        // points, at most 799.
        QVERIFY2(light * 2 < area,
                 qPrintable(QStringLiteral("%1 of %2 light").arg(light).arg(area)));
        // A vanished icon would pass the check above, so some light points are required as well.
        QVERIFY(light > 0);
    }
};

QTEST_MAIN(RecordingListTest)
#include "recording_list_test.moc"
