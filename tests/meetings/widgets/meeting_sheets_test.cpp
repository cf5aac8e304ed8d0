/*
 * Drives the meeting start and join sheets through real clicks and keys, against a scripted
 * backend and inside a shown application frame. A test registers the backend's answers first,
 * opens a sheet through its show function, finds it in the frame and presses a button. It then
 * checks what came out: the exact request body, the meeting held by the provider, or the message
 * on the frame. Replies arrive through the event loop, so results are polled with the QTRY macros,
 * while what must hold straight after a click is checked at once.
 */
#include "meetings/widgets/meeting_sheets.h"

#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/toggle_switch.h"
#include "meetings/services/meeting_notifier.h"
#include "meetings/widgets/instant_meeting_sheet.h"
#include "meetings/widgets/join_by_id_sheet.h"
#include "meetings/widgets/join_scheduled_sheet.h"
#include "platform/boxes/box.h"
#include "tests/core/screens/screen_harness.h"
#include "tests/support/test_environment.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::RecordedRequest;
using testing::Reply;

namespace {

// A signed-in application window with its own environment. Each test run builds a fresh one on its
// stack, so no backend record, setting or meeting passes from one data row to the next.
struct Window
{
    // Token and workspace are stored before the frame is shown and before a test opens a sheet, so
    // the code under test finds both from its first read.
    Window()
    {
        env.storeToken("tok");
        env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        frame.setContent(new QWidget);
        frame.resize(800, 600);
        frame.show();
    }

    // Waits for a sheet of the given type to appear under the frame. On a timeout the failure is
    // recorded and the result is null.
    template <typename Sheet>
    Sheet *openedSheet()
    {
        Sheet *sheet = nullptr;
        // QTRY_VERIFY leaves the enclosing function with a bare return, which does not compile in
        // a function that returns a pointer. The lambda returns void and takes that return.
        [&] {
            QTRY_VERIFY((sheet = frame.findChild<Sheet *>()));
        }();
        return sheet;
    }

    QString heading(QWidget *sheet) const
    {
        return sheet->findChild<QLabel *>("sheetHeading")->text();
    }

    // Reads the provider again at each call, so a QTRY macro around it sees a meeting that is set
    // later.
    MeetingState meeting() { return env.container->read(meetingProvider); }

    // Declared before the frame, so it is destroyed after it: widgets that go down with the frame
    // still have their container.
    testing::TestEnvironment env;
    global::AppFrame frame;
};

// The reply to a successful start. Its title differs from the names the sheets are opened with, so
// a test that finds "Live" knows it came from the reply.
const QJsonObject conference{{"url", "http://127.0.0.1:9/conference/1/"}, {"title", "Live"}};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows that the
// slot of the same name runs through.
class MeetingSheetsTest : public QObject
{
    Q_OBJECT

private slots:
    // Bodies are compared byte for byte, so the order of the keys counts as well as their values.
    // The two rows differ in video_enabled alone.
    void instantStartsTheMeeting_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("bothOn") << true
                                << QByteArray("{\"room_id\":\"r1\",\"title\":\"Instant in Atlas\","
                                              "\"video_enabled\":true,\"audio_enabled\":true,"
                                              "\"use_dynamic_id\":false}");
        QTest::newRow("videoOff") << false
                                  << QByteArray(
                                         "{\"room_id\":\"r1\",\"title\":\"Instant in Atlas\","
                                         "\"video_enabled\":false,\"audio_enabled\":true,"
                                         "\"use_dynamic_id\":false}");
    }

    void instantStartsTheMeeting()
    {
        QFETCH(bool, video);
        QFETCH(QByteArray, body);
        Window w;
        // The delay of 100 ms leaves a span after the click in which the request is still open,
        // and the hidden buttons are checked within it.
        w.env.backend.on("POST",
                         "/meet/meetings/start-instant-meeting/",
                         Reply::json(201, conference).withDelay(100));
        // A QCoro task starts running when it is called, so the sheet opens without an await. The
        // test keeps the task and watches the widgets instead.
        QCoro::Task<> closed =
            showStartInstantMeetingSheet(&w.frame, *w.env.container, "r1", "Atlas");
        auto *sheet = w.openedSheet<InstantMeetingSheet>();
        QCOMPARE(w.heading(sheet), QStringLiteral("Instant Meeting\n “Atlas”"));
        sheet->videoSwitch()->setChecked(video);
        QTest::mouseClick(sheet->joinButton(), Qt::LeftButton);
        // While the request runs neither button is on screen.
        QVERIFY(!sheet->joinButton()->isVisible());
        QVERIFY(!sheet->cancelButton()->isVisible());
        QTRY_VERIFY(w.meeting().url.has_value());
        QCOMPARE(*w.meeting().url, QStringLiteral("http://127.0.0.1:9/conference/1/"));
        QCOMPARE(*w.meeting().title, QStringLiteral("Live"));
        QCOMPARE(w.env.backend.lastRequest().body, body);
        // Closing takes turns of the event loop, so the sheet's disappearance is polled for after
        // the meeting has been set.
        QTRY_VERIFY(!w.frame.findChild<global::BottomSheet *>());
    }

