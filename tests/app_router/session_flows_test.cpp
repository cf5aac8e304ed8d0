// The requests that sign-in, a Corvale switch, "Data Refresh" and each sign-out road send,
// in order, against the demo backend through the program's own route table.
#include "app_router/app_router.h"
#include "app_router/route_handover.h"
#include "app_router/single_instance.h"
#include "board/screens/kanban_view.h"
#include "board/screens/task_board_home.h"
#include "board/widgets/task_list_model.h"
#include "core/services/corvale_service.h"
#include "global/services/http_client.h"
#include "global/services/settings_keys.h"
#include "meetings/services/meeting_notifier.h"
#include "meetings/widgets/meeting_page_loader.h"
#include "platform/boxes/box.h"
#include "platform/router/router.h"
#include "platform/state/provider_container.h"
#include "shell/settings_screen/settings_screens.h"
#include "shell/side_nav/corvale_badge.h"
#include "shell/side_nav/corvale_switch.h"
#include "shell/side_nav/shell_gate.h"
#include "shell/side_nav/side_navigation.h"
#include "shell/side_nav/workspace_sidebar.h"
#include "tests/backend/board_demo.h"
#include "tests/backend/demo_data.h"
#include "tests/core/screens/screen_harness.h"
#include "tests/core/screens/sign_in_steps.h"
#include "tests/meetings/widgets/fake_meeting_page_plugin.h"
#include "tests/support/settle.h"
#include "tests/support/user_input.h"
#include "tests/support/wait_for_task.h"

#include <QApplication>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QtConcurrent>
#include <QtTest>

using namespace pelorin;
namespace shellns = pelorin::shell;
using global::SettingsKeys::token;

namespace {

// The expected request lines below spell this id out as text, so changing it here alone breaks
// those comparisons.
const QString secondId = QStringLiteral("second-corvale");

// One entry of the membership list: the Corvale sits nested beside the user's role in it. The two
// entries made here differ in id and name only.
QJsonObject membership(const QString &id, const QString &name)
{
    return QJsonObject{{QStringLiteral("corvale"),
                        QJsonObject{{QStringLiteral("id"), id},
                                    {QStringLiteral("name"), name},
                                    {QStringLiteral("is_deleted"), false}}},
                       {QStringLiteral("role"), QStringLiteral("owner")}};
}

// One test's window, route table and demo backend. A test acts on it, lets it settle, then reads
// the recorded requests.
struct Program
{
    Program()
        : harness([](platform::ProviderContainer &container) {
            return app::AppRouter::config(container);
        })
    {
        // Order matters: currentCorvaleEntry() takes the first badge for the current Corvale, so
        // the demo one must stay ahead of the second. Both are in place before any sign-in asks
        // for the list.
        demo.setMemberships(QJsonArray{membership(testing::DemoData::demoCorvaleId, "Demo"),
                                       membership(secondId, "Second")});
        // The :id part lets one answer serve both Corvales, so a switch finds a board list too.
        env().backend.on(
            QStringLiteral("GET"),
            QStringLiteral("/board/boards/corvale/:id/"),
            testing::Reply::json(200, QJsonArray{QJsonObject{{"id", "b1"}, {"name", "B"}}}));
        env().backend.on(QStringLiteral("GET"),
                         QStringLiteral("/chat/channels/"),
                         testing::Reply::json(200, QJsonArray{}));
        // A change in the auth box makes the router check its route again. The tests that drop the
        // token wait for /login after it.
        harness.router->refreshOn(&env().auth(), &platform::Box::changed);
        // The meeting view without a browser engine.
        meetings::MeetingPageLoader::setOverride(&meetingPages);
    }
    // The loader holds the address of a member, so the override is cleared here, in the
    // destructor's body, before the members are destroyed.
    ~Program() { meetings::MeetingPageLoader::setOverride(nullptr); }

    testing::TestEnvironment &env() { return harness.env; }