    // Replies that must not start a meeting. With sheetOpen true the sheet has to stay usable for
    // another try; with false its state is left unchecked.
    void instantFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sheetOpen");
        // A success's shape is no error: the body is shown as it stands.
        QTest::newRow("refused")
            << 200 << QByteArray("{\"url\":\"u\",\"title\":\"t\"}")
            << "Could not start: Exception: Start meeting failed: {\"url\":\"u\",\"title\":\"t\"}"
            << true;
        // The message takes the text of "detail" and leaves out "code".
        QTest::newRow("refusedWithDetail")
            << 400 << QByteArray("{\"code\":\"x\",\"detail\":\"Not a member of this room\"}")
            << "Could not start: Exception: Start meeting failed: Not a member of this room"
            << true;
        // For an error keyed by field, the message is the text in the field's list, without the
        // field's name.
        QTest::newRow("refusedField")
            << 400 << QByteArray("{\"room_id\":[\"This field is required.\"]}")
            << "Could not start: Exception: Start meeting failed: This field is required." << true;
        // The status is accepted here, but the address is refused because its scheme is not one of
        // the web. The message therefore lacks the "Start meeting failed" part.
        QTest::newRow("notAWebAddress")
            << 201 << QByteArray("{\"url\":\"file:///etc/passwd\",\"title\":\"T\"}")
            << "Could not start: Invalid meeting address" << false;
        QTest::newRow("relativeAddress")
            << 201 << QByteArray("{\"url\":\"/room/1\",\"title\":\"T\"}")
            << "Could not start: Invalid meeting address" << false;
        // The address is usable, yet the reply as a whole is rejected: decoding needs a title too,
        // and no half-filled meeting is stored.
        QTest::newRow("titleMissing")
            << 201 << QByteArray("{\"url\":\"http://x/\"}")
            << "Could not start: Exception: \"title\" is not a text" << false;
    }

    void instantFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(bool, sheetOpen);
        Window w;
        w.env.backend.on("POST",
                         "/meet/meetings/start-instant-meeting/",
                         Reply::raw(status, reply, "application/json"));
        QCoro::Task<> closed =
            showStartInstantMeetingSheet(&w.frame, *w.env.container, "r1", "Atlas");
        auto *sheet = w.openedSheet<InstantMeetingSheet>();
        QTest::mouseClick(sheet->joinButton(), Qt::LeftButton);
        QTRY_COMPARE(w.frame.currentMessage(), message);
        // Checked after the message has appeared, when the failure has been handled, so an empty
        // url is the outcome and not just a state before the reply.
        QVERIFY(!w.meeting().url);
        if (sheetOpen) {
            QVERIFY(sheet->joinButton()->isVisible());
            // A sheet on its way out can still be found as a child, so its presence alone would
            // not show that it stays open.
            QVERIFY(!w.frame.findChild<global::BottomSheet *>()->isClosing());
        }
    }

    // Both rows expect the same reload: the channel's messages are fetched again whether the start
    // succeeds or is refused.
    void huddleReloadsTheChannel_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("started") << 201;
        QTest::newRow("refused") << 500;
    }

    void huddleReloadsTheChannel()
    {
        QFETCH(int, status);
        Window w;
        w.env.backend.on(
            "POST", "/meet/meetings/start-instant-meeting/", Reply::json(status, conference));
        // An empty page is enough, since the test looks at the request and not at the messages.
        w.env.backend.on("GET",
                         "/chat/messages/",
                         Reply::json(200, QJsonObject{{"results", QJsonArray{}}, {"count", 0}}));
        // Unlike the other starts, this one passes a channel id and a flag; "ch1" is what must
        // come back in the query below.
        QCoro::Task<> closed = showStartInstantMeetingSheet(
            &w.frame, *w.env.container, "room-7", "general", "ch1", true);
        QTest::mouseClick(w.openedSheet<InstantMeetingSheet>()->joinButton(), Qt::LeftButton);
        QTRY_COMPARE(w.env.backend.requestsTo("GET", "/chat/messages/").size(), 1);
        QCOMPARE(w.env.backend.requestsTo("GET", "/chat/messages/").first().rawQuery,
                 QStringLiteral("channel=ch1&page_size=50"));
    }

    // Two tries with one id. The first refusal reveals the password field without a message; the
    // second, made with the field in view, is reported.
    void joinByIdTrimsAndAsksForThePassword()
    {
        Window w;
        int calls = 0;
        // The handler gives the same refusal each time, so the different outcomes of the two
        // clicks come from the sheet's own state.
        w.env.backend.on("POST", "/meet/meetings/join/", [&calls](const RecordedRequest &) {
            ++calls;
            return Reply::json(
                400, QJsonObject{{"error", "Room password required or Invalid password"}});
        });
        QCoro::Task<> closed = showJoinByIdSheet(&w.frame, *w.env.container);
        auto *sheet = w.openedSheet<JoinByIdSheet>();
        QCOMPARE(w.heading(sheet), QStringLiteral("Join Meeting"));
        QVERIFY2(testing::ScreenHarness::accessibilityFaults(sheet).isEmpty(),
                 qPrintable(testing::ScreenHarness::accessibilityFaults(sheet).join(',')));
        QVERIFY(!sheet->passwordField()->isVisible());
        sheet->meetingIdField()->setText("  1234 5678 9012  ");
        QTest::mouseClick(sheet->joinButton(), Qt::LeftButton);
        QTRY_VERIFY(sheet->passwordField()->isVisible());
        QVERIFY(sheet->joinButton()->isVisible());
        QCOMPARE(w.frame.currentMessage(), QString());
        // The outer spaces are trimmed and the inner ones kept: "  1234 5678 9012  " goes out as
        // "1234 5678 9012". There is no password key while the field has not been shown.
        QCOMPARE(w.env.backend.lastRequest().body,
                 QByteArray("{\"meeting_id\":\"1234 5678 9012\",\"video_enabled\":true,"
                            "\"audio_enabled\":true,\"t\":\"u\"}"));
        QCOMPARE(sheet->passwordField()->echoMode(), QLineEdit::Password);

        // Left empty, the password goes as the empty text; a second refusal is shown.
        QTest::mouseClick(sheet->joinButton(), Qt::LeftButton);
        QTRY_COMPARE(w.frame.currentMessage(),
                     QStringLiteral("Join failed: Exception: Join meeting failed: "
                                    "Room password required or Invalid password"));
        QCOMPARE(w.env.backend.lastRequest().body,
                 QByteArray("{\"meeting_id\":\"1234 5678 9012\",\"password\":\"\","
                            "\"video_enabled\":true,\"audio_enabled\":true,\"t\":\"u\"}"));
        // One request for each click: revealing the field does not send a second try by itself.
        QCOMPARE(calls, 2);
    }

    void joinByIdStarts()
    {
        Window w;
        w.env.backend.on("POST", "/meet/meetings/join/", Reply::json(200, conference));
        QCoro::Task<> closed = showJoinByIdSheet(&w.frame, *w.env.container);
        auto *sheet = w.openedSheet<JoinByIdSheet>();
        sheet->meetingIdField()->setText("42");
        // Return in the id field submits just as the button does. The reply's status 200 counts as
        // success here, whereas the instant start above treats 200 as a refusal.
        QTest::keyClick(sheet->meetingIdField(), Qt::Key_Return);
        QTRY_VERIFY(w.meeting().url.has_value());
    }

    void scheduledSendsTheMeetingId()
    {
        Window w;
        w.env.backend.on(
            "POST", "/meet/meetings/start-scheduled-meeting/", Reply::json(201, conference));
        Meeting meeting;
        meeting.id = QStringLiteral("mt-2");
        meeting.title = QStringLiteral("Weekly sync");
        QCoro::Task<> closed = showJoinScheduledSheet(&w.frame, *w.env.container, meeting);
        auto *sheet = w.openedSheet<JoinScheduledSheet>();
        QCOMPARE(w.heading(sheet), QStringLiteral("Meeting in “Weekly sync”"));
        // Audio goes off while video is left alone, so the unequal values in the body would expose
        // two switches wired the wrong way round.
        sheet->audioSwitch()->setChecked(false);
        QTest::mouseClick(sheet->joinButton(), Qt::LeftButton);
        QTRY_VERIFY(w.meeting().url.has_value());
        // The meeting's id travels as meeting_pk. Its title serves the heading and is not sent.
        QCOMPARE(
            w.env.backend.lastRequest().body,
            QByteArray("{\"meeting_pk\":\"mt-2\",\"video_enabled\":true,\"audio_enabled\":false}"));
    }

    void cancelClosesWithoutARequest()
    {
        Window w;
        QCoro::Task<> closed = showJoinByIdSheet(&w.frame, *w.env.container);
        QTest::mouseClick(w.openedSheet<JoinByIdSheet>()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!w.frame.findChild<global::BottomSheet *>());
        // Covers the whole life of the window, so neither opening the sheet nor cancelling it may
        // send anything.
        QVERIFY(w.env.backend.requests().isEmpty());
    }
};

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MeetingSheetsTest)
#include "meeting_sheets_test.moc"