    // "METHOD path?query" of every request since the last call, in order.
    QStringList takeRequests()
    {
        // A request with the path /chat/channels/ and the query corvale_id=second-corvale becomes
        // "GET /chat/channels/?corvale_id=second-corvale"; without a query no question mark is
        // added.
        QStringList lines;
        for (const testing::RecordedRequest &request : env().backend.requests()) {
            QString line = request.method + QLatin1Char(' ') + request.path;
            if (!request.rawQuery.isEmpty())
                line += QLatin1Char('?') + request.rawQuery;
            lines.append(line);
        }
        // Clearing the record makes the next call start from here. Settle before calling, or a
        // late request of this step is counted in the next one.
        env().backend.clearRequests();
        return lines;
    }

    // Until every request is answered and handled and nothing animates.
    void settle() { QVERIFY(testing::waitUntilSettled(&harness.frame, *env().container)); }

    // Counts without clearing the record. The query is recorded apart from the path, so path is
    // given without it.
    int requestsTo(const QString &method, const QString &path) const
    {
        return int(harness.env.backend.requestsTo(method, path).size());
    }

    // The switcher's entry of the Corvale current now.
    QWidget *currentCorvaleEntry() const
    {
        // Null when the root page is not the shell, as on the login page, or its side navigation
        // is not there yet; callers check before they click.
        auto *gate = qobject_cast<shellns::ShellGate *>(harness.view->currentRootPage());
        if (!gate || !gate->sideNavigation())
            return nullptr;
        const QList<shellns::CorvaleBadge *> badges =
            gate->sideNavigation()->workspaceSidebar()->badges();
        // The demo Corvale is the first of the list, and the one made current at sign-in.
        return badges.isEmpty() ? nullptr : badges.constFirst();
    }

    void signIn()
    {
        // The login page must be the root page before the form is filled in, because
        // submitSignIn() works on whatever page it is handed. No go() is needed: a program without
        // a usable token comes to /login by itself.
        QTRY_COMPARE(harness.router->currentLocation(), QStringLiteral("/login"));
        testing::submitSignIn(harness.view->currentRootPage(), demo.email(), demo.password());
        QTRY_COMPARE(harness.router->currentLocation(), QStringLiteral("/chat"));
        // Landing on /chat sets off further requests; waiting here puts them all in the record
        // before the caller takes or clears it.
        settle();
    }

    // Stays ahead of demo, which is built with the address of this harness's backend and is
    // destroyed before it.
    testing::ScreenHarness harness;
    testing::DemoData demo{&harness.env.backend};
    testing::FakeMeetingPagePlugin meetingPages;
};

} // namespace

// Every test builds its own Program and drives it through the real route table, so the requests it
// compares are those the pages and services send by themselves. Answers are changed on the backend
// before the step that needs them.
class SessionFlowsTest : public QObject
{
    Q_OBJECT

private slots:
    // Four steps on one signed-in program, each closed by takeRequests(), so a list holds one
    // step's requests only. The lists are compared at the end, order included.
    void flowsSendTheirRequestsInOrder()
    {
        Program program;
        program.signIn();
        const QStringList signIn = program.takeRequests();

        shellns::CorvaleSwitch::switchTo(*program.env().container, secondId);
        program.settle();
        const QStringList corvaleSwitch = program.takeRequests();

        shellns::CorvaleSwitch::refreshAll(*program.env().container);
        program.settle();
        const QStringList refresh = program.takeRequests();

        meetings::MeetingNotifier &meeting =
            program.env().container->notifier(meetings::meetingProvider);
        // A meeting is left running so that the empty url after logout shows that signing out
        // ended it.
        meeting.start(QStringLiteral("http://127.0.0.1:1/conference/1/"), QStringLiteral("Live"));
        const QString setAside = program.env().boxes->directory()
                                 + QStringLiteral("/settings.sqlite.damaged-20261201T101010Z");
        // The temporary QFile creates an empty file and closes it at the end of this statement, so
        // no open handle stands in the way of its removal.
        QVERIFY(QFile(setAside).open(QIODevice::WriteOnly));
        shellns::SettingsScreens settings(*program.env().container, program.harness.view);
        // Waits for the whole sign-out to finish, since the next line reads the meeting's state
        // without retrying.
        testing::waitForTask(settings.logout());
        QVERIFY(!meeting.state().url);
        QTRY_COMPARE(program.harness.router->currentLocation(), QStringLiteral("/login"));
        program.settle();
        const QStringList signOut = program.takeRequests();
        QVERIFY(!program.env().auth().contains(token));
        // A copy set aside as damaged may hold the user's e-mail and name: it goes too.
        QVERIFY(!QFile::exists(setAside));

        const QString demoBoards =
            QStringLiteral("GET /board/boards/corvale/") + testing::DemoData::demoCorvaleId + "/";
        // The chat page shown at sign-in asks for its channels once the Corvale is chosen.
        const QString demoChannels =
            QStringLiteral("GET /chat/channels/?corvale_id=") + testing::DemoData::demoCorvaleId;
        // The last two lines carry the demo Corvale's id, which is known only once the membership
        // list has been answered, so they come after it.
        QCOMPARE(signIn,
                 QStringList({"POST /auth/login/",
                              "GET /core/corvales/member/",
                              "GET /notification/notifications/",
                              demoBoards,
                              demoChannels}));
        // The meeting history follows the Corvale: its first page is asked for again.
        const QString history = QStringLiteral(
            "GET /meet/meetings/my-meetings/?corvale=second-corvale&limit=20&offset=0");
        // The chat page on screen watches the channel list, which follows the Corvale too.
        const QString channels = QStringLiteral("GET /chat/channels/?corvale_id=second-corvale");
        // The memberships are not asked for again: a switch picks among those already loaded.
        QCOMPARE(corvaleSwitch,
                 QStringList({"GET /board/boards/corvale/second-corvale/", channels, history}));
        // The second Corvale is still current, so both lists carry its id. The boards are not part
        // of a refresh while the chat page is shown.
        QCOMPARE(refresh, QStringList({"GET /core/corvales/member/", history, channels}));
        // The list must end with the logout: a page that loaded its data again while the session
        // closes would add a third line.
        QCOMPARE(signOut, QStringList({"GET /users/user-profile/me/", "POST /auth/logout/"}));
    }

    // The session ends from the backend's side: no logout is called, yet the token, the user id,
    // the meeting and the set-aside copy must go as they do when signing out.
    void refusedTokenRoad()
    {
        Program program;
        program.signIn();
        // Drops the sign-in's requests, so the last comparison sees only what the refusal caused.
        program.takeRequests();
        meetings::MeetingNotifier &meeting =
            program.env().container->notifier(meetings::meetingProvider);
        meeting.start(QStringLiteral("http://127.0.0.1:1/conference/1/"), QStringLiteral("Live"));
        const QString setAside = program.env().boxes->directory()
                                 + QStringLiteral("/auth.sqlite.damaged-20261201T101010Z");
        QVERIFY(QFile(setAside).open(QIODevice::WriteOnly));
        program.demo.revokeTokens();
        // Revoking changes nothing in the window until a request is sent. Invalidating the
        // provider makes it load again, now with a token the backend refuses.
        program.env().container->invalidate(core::userCorvalesProvider);
        QTRY_COMPARE(program.harness.router->currentLocation(), QStringLiteral("/login"));
        program.settle();
        const QStringList refused = program.takeRequests();
        QVERIFY(!program.env().auth().contains(token));
        QVERIFY(!program.env().settings().contains(global::SettingsKeys::userId));
        QVERIFY(!QFile::exists(setAside));
        QVERIFY(!meeting.state().url);
        // One refused request and nothing after it: no second try, and no logout call with a token
        // that no longer counts.
        QCOMPARE(refused, QStringList({"GET /core/corvales/member/"}));
    }

    void signInAfterARefusedStoredTokenShowsTheFrame()
    {
        Program program;
        // The backend never issued this token, so the first request that carries it is refused.
        program.env().storeToken(QStringLiteral("stale"));
        program.harness.router->go(QStringLiteral("/chat"));
        // Proves the stored token was tried. The signed-out program can already stand on /login,
        // so the check after this one could otherwise pass before anything was sent.
        QTRY_VERIFY(
            !program.env()
                 .backend
                 .requestsTo(QStringLiteral("GET"), QStringLiteral("/core/corvales/member/"))
                 .isEmpty());
        QTRY_COMPARE(program.harness.router->currentLocation(), QStringLiteral("/login"));
        program.signIn();
        auto *gate = qobject_cast<shellns::ShellGate *>(program.harness.view->currentRootPage());
        QVERIFY(gate);
        // The location alone would also match a shell still stuck in an earlier phase, so the
        // phase is checked as well.
        QCOMPARE(gate->phase(), shellns::ShellGate::Phase::Frame);
    }

    // The board list failed to load: the page shows the error until a tap on the current
    // Corvale, which asks for the list again, and the board comes once the backend answers.
    void aTapOnTheCurrentCorvaleLoadsTheFailedBoardListAgain()
    {
        Program program;
        const QString path =
            QStringLiteral("/board/boards/corvale/") + testing::DemoData::demoCorvaleId + "/";
        // The handler reads this flag at each request, so setting it to false later changes the
        // answer without registering a new one.
        bool failing = true;
        program.env().backend.on(
            QStringLiteral("GET"),
            QStringLiteral("/board/boards/corvale/:id/"),
            [&failing](const testing::RecordedRequest &) {
                return failing ? testing::Reply::detail(500, QStringLiteral("Boards are down."))
                               : testing::Reply::json(
                                   200,
                                   QJsonArray{QJsonObject{{"id", testing::BoardDemo::smallBoardId},
                                                          {"name", "Small"}}});
            });
        program.signIn();
        program.harness.router->go(QStringLiteral("/board"));
        board::TaskBoardHome *home = nullptr;
        // The macro evaluates its condition again on each try, so home is filled in as soon as the
        // page exists.
        QTRY_VERIFY((home = program.harness.frame.findChild<board::TaskBoardHome *>()));
        QTRY_VERIFY2(home->errorText().startsWith(QStringLiteral("Error loading boards: ")),
                     qPrintable(home->errorText()));
        program.settle();
        // Checked again once all is quiet: the error has to stay until the tap, not give way to a
        // retry of its own.
        QVERIFY(home->errorText().startsWith(QStringLiteral("Error loading boards: ")));

        failing = false;
        // The count starts from zero, so the single request expected below is the tap's.
        program.env().backend.clearRequests();
        QWidget *entry = program.currentCorvaleEntry();
        QVERIFY(entry);
        testing::holdClickOn(entry);
        QTRY_COMPARE(program.requestsTo(QStringLiteral("GET"), path), 1);
        // The board's tasks show in its first view.
        auto *boardDemo = program.demo.findChild<testing::BoardDemo *>();
        QVERIFY(boardDemo);
        const QList<QJsonObject> tasks = boardDemo->tasksOf(testing::BoardDemo::smallBoardId);
        QVERIFY(!tasks.isEmpty());
        // The title comes from the demo data, so a change to the demo board's tasks needs no
        // change here.
        const QString title = tasks.constFirst().value(QStringLiteral("title")).toString();
        board::KanbanView *kanban = nullptr;
        // The null check comes first, as the view is created only after the boards arrive.
        QTRY_VERIFY((kanban = home->findChild<board::KanbanView *>()) && kanban->isVisible());
        const auto shows = [kanban, &title] {
            const board::TaskListModel *shown = kanban->shownTasks();
            for (int row = 0; row < shown->rowCount(); ++row) {
                if (shown->taskAt(row).title() == title)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(shows());
        QVERIFY(home->errorText().isEmpty());
        program.settle();
        // Still one after settling: showing the board must not ask for the list a second time.
        QCOMPARE(program.requestsTo(QStringLiteral("GET"), path), 1);
    }

    // Every list the switch refreshes that a failed load left on its error is asked again by a
    // tap on the current Corvale.
    void aTapOnTheCurrentCorvaleAsksAgainForEveryFailedList_data()
    {
        // route is the page to open in the program, path the backend request that page's list
        // depends on; /meet has three such lists, hence three rows.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::newRow("channels") << "/chat"
                                  << "/chat/channels/";
        QTest::newRow("rooms") << "/meet"
                               << "/meet/rooms/";
        QTest::newRow("meetings of the day") << "/meet"
                                             << "/meet/meetings/";
        QTest::newRow("meeting history") << "/meet"
                                         << "/meet/meetings/my-meetings/";
        QTest::newRow("boards") << "/board"
                                << "/board/boards/corvale/" + testing::DemoData::demoCorvaleId
                                       + "/";
    }

    void aTapOnTheCurrentCorvaleAsksAgainForEveryFailedList()
    {
        QFETCH(QString, route);
        QFETCH(QString, path);
        Program program;
        // Set before signing in, because some of these lists are already asked for then and would
        // otherwise load well.
        program.env().backend.on(
            QStringLiteral("GET"), path, testing::Reply::detail(500, QStringLiteral("Down.")));
        program.signIn();
        program.harness.router->go(route);
        // At least one rather than exactly one: the sign-in may have asked already, as it does for
        // the channels.
        QTRY_VERIFY(program.requestsTo(QStringLiteral("GET"), path) > 0);
        program.settle();
        program.env().backend.clearRequests();
        QWidget *entry = program.currentCorvaleEntry();
        QVERIFY(entry);
        testing::holdClickOn(entry);
        QTRY_VERIFY(program.requestsTo(QStringLiteral("GET"), path) > 0);
    }

    // A later start's route moves the running window there, and when the window comes to the
    // front the page shown has the keyboard, not the first control of the rail.
    void aHandedOverPageTakesTheKeyboard()
    {
        Program program;
        program.signIn();
        QWidget &window = program.harness.frame;
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The process id keeps two runs on one machine from listening under the same name.
        const QString name =
            QStringLiteral("pelorin-flows-") + QString::number(QCoreApplication::applicationPid());
        app::SingleInstance running;
        QVERIFY(running.listen(name));
        // The window is the connection's context object, so the handler runs in its thread and is
        // dropped with it.
        QObject::connect(&running,
                         &app::SingleInstance::routeReceived,
                         &window,
                         [&program, &window](const QString &route) {
                             app::RouteHandover::take(window, program.harness.router.get(), route);
                         });
        // The later start's terminal has the keyboard meanwhile.
        QWidget terminal;
        terminal.resize(200, 100);
        terminal.show();
        terminal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&terminal));

        // Runs on another thread because handOver() waits for the listening side, whose events are
        // handled on this one; called directly, it would hold up the loop that has to answer it.
        QFuture<bool> handed = QtConcurrent::run(
            [name] { return app::SingleInstance::handOver(name, QStringLiteral("/board"), 5000); });
        QTRY_COMPARE(program.harness.router->currentLocation(), QStringLiteral("/board"));
        QVERIFY(QTest::qWaitForWindowActive(&window));
        program.settle();
        QWidget *page = program.harness.view->currentPage();
        QVERIFY(page);
        // Focus may arrive after the window is active, so this retries. A control of the rail is
        // not inside the page and fails it; the message then names the widget that has the focus.
        QTRY_VERIFY2(page->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(QApplication::focusWidget()
                                    ? QApplication::focusWidget()->accessibleName()
                                    : QStringLiteral("nothing")));
        // Waits with the event loop running, since result() on an unfinished future would block
        // this thread.
        QTRY_VERIFY(handed.isFinished());
        QVERIFY(handed.result());
    }
};

QTEST_MAIN(SessionFlowsTest)
#include "session_flows_test.moc"
