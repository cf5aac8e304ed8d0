/*
 * Drives the application's shell from the outside: signs in to a demo backend, shows the real
 * window, and checks what a user would see, click or type. Each test builds its own Shell, which
 * wires a backend, a container, a router and a frame together, so no test depends on another. A
 * test may still change replies or stored settings after building its Shell, because the first
 * request is answered only once a wait lets events run. After that it waits for a gate phase,
 * reaches the navigation frame through the gate, and acts on it. State that must change within the
 * click is checked at once, and what follows later is polled.
 */
#include "board/services/board_providers.h"
#include "core/screens/create_corvale_form.h"
#include "core/services/corvale_service.h"
#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/avatar.h"
#include "global/widgets/control_input.h"
#include "global/widgets/focus_rules.h"
#include "platform/boxes/box.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/router/shell_route.h"
#include "shell/lumexa/lumexa_drag_handle.h"
#include "shell/lumexa/lumexa_panel.h"
#include "shell/settings_screen/settings_dialog.h"
#include "shell/side_nav/add_corvale_dialog.h"
#include "shell/side_nav/app_navigation_item.h"
#include "shell/side_nav/app_sidebar.h"
#include "shell/side_nav/corvale_badge.h"
#include "shell/side_nav/deleted_corvale_dialog.h"
#include "shell/side_nav/shell_gate.h"
#include "shell/side_nav/side_navigation.h"
#include "shell/side_nav/workspace_sidebar.h"
#include "tests/backend/demo_data.h"
#include "tests/support/settle.h"
#include "tests/support/test_environment.h"
#include "tests/support/user_input.h"

#include <QAccessible>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

using namespace pelorin;

namespace {

// Id of the membership that is not the demo one. Where both are listed it comes second, so its
// badge stands at index 1.
const QString secondId = QStringLiteral("second-corvale");

// Builds one entry of the member list as the backend sends it, with the corvale's own fields
// nested under a "corvale" key. Fields in extra win over the defaults: passing is_deleted as true
// replaces the false set here.
QJsonObject membership(const QString &id, const QString &name, const QJsonObject &extra = {})
{
    QJsonObject corvale{{QStringLiteral("id"), id},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("is_deleted"), false}};
    // Inserting under a key that exists replaces its value, which is what lets extra override a
    // default and not just add to it.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        corvale.insert(it.key(), it.value());
    return QJsonObject{{QStringLiteral("corvale"), corvale}};
}

// Makes a page with nothing on it but its path as accessible name, so that routing can be tested
// without the real modules.
platform::PageBuilder standIn(const QString &path)
{
    // The path is captured by value because the builder is kept in the router's configuration and
    // runs after this function has returned.
    return [path](const platform::RouteState &, QWidget *parent) {
        auto *page = new QWidget(parent);
        page->setAccessibleName(path);
        return page;
    };
}

// A page that needs its width as the chat page does: a list of fixed width beside a pane that
// says what to do.
platform::PageBuilder twoPanes(const QString &path)
{
    // The path is copied into the builder, which outlives this call. The widgets are owned by the
    // page, and the page by the parent it is given.
    return [path](const platform::RouteState &, QWidget *parent) {
        auto *page = new QWidget(parent);
        page->setAccessibleName(path);
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        auto *list = new QWidget(page);
        // The list never gives way, so a shortage of room falls wholly on the hint: a page 500
        // wide leaves it 200, and one 300 wide leaves nothing.
        list->setFixedWidth(300);
        row->addWidget(list);
        auto *hint = new QLabel(QStringLiteral("Select a chat to start messaging"), page);
        // Tests find the label by this name, and its presence also tells them that the page has
        // been built.
        hint->setObjectName(QStringLiteral("paneHint"));
        hint->setAlignment(Qt::AlignCenter);
        row->addWidget(hint, 1);
        return page;
    };
}

// Whether widget shows whole: inside each of its parents up to the window, and inside the window.
bool showsWhole(const QWidget *widget)
{
    // A widget with a hidden ancestor also counts as not visible here, so the walk below deals
    // with geometry alone.
    if (!widget->isVisible())
        return false;
    // Starts in the widget's own coordinates. Each step of the loop moves the rectangle into the
    // coordinates of the next parent up.
    QRect rect = widget->rect();
    for (const QWidget *at = widget; !at->isWindow(); at = at->parentWidget()) {
        // Position is relative to the parent, so this must come before the comparison with the
        // parent's rectangle. A widget 50 wide at x 10, in a parent at x 280 of a 300 wide window,
        // spans 10 to 59 and then 290 to 339, and so fails at the window.
        rect.translate(at->pos());
        // Every level is tested, since a scroll viewport in between can cut a widget that would
        // still lie within the window. Siblings drawn on top are not looked at, so overlap needs a
        // check of its own.
        if (!at->parentWidget()->rect().contains(rect))
            return false;
    }
    return true;
}

// The program's window cut down to the shell route, signed in to the demo backend.
struct Shell
{
    // Sets up the account first and the window last, so that the gate, once built, finds the
    // memberships and the token in place. It waits for nothing, which leaves a test free to change
    // replies and settings before its first wait.
    explicit Shell(const QJsonArray &memberships)
    {
        demo.setMemberships(memberships);
        env.storeToken(demo.issueToken());
        // The shell's modules ask for boards and channels as well. Empty lists answer them and
        // leave no board to be chosen.
        env.backend.on(QStringLiteral("GET"),
                       QStringLiteral("/board/boards/corvale/:id/"),
                       testing::Reply::json(200, QJsonArray{}));
        env.backend.on(QStringLiteral("GET"),
                       QStringLiteral("/chat/channels/"),
                       testing::Reply::json(200, QJsonArray{}));
        // The route builder keeps this raw pointer. It stays valid through teardown because env is
        // declared ahead of the frame and the router and is therefore destroyed after them.
        platform::ProviderContainer *c = env.container.get();
        platform::RouterConfig config;
        config.initialLocation = QStringLiteral("/chat");
        platform::ShellRoute shell;
        // The router hands over the navigator widget holding the current module page, and the gate
        // is built around it. All the routes listed under the shell share that one surrounding
        // page.
        shell.builder = [c](const platform::RouteState &, QWidget *navigator, QWidget *parent) {
            return new shell::ShellGate(*c, navigator, parent);
        };
        // Only "/meet" gets the page that needs width. Tests of layout go there, while the others
        // can stay on a blank page.
        shell.routes = {platform::Route{QStringLiteral("/chat"), standIn("/chat"), {}},
                        platform::Route{QStringLiteral("/meet"), twoPanes("/meet"), {}},
                        platform::Route{QStringLiteral("/board"), standIn("/board"), {}},
                        platform::Route{QStringLiteral("/doc"), standIn("/doc"), {}},
                        platform::Route{QStringLiteral("/mail"), standIn("/mail"), {}}};
        // The page for creating a corvale lies beside the shell route and not within it, so it is
        // shown without the gate around it.
        config.routes = {
            shell, platform::Route{QStringLiteral("/new/corvale"), standIn("/new/corvale"), {}}};
        router = std::make_unique<platform::Router>(std::move(config));
        view = new platform::RouterView(router.get());
        frame.setContent(view);
        // The starting size is wide enough for the page and the assistant panel side by side.
        // Tests of smaller windows resize the frame after construction.
        frame.resize(1280, 720);
        frame.show();
    }

    shell::ShellGate *gate() const
    {
        // Gives null when the root page is something other than the gate, so callers use it only
        // while a route inside the shell is current.
        return qobject_cast<shell::ShellGate *>(view->currentRootPage());
    }

    bool waitForPhase(shell::ShellGate::Phase phase)
    {
        // The gate is looked up again at each poll instead of being held. The wait ends as soon as
        // the phase matches and gives false after 4000 milliseconds.
        return QTest::qWaitFor([&] { return gate()->phase() == phase; }, 4000);
    }

    // Counts the member list requests recorded so far. Clearing the backend's record starts the
    // count again, which matters to the exact comparison in waitForFrameSettled().
    int corvaleRequests() const
    {
        return env.backend
            .requestsTo(QStringLiteral("GET"), QStringLiteral("/core/corvales/member/"))
            .size();
    }

    // The gate's load and the frame's own reload have both been answered.
    bool waitForFrameSettled()
    {
        // The order matters: the frame starts its own reload only once it exists, so waiting for
        // quiet before this phase could end too early.
        if (!waitForPhase(shell::ShellGate::Phase::Frame))
            return false;
        // Lets pending work finish before the count is taken. Without it a second request still on
        // its way would be missed and the count of 1 would prove nothing. The phase is tested
        // again afterwards, because a late answer could have moved the gate on.
        if (!testing::waitUntilSettled(*env.container))
            return false;
        // The gate's load is the frame's list: it is not asked for a second time.
        return corvaleRequests() == 1 && gate()->phase() == shell::ShellGate::Phase::Frame;
    }

    // Must stay the first member: demo takes the address of its backend while being constructed,
    // and members are constructed in the order of declaration.
    testing::TestEnvironment env;
    testing::DemoData demo{&env.backend};
    global::AppFrame frame;
    std::unique_ptr<platform::Router> router;
    // Kept only for looking up the current root page; Shell does not delete it itself.
    platform::RouterView *view = nullptr;
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot it is named after, which then runs once per row, and initTestCase() runs once before
// them all.
class ShellTest : public QObject
{
    Q_OBJECT

private slots:
    // Enter presses a focused button through the kit's input rule, as in the program.
    void initTestCase() { pelorin::global::ControlInput::install(qApp); }

    void gateShowsProgressThenFrame()
    {
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))});
        // Compared directly after construction, with no wait in between. Any processing of events
        // before this line could let the load finish and the Loading phase pass unseen.
        QCOMPARE(shell.gate()->phase(), shell::ShellGate::Phase::Loading);
        QVERIFY(shell.waitForPhase(shell::ShellGate::Phase::Frame));
    }

    void gateShowsTheFailure()
    {
        Shell shell(QJsonArray{});
        // Registered after the shell is built and before the first wait, so it replaces the demo
        // answer in time for the gate's first load.
        shell.env.backend.on(QStringLiteral("GET"),
                             QStringLiteral("/core/corvales/member/"),
                             testing::Reply::json(500, QJsonObject{}));
        QVERIFY(shell.waitForPhase(shell::ShellGate::Phase::Failed));
        // The whole text is compared, prefixes included, so a change in how errors are wrapped on
        // their way to the page shows up here.
        QCOMPARE(shell.gate()->errorText(),
                 QStringLiteral("Error: Exception: Failed to fetch user corvales"));
    }

    void failurePageRetries()
    {
        Shell shell(QJsonArray{});
        bool failing = true;
        const QJsonArray list{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))};
        // The answer is worked out for each request. The handler sees failing by reference, so
        // changing the local variable changes the next reply without registering anything again.
        shell.env.backend.on(QStringLiteral("GET"),
                             QStringLiteral("/core/corvales/member/"),
                             [&failing, list](const testing::RecordedRequest &) {
                                 return failing ? testing::Reply::json(500, QJsonObject{})
                                                : testing::Reply::json(200, list);
                             });
        QVERIFY(shell.waitForPhase(shell::ShellGate::Phase::Failed));
        QPushButton *retry = shell.gate()->retryButton();
        QVERIFY(retry->isVisible());
        QCOMPARE(retry->accessibleName(), QStringLiteral("Retry"));
        // Has to precede the click, because the retry sends a new request and that request must
        // meet the good answer.
        failing = false;
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(shell.waitForPhase(shell::ShellGate::Phase::Frame));
    }

    void failurePageSignsOut()
    {
        Shell shell(QJsonArray{});
        // Signing out must be possible even though the member list cannot be loaded, since
        // otherwise the user would be stuck on the failure page.
        shell.env.backend.on(QStringLiteral("GET"),
                             QStringLiteral("/core/corvales/member/"),
                             testing::Reply::json(500, QJsonObject{}));
        QVERIFY(shell.waitForPhase(shell::ShellGate::Phase::Failed));
        QPushButton *signOut = shell.gate()->signOutButton();
        QVERIFY(signOut->isVisible());
        QCOMPARE(signOut->accessibleName(), QStringLiteral("Sign out"));
        QTest::mouseClick(signOut, Qt::LeftButton);
        // Sign-out goes through a request, so the token's removal is polled for. By the time it is
        // gone the logout request must already be on record, which is why the count below is
        // compared without a wait.
        QTRY_VERIFY(!shell.env.auth().contains(global::SettingsKeys::token));
        QCOMPARE(
            shell.env.backend.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/logout/"))
                .size(),
            1);
    }

    void gateWithoutCorvaleShowsFirstCorvalePage()
    {
        // An empty list is a successful answer and must lead to the page for a first corvale, not
        // to the failure page.
        Shell shell(QJsonArray{});
        QVERIFY(shell.waitForPhase(shell::ShellGate::Phase::NoCorvale));
    }

    void invitationsAreLoadedOnlyWithoutCorvale_data()
    {
        QTest::addColumn<bool>("hasCorvale");
        QTest::newRow("userWithCorvale") << true;
        QTest::newRow("userWithoutCorvale") << false;
    }

    void invitationsAreLoadedOnlyWithoutCorvale()
    {
        QFETCH(bool, hasCorvale);
        Shell shell(hasCorvale ? QJsonArray{membership(testing::DemoData::demoCorvaleId,
                                                       QStringLiteral("Demo"))}
                               : QJsonArray{});
        // A function and not a stored number, so that the polling comparison below counts afresh
        // at each try.
        const auto invitations = [&shell] {
            return shell.env.backend
                .requestsTo(QStringLiteral("GET"), QStringLiteral("/core/corvales/invited/"))
                .size();
        };
        if (hasCorvale) {
            // A count of zero means something only once all loading has ended. Checked on reaching
            // the frame alone, it could pass just before a stray request went out.
            QVERIFY(shell.waitForFrameSettled());
            QCOMPARE(invitations(), 0);
        } else {
            QVERIFY(shell.waitForPhase(shell::ShellGate::Phase::NoCorvale));
            // The page appears first and its request may follow, so the count is polled until it
            // reaches 1.
            QTRY_COMPARE(invitations(), 1);
        }
    }

    void unknownStoredCorvaleSelectsTheFirst()
    {
        Shell shell(QJsonArray{membership(secondId, QStringLiteral("Second"))});
        // Written before the gate has loaded, as if left by an earlier session. No membership has
        // this id, so the gate has to store the first one it finds, here "second-corvale".
        shell.env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("gone"));
        QVERIFY(shell.waitForPhase(shell::ShellGate::Phase::Frame));
        QTRY_COMPARE(
            shell.env.settings().value(global::SettingsKeys::currentWorkspaceId).toString(),
            secondId);
    }

    void switchStoresTheIdBeforeTheListsReload()
    {
        Shell shell(QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo")),
                               membership(secondId, QStringLiteral("Second"))});
        QVERIFY(shell.waitForFrameSettled());
        // Board "7" belongs to the corvale being left. It is planted so that the test can see the
        // switch drop it.
        shell.env.settings().put(global::SettingsKeys::selectedBoardId, QStringLiteral("7"));
        shell::WorkspaceSidebar *strip = shell.gate()->sideNavigation()->workspaceSidebar();
        // The strip fills its badges from the loaded list, which can lag behind the frame itself,
        // so indexing is put off until both are there.
        QTRY_COMPARE(strip->badges().size(), 2);
        // Drops the requests made for the first corvale. The loop below demands the new id on all
        // the recorded ones, and the earlier ones would fail it.
        shell.env.backend.clearRequests();
        QTest::mouseClick(strip->badges().at(1), Qt::LeftButton);
        // Compared with no wait: the id must be stored within the click itself. If it were stored
        // later, the reloads set off by the click could go out under the old corvale.
        QCOMPARE(shell.env.settings().value(global::SettingsKeys::currentWorkspaceId).toString(),
                 secondId);
        QVERIFY(!shell.env.settings().contains(global::SettingsKeys::selectedBoardId));
        const QString boards =
            QStringLiteral("/board/boards/corvale/") + secondId + QStringLiteral("/");
        // Waits until the new corvale's boards have been asked for, so that the loop below has at
        // least one request to look at and cannot pass on an empty record.
        QTRY_VERIFY(!shell.env.backend.requestsTo(QStringLiteral("GET"), boards).isEmpty());
        // Looks at every request since the click, not just the one for boards, because any of the
        // lists could have been reloaded too early.
        for (const testing::RecordedRequest &request : shell.env.backend.requests()) {
            QVERIFY2(QString::fromUtf8(request.header("x-corvale-id")) == secondId,
                     qPrintable(request.method + QLatin1Char(' ') + request.path));
        }
        // The empty board list leaves no board chosen.
        QTRY_VERIFY(!shell.env.container->read(board::selectedBoardIdProvider).has_value());
    }

    void addDialogCreatesWithTheFullFormAndSwitches()
    {
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))});
        QVERIFY(shell.waitForFrameSettled());
        shell::WorkspaceSidebar *strip = shell.gate()->sideNavigation()->workspaceSidebar();
        strip->showAddCorvaleDialog();
        QVERIFY(strip->addDialog());
        // Drawn in the window over the whole of it, the name field first for the keyboard.
        QVERIFY(!strip->addDialog()->isWindow());
        // The dialog is a child of the window, so its geometry is already in window coordinates
        // and can be compared with the window's rectangle as it stands.
        QCOMPARE(strip->addDialog()->geometry(), shell.frame.window()->rect());
        core::CreateCorvaleForm *form = strip->addDialog()->form();
        QVERIFY(form);
        auto *nameField = form->findChild<QLineEdit *>(QStringLiteral("corvaleNameField"));
        QVERIFY(nameField);
        // Focus is given after the dialog is shown and can arrive with a later event, so it is
        // polled for.
        QTRY_VERIFY(nameField->hasFocus());
        form->findChild<QLineEdit *>(QStringLiteral("corvaleNameField"))
            ->setText(QStringLiteral("Ops"));
        // Clicked directly: the dialog's scroll box may hold them outside its viewport.
        form->findChild<QAbstractButton *>(QStringLiteral("privateChip"))->click();
        // Leaves only what the submission causes on record, so the count of 1 below shows that one
        // press sends one creation request.
        shell.env.backend.clearRequests();
        form->findChild<QPushButton *>(QStringLiteral("createCorvaleButton"))->click();
        // The id the demo backend is expected to give the new corvale. Settings, provider and
        // board request must all arrive at this same value.
        const QString created = QStringLiteral("demo-corvale-2");
        QTRY_COMPARE(
            shell.env.settings().value(global::SettingsKeys::currentWorkspaceId).toString(),
            created);
        QCOMPARE(shell.env.container->read(core::currentWorkspaceProvider), created);
        const auto posts =
            shell.env.backend.requestsTo(QStringLiteral("POST"), QStringLiteral("/core/corvales/"));
        QCOMPARE(posts.size(), 1);
        // The private chip must reach the backend as isPublic set to false. Comparing with a JSON
        // value also tells false from a missing field.
        QCOMPARE(posts.first().json().toObject().value(QStringLiteral("isPublic")),
                 QJsonValue(false));
        QTRY_VERIFY(!shell.env.backend
                         .requestsTo(QStringLiteral("GET"),
                                     QStringLiteral("/board/boards/corvale/") + created
                                         + QStringLiteral("/"))
                         .isEmpty());
        // Nothing here closes the dialog; it must go by itself once the corvale has been created
        // and chosen.
        QTRY_VERIFY(!strip->addDialog());
    }

    void lumexaPanelLivesOnlyWhileOpen()
    {
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))});
        QVERIFY(shell.waitForFrameSettled());
        shell::SideNavigation *frame = shell.gate()->sideNavigation();
        QVERIFY(!frame->lumexaPanel());
        frame->toggleLumexaPanel();
        // A guarded pointer turns null when the panel is destroyed, so the test can tell a deleted
        // panel from one that is merely hidden.
        QPointer<shell::LumexaPanel> first = frame->lumexaPanel();
        QVERIFY(first);
        // Leaves a draft behind, so that the empty field of the second panel proves that nothing
        // was carried over.
        first->findChild<QTextEdit *>()->setPlainText(QStringLiteral("Plan the week"));
        frame->toggleLumexaPanel();
        // The frame lets go of the panel within the toggle, while the object itself may be deleted
        // on a later turn of the event loop. Hence one direct check and one polled check.
        QVERIFY(!frame->lumexaPanel());
        QTRY_VERIFY(!first);
        frame->toggleLumexaPanel();
        shell::LumexaPanel *second = frame->lumexaPanel();
        QVERIFY(second);
        // A reopened panel starts anew: no messages, no answer in progress and an empty field.
        QVERIFY(second->messages().isEmpty());
        QVERIFY(!second->isTyping());
        QVERIFY(second->findChild<QTextEdit *>()->toPlainText().isEmpty());
    }

    void lumexaDragCountsFromTheHeldWidth()
    {
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))});
        QVERIFY(shell.waitForFrameSettled());
        shell::SideNavigation *frame = shell.gate()->sideNavigation();
        frame->toggleLumexaPanel();
        QWidget *handle = frame->lumexaHandle();
        QVERIFY(handle->isVisible());
        // Global positions are given outright: the handle moves as the panel widens.
        const auto send = [handle](QEvent::Type type, int globalX, Qt::MouseButtons buttons) {
            // The position within the handle stays the same through the whole drag. Only the
            // global x changes, so the widths below can come from nothing else.
            QMouseEvent event(type,
                              QPointF(3, 100),
                              QPointF(globalX, 100),
                              Qt::LeftButton,
                              buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(handle, &event);
        };
        // Moving left widens the panel, which starts at 420. The first move covers 600, so the
        // width would be 1020 and is held at 700.
        send(QEvent::MouseButtonPress, 1000, Qt::LeftButton);
        send(QEvent::MouseMove, 400, Qt::LeftButton);
        QCOMPARE(frame->lumexaWidth(), 700);
        // Goes back right by 50. Counted from the held 700 this gives 650; counted from the press
        // it would be 420 + 550 = 970 and stay at 700. The handle therefore answers at once when
        // the user turns back from the limit.
        send(QEvent::MouseMove, 450, Qt::LeftButton);
        QCOMPARE(frame->lumexaWidth(), 650);
        // The asked width changes with the event, but the panel takes it on with the next layout,
        // so its real width is polled for.
        QTRY_COMPARE(frame->lumexaPanel()->width(), 650);
        send(QEvent::MouseButtonRelease, 450, Qt::NoButton);
    }

    void narrowWindowNarrowsThePanelNotThePage()
    {
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))});
        QVERIFY(shell.waitForFrameSettled());
        shell::SideNavigation *frame = shell.gate()->sideNavigation();
        QWidget *window = frame->window();
        window->resize(800, 600);
        frame->toggleLumexaPanel();
        // The area holding the module page, found by object name, whose width the panel must not
        // squeeze below the minimum.
        QWidget *page = frame->findChild<QWidget *>(QStringLiteral("shellCentre"));
        QVERIFY(page);
        // Waits for the layout to settle first. The panel's width is then read directly, and must
        // lie below the asked 420 yet not under its own minimum.
        QTRY_VERIFY(page->width() >= shell::SideNavigation::minCentreWidth);
        QVERIFY(frame->lumexaPanel()->width() < 420);
        QVERIFY(frame->lumexaPanel()->width() >= shell::SideNavigation::minLumexaWidth);
        // The width asked for comes back with the room.
        QCOMPARE(frame->lumexaWidth(), 420);
        window->resize(1280, 720);
        QTRY_COMPARE(frame->lumexaPanel()->width(), 420);
    }

    // Opened from the top bar beside a page that needs its width: beside it where both fit, over
    // its right edge where they do not; the window keeps its size and the page is never cut.
    void assistantPanelStaysInsideTheWindow_data()
    {
        // Each row names a starting size, whether the panel then lies over the page, and a second
        // size chosen to turn that answer round. Both directions of the change are thus covered.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("overPage");
        QTest::addColumn<QSize>("resizedTo");
        QTest::newRow("1280x720") << QSize(1280, 720) << false << QSize(800, 600);
        QTest::newRow("800x600") << QSize(800, 600) << true << QSize(1280, 720);
    }

    void assistantPanelStaysInsideTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(bool, overPage);
        QFETCH(QSize, resizedTo);
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))});
        // Done before the frame is built, so the shell makes its first layout at the size under
        // test.
        shell.frame.resize(window);
        QVERIFY(shell.waitForFrameSettled());
        shell.frame.activateWindow();
        // Clicks and keys are sent as a user's would be, and keyboard focus goes only to an active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&shell.frame));
        shell.router->go(QStringLiteral("/meet"));
        QLabel *hint = nullptr;
        // The search is part of the polled expression, so it is repeated until the page exists,
        // and the hint is kept from the try that succeeds.
        QTRY_VERIFY((hint = shell.frame.findChild<QLabel *>(QStringLiteral("paneHint")))
                    && hint->isVisible());
        shell::SideNavigation *frame = shell.gate()->sideNavigation();
        // Finds a button by the name a screen reader would speak, skipping hidden ones, since a
        // control may exist in more than one place with only one of them on show.
        const auto named = [&shell](const QString &name) -> QToolButton * {
            for (QToolButton *button : shell.frame.findChildren<QToolButton *>()) {
                if (button->accessibleName() == name && button->isVisible())
                    return button;
            }
            return nullptr;
        };
        testing::clickOn(named(QStringLiteral("Lumexa")));
        QTRY_VERIFY(frame->lumexaPanel() && frame->lumexaPanel()->isVisible());
        shell::LumexaPanel *panel = frame->lumexaPanel();
        // Puts widgets with different parents into the frame's coordinates, without which their
        // rectangles could not be tested for overlap.
        const auto inWindow = [&shell](const QWidget *widget) {
            return QRect(widget->mapTo(&shell.frame, QPoint(0, 0)), widget->size());
        };
        // A label squeezed by its layout still lies whole inside its parents while its text is
        // cut. The width is therefore compared with what the text needs in its font.
        const auto hintWhole = [&] {
            return showsWhole(hint)
                   && hint->width() >= hint->fontMetrics().horizontalAdvance(hint->text());
        };
        QWidget *page = hint->parentWidget();
        QTRY_VERIFY(hintWhole() && showsWhole(panel));
        QCOMPARE(shell.frame.size(), window);
        QCOMPARE(frame->isLumexaOverPage(), overPage);
        // Overlap is measured from the drawn rectangles, which keeps the flag compared above
        // honest: the frame must not merely claim that the panel lies over the page.
        QTRY_COMPARE(inWindow(panel).intersects(inWindow(page)), overPage);
        // Over the page it leaves the top bar and its own button uncovered.
        if (overPage)
            QVERIFY(inWindow(frame->topBar()).bottom() < inWindow(panel).top());

        // The field, Send and the close control take the user's clicks where they are drawn.
        auto *field = panel->findChild<QTextEdit *>();
        QToolButton *send = named(QStringLiteral("Send"));
        QToolButton *close = named(QStringLiteral("Close panel"));
        QVERIFY(showsWhole(field) && showsWhole(send) && showsWhole(close));
        testing::clickOn(field);
        QTRY_VERIFY(field->hasFocus());
        testing::typeText(QStringLiteral("Plan"));
        testing::clickOn(send);
        // One sent text brings the list to two messages. The second may arrive later, so the count
        // is polled.
        QTRY_COMPARE(panel->messages().size(), 2);
        QVERIFY(hintWhole());

        // The user resizes the window with the panel open: the panel goes beside or over the
        // page again, and holds the window at no width of its own.
        shell.frame.resize(resizedTo);
        // The second size of each row calls for the opposite arrangement, so the flag must flip
        // while the panel stays open.
        QTRY_COMPARE(frame->isLumexaOverPage(), !overPage);
        QTRY_VERIFY(hintWhole() && showsWhole(panel) && showsWhole(close) && showsWhole(send));
        // The window must take the size asked for. A minimum width imposed by the panel or the
        // page would show here as a larger frame.
        QCOMPARE(shell.frame.size(), resizedTo);
        // Moving between beside and over must keep the same conversation, so the messages must
        // survive the change.
        QCOMPARE(panel->messages().size(), 2);
        testing::clickOn(close);
        QTRY_VERIFY(!frame->lumexaPanel());
        QTRY_VERIFY(hintWhole());
        QCOMPARE(shell.frame.size(), resizedTo);
    }

    void switcherClosesAndOpensAgain_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("lumexaOpen");
        QTest::addColumn<bool>("byKeyboard");
        // Three sizes, the assistant open or closed, and mouse or keyboard make 12 rows, with
        // names such as "800x600/assistantOpen/keyboard".
        for (const QSize size : {QSize(1280, 720), QSize(800, 600), QSize(1920, 1080)}) {
            for (const bool lumexa : {false, true}) {
                for (const bool keyboard : {false, true}) {
                    QTest::addRow("%dx%d/%s/%s",
                                  size.width(),
                                  size.height(),
                                  lumexa ? "assistantOpen" : "assistantClosed",
                                  keyboard ? "keyboard" : "mouse")
                        << size << lumexa << keyboard;
                }
            }
        }
    }

    void switcherClosesAndOpensAgain()
    {
        QFETCH(QSize, window);
        QFETCH(bool, lumexaOpen);
        QFETCH(bool, byKeyboard);
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))});
        shell.frame.resize(window);
        QVERIFY(shell.waitForFrameSettled());
        shell.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shell.frame));
        shell::SideNavigation *frame = shell.gate()->sideNavigation();
        if (lumexaOpen)
            frame->toggleLumexaPanel();
        // The keyboard path sends Space to whatever holds the focus, so the button is focused
        // first, with the reason Tab would give. The mouse path clicks where the button is drawn.
        const auto press = [byKeyboard](QWidget *button) {
            QVERIFY(button && button->isVisible());
            if (byKeyboard) {
                button->setFocus(Qt::TabFocusReason);
                testing::tapKey(Qt::Key_Space);
            } else {
                testing::clickOn(button);
            }
        };
        // Searched afresh at each call, because closing and opening the strip changes which button
        // is on show, and a kept pointer could be out of date.
        const auto named = [&shell](const QString &name) -> QWidget * {
            const QList<QToolButton *> buttons = shell.frame.findChildren<QToolButton *>();
            for (QToolButton *button : buttons) {
                if (button->accessibleName() == name && button->isVisible())
                    return button;
            }
            return nullptr;
        };
        const QString closeName = QStringLiteral("Close Corvale Switcher");
        const QString openName = QStringLiteral("Open Corvale Switcher");
        // A narrow window starts without the strip.
        QTRY_VERIFY(named(closeName) || named(openName));
        // Two rounds make sure of a close in every row. If the strip starts hidden, round 0 only
        // opens it and round 1 closes and opens it; if it starts shown, both rounds do both.
        for (int round = 0; round < 2; ++round) {
            if (named(closeName)) {
                press(named(closeName));
                // The strip must be gone from the frame as soon as it is closed, whereas the
                // button that brings it back may appear a little later and is polled for.
                QVERIFY(!frame->workspaceSidebar());
                QTRY_VERIFY(named(openName));
            }
            press(named(openName));
            QTRY_VERIFY(frame->workspaceSidebar() && frame->workspaceSidebar()->isVisible());
            QTRY_VERIFY(named(closeName));
        }
        // Working the switcher must leave the assistant as it was, open or closed.
        QCOMPARE(bool(frame->lumexaPanel()), lumexaOpen);
    }

    void dataRefreshTouchesBoardsOnlyWithABoard_data()
    {
        QTest::addColumn<bool>("withBoard");
        QTest::newRow("noBoard") << false;
        QTest::newRow("boardChosen") << true;
    }

    void dataRefreshTouchesBoardsOnlyWithABoard()
    {
        QFETCH(bool, withBoard);
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))});
        int boardLoads = 0;
        // Put in place before the frame loads, so each load of the tasks goes through the counter.
        // The ready empty list lets it finish without a request.
        shell.env.container->overrideWith(
            board::getAllTasksProvider, [&boardLoads](platform::Ref &) {
                ++boardLoads;
                return platform::detail::readyTask<QList<board::Task>>({});
            });
        QVERIFY(shell.waitForFrameSettled());
        // Sets the chosen board directly in the container, because the backend's board list is
        // empty and offers none to click.
        if (withBoard)
            shell.env.container->notifier(board::selectedBoardIdProvider)
                .setState(QStringLiteral("7"));
        QObject context;
        // Keeps the tasks provider in use as an open board page would, so that a refresh has
        // something to load again. The watch is tied to context and ends with it.
        shell.env.container->watch(board::getAllTasksProvider, &context, [](const auto &) {});
        // Watching may itself cause a load. Taking the count after it means that only loads due to
        // the refresh are measured.
        const int before = boardLoads;
        const int corvaleLoads =
            shell.env.backend
                .requestsTo(QStringLiteral("GET"), QStringLiteral("/core/corvales/member/"))
                .size();
        shell::AppSidebar *sidebar = shell.gate()->sideNavigation()->appSidebar();
        QTest::mouseClick(sidebar->refreshButton(), Qt::LeftButton);
        // Compared straight after the click, so the reload of tasks has to begin within it: one
        // more load with a board chosen, none without.
        QCOMPARE(boardLoads - before, withBoard ? 1 : 0);
        QTRY_COMPARE(shell.frame.currentMessage(), QStringLiteral("Refresh successful"));
        // The member list is fetched again in both rows, exactly once more than before the click.
        QTRY_COMPARE(
            shell.env.backend
                .requestsTo(QStringLiteral("GET"), QStringLiteral("/core/corvales/member/"))
                .size(),
            corvaleLoads + 1);
    }

    void dataRefreshThatFailsSaysSo()
    {
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))});
        QVERIFY(shell.waitForFrameSettled());
        // Replaced only after the frame has settled, so the first load succeeds and the refresh is
        // the request that meets the 503.
        shell.env.backend.on(QStringLiteral("GET"),
                             QStringLiteral("/core/corvales/member/"),
                             testing::Reply::raw(503, "down"));
        QStringList shown;
        // Collects each message as it is shown. The frame's current message is only the latest, so
        // a success notice soon replaced by the failure would otherwise go unnoticed.
        QObject::connect(
            &shell.frame,
            &global::AppFrame::messageShown,
            [&shown](const QString &text, global::MessageKind) { shown.append(text); });
        shell::AppSidebar *sidebar = shell.gate()->sideNavigation()->appSidebar();
        QTest::mouseClick(sidebar->refreshButton(), Qt::LeftButton);
        QTRY_VERIFY(shell.frame.currentMessage().startsWith(QStringLiteral("Refresh failed: ")));
        QVERIFY(
            shell.frame.currentMessage().contains(QStringLiteral("Failed to fetch user corvales")));
        // Checked after the failure has appeared, when the list holds whatever came before it.
        QVERIFY(!shown.contains(QStringLiteral("Refresh successful")));
    }

    void pendingDeletionNotice_data()
    {
        QTest::addColumn<QJsonValue>("deletedAt");
        QTest::addColumn<QStringList>("lines");
        // Taken from the clock, so the remaining time stays the same on any day the test runs: 30
        // days of grace less 10 gone gives the 20 in the expected text.
        const QDateTime tenDaysAgo = QDateTime::currentDateTime().addDays(-10);
        QTest::newRow("tenDaysAgo")
            << QJsonValue(tenDaysAgo.toString(Qt::ISODate))
            << QStringList{
                   QStringLiteral("\u201CGone\u201D was deleted by ann@x.io."),
                   tenDaysAgo.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                   QStringLiteral(
                       "This corvale and its data will be permanently deleted in 20 days.")};
        // With a date that cannot be read the line showing it is left out, which makes two lines
        // instead of three, and the full 30 days are stated.
        QTest::newRow("unreadableDate")
            << QJsonValue(QStringLiteral("yesterday"))
            << QStringList{
                   QStringLiteral("\u201CGone\u201D was deleted by ann@x.io."),
                   QStringLiteral(
                       "This corvale and its data will be permanently deleted in 30 days.")};
    }

    void pendingDeletionNotice()
    {
        QFETCH(QJsonValue, deletedAt);
        QFETCH(QStringList, lines);
        // Laid over the defaults of membership(). User 1 is listed as admin, matching the user id
        // stored below, so that the notice has a reason to offer the button that cancels the
        // deletion.
        const QJsonObject deleted{
            {QStringLiteral("is_deleted"), true},
            {QStringLiteral("deleted_at"), deletedAt},
            {QStringLiteral("deleted_by_email"), QStringLiteral("ann@x.io")},
            {QStringLiteral("members"),
             QJsonArray{
                 QJsonObject{{QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), 1}}},
                             {QStringLiteral("role"), QStringLiteral("admin")}}}}};
        Shell shell(QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo")),
                               membership(secondId, QStringLiteral("Gone"), deleted)});
        // Stored before the frame loads, so that the strip can tell which of the members is the
        // current user.
        shell.env.settings().put(global::SettingsKeys::userId, 1);
        QVERIFY(shell.waitForPhase(shell::ShellGate::Phase::Frame));
        shell::WorkspaceSidebar *strip = shell.gate()->sideNavigation()->workspaceSidebar();
        // A corvale awaiting deletion keeps its badge. Clicking that badge opens the notice
        // instead of switching.
        QTRY_COMPARE(strip->badges().size(), 2);
        QTest::mouseClick(strip->badges().at(1), Qt::LeftButton);
        QVERIFY(strip->deletedNotice());
        QCOMPARE(strip->deletedNotice()->lines(), lines);
        QVERIFY(strip->deletedNotice()->cancelDeletionButton());
        // In the window over the whole of it; Escape closes it and a tap opens it again.
        QVERIFY(!strip->deletedNotice()->isWindow());
        QCOMPARE(strip->deletedNotice()->geometry(), shell.frame.window()->rect());
        // Sent to the close button, which is inside the notice, so the key has to be handled for
        // the notice as a whole and not by one widget alone.
        QTest::keyClick(strip->deletedNotice()->closeButton(), Qt::Key_Escape);
        QTRY_VERIFY(!strip->deletedNotice());
        QTest::mouseClick(strip->badges().at(1), Qt::LeftButton);
        QVERIFY(strip->deletedNotice());
        // Answers for any corvale id. It is registered just before the click that needs it.
        shell.env.backend.on(QStringLiteral("POST"),
                             QStringLiteral("/core/corvales/:id/cancel-deletion/"),
                             testing::Reply::json(200, QJsonObject{}));
        strip->deletedNotice()->cancelDeletionButton()->click();
        QTRY_COMPARE(shell.frame.currentMessage(), QStringLiteral("Deletion cancelled."));
        // Cancelling the deletion must not switch corvales, so the one stored as current is still
        // the demo one.
        QCOMPARE(shell.env.settings().value(global::SettingsKeys::currentWorkspaceId).toString(),
                 testing::DemoData::demoCorvaleId);
    }
    void navigationEntriesTakeFocusAndKeys_data()
    {
        QTest::addColumn<int>("key");
        // The same steps run for both keys. Return depends on the input rule installed in
        // initTestCase().
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    void navigationEntriesTakeFocusAndKeys()
    {
        QFETCH(int, key);
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))});
        QVERIFY(shell.waitForFrameSettled());
        shell.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shell.frame));
        shell::AppSidebar *bar = shell.gate()->sideNavigation()->appSidebar();
        const QList<shell::AppNavigationItem *> items =
            bar->findChildren<shell::AppNavigationItem *>();
        shell::AppNavigationItem *board = nullptr;
        // Checks the rule for each entry on the way and keeps the one for "/board", which is the
        // entry worked by keyboard below.
        for (shell::AppNavigationItem *item : items) {
            if (item->entry().route == QStringLiteral("/board"))
                board = item;
            // Every entry that can be opened is a Tab stop; a coming one names its badge.
            if (item->entry().comingSoon)
                QCOMPARE(item->accessibleName(), item->entry().name + QStringLiteral(", soon"));
            else
                QVERIFY(item->focusPolicy() & Qt::TabFocus);
        }
        QVERIFY(board);
        // The module chosen at start shows chosen at once; a move to another one fades.
        const auto chosen = std::find_if(
            items.cbegin(), items.cend(), [](const auto *item) { return item->isSelected(); });
        QVERIFY(chosen != items.cend());
        QVERIFY(!(*chosen)->isHighlightFading());
        board->setFocus(Qt::TabFocusReason);
        QVERIFY(board->hasFocus());
        QTest::keyClick(board, Qt::Key(key));
        // The route can change after the key event, so it is polled for. The selection and the
        // fade are then read directly.
        QTRY_COMPARE(shell.router->currentLocation(), QStringLiteral("/board"));
        QVERIFY(board->isSelected());
        // Has to be read before any further wait, since the fade ends by itself, which the next
        // line waits for.
        QVERIFY(board->isHighlightFading());
        QTRY_VERIFY(!board->isHighlightFading());
    }

    void aRouteHighlightsItsOwnEntry()
    {
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))});
        QVERIFY(shell.waitForFrameSettled());
        shell::AppSidebar *bar = shell.gate()->sideNavigation()->appSidebar();
        // Reached by a route (a link), not by the rail: the page's own entry shows chosen.
        shell.router->go(QStringLiteral("/doc"));
        QTRY_COMPARE(shell.router->currentLocation(), QStringLiteral("/doc"));
        const QList<shell::AppNavigationItem *> items =
            bar->findChildren<shell::AppNavigationItem *>();
        // Guards the loop below, which would pass without checking anything if the rail had no
        // entries.
        QVERIFY(!items.isEmpty());
        // Tests each entry and not just the one for "/doc", so an earlier entry that stayed
        // highlighted would fail too.
        for (const shell::AppNavigationItem *item : items)
            QTRY_COMPARE(item->isSelected(), item->entry().route == QStringLiteral("/doc"));
        // The avatar that opens the settings is a button to screen readers.
        QAccessibleInterface *avatar = QAccessible::queryAccessibleInterface(bar->avatar());
        QVERIFY(avatar);
        QCOMPARE(avatar->role(), QAccessible::Button);
        // The role alone only names the avatar a button. Assistive tools press it through the
        // action interface, which must therefore exist and offer the press action.
        QVERIFY(avatar->actionInterface());
        QVERIFY(avatar->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }

    void aRouteBringsItsEntryIntoViewInAShortWindow()
    {
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))});
        QVERIFY(shell.waitForFrameSettled());
        shell.gate()->window()->resize(800, 600);
        // The last entries lie below a short rail; a route to one scrolls it into view.
        shell.router->go(QStringLiteral("/mail"));
        QTRY_COMPARE(shell.router->currentLocation(), QStringLiteral("/mail"));
        // The entry has to be chosen and also lie whole within the viewport. Its rectangle is
        // mapped into viewport coordinates, so a scrolled-out entry falls below or above the
        // viewport's own rectangle.
        const auto mailInView = [&shell] {
            shell::AppSidebar *bar = shell.gate()->sideNavigation()->appSidebar();
            QWidget *viewport = bar->entryScroll()->viewport();
            for (shell::AppNavigationItem *item : bar->items()) {
                if (item->entry().route == QStringLiteral("/mail"))
                    return item->isSelected()
                           && viewport->rect().contains(
                               QRect(item->mapTo(viewport, QPoint(0, 0)), item->size()));
            }
            return false;
        };
        // Selecting and scrolling both follow the route change, so the two conditions are polled
        // together.
        QTRY_VERIFY(mailInView());
    }

    // At 1280x720 every entry shows without scrolling, collapsed or expanded, with the strip or
    // without it (its open button then stands under the avatar); at 800x600 with the strip, the
    // entries pack closer so that none lies below the rail's edge with only its badge showing.
    void railShowsEveryEntry_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<bool>("stripShown");
        // Two sizes, collapsed or expanded, and with or without the strip make 8 rows, with names
        // such as "1280x720/expanded/withStrip".
        for (const QSize size : {QSize(1280, 720), QSize(800, 600)}) {
            for (const bool expanded : {false, true}) {
                for (const bool strip : {true, false}) {
                    QTest::addRow("%dx%d/%s/%s",
                                  size.width(),
                                  size.height(),
                                  expanded ? "expanded" : "collapsed",
                                  strip ? "withStrip" : "withoutStrip")
                        << size << expanded << strip;
                }
            }
        }
    }

    void railShowsEveryEntry()
    {
        QFETCH(QSize, window);
        QFETCH(bool, expanded);
        QFETCH(bool, stripShown);
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))});
        shell.frame.resize(window);
        QVERIFY(shell.waitForFrameSettled());
        // Confirms that the window keeps the size asked for. If its contents forced it larger, the
        // entries would fit for the wrong reason.
        QTRY_COMPARE(shell.frame.size(), window);
        shell::SideNavigation *frame = shell.gate()->sideNavigation();
        shell::AppSidebar *bar = frame->appSidebar();
        if (expanded) {
            // The rail starts collapsed and this button toggles it. The state is read from the
            // first entry, since that shows the change has reached the entries.
            testing::clickOn(bar->collapseButton());
            QTRY_VERIFY(!bar->items().constFirst()->isCollapsed());
        }
        if (!stripShown) {
            QToolButton *close = nullptr;
            for (QToolButton *button : shell.frame.findChildren<QToolButton *>()) {
                if (button->accessibleName() == QStringLiteral("Close Corvale Switcher"))
                    close = button;
            }
            QVERIFY(close);
            testing::clickOn(close);
            QTRY_VERIFY(bar->openSwitcherButton()->isVisible());
        }
        QWidget *viewport = bar->entryScroll()->viewport();
        // Two conditions that support each other: each entry lies whole in the viewport, and the
        // scroll bar has no range, so nothing below the last entry could be scrolled to either.
        const auto everyEntryShown = [bar, viewport] {
            for (shell::AppNavigationItem *item : bar->items()) {
                if (!viewport->rect().contains(
                        QRect(item->mapTo(viewport, QPoint(0, 0)), item->size())))
                    return false;
            }
            return bar->entryScroll()->verticalScrollBar()->maximum() == 0;
        };
        QTRY_VERIFY(everyEntryShown());
    }

    // However short the window, the entries scroll above a rule, and the avatar under it shows
    // whole with nothing of an entry or of its badge drawn on it or against it.
    void railEntriesStayAboveTheAvatar_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("expanded");
        // Three sizes and two rail states make 6 rows. The height of 420 is the one that leaves
        // the entries least room.
        for (const QSize size : {QSize(1280, 720), QSize(800, 600), QSize(800, 420)}) {
            for (const bool expanded : {false, true}) {
                QTest::addRow(
                    "%dx%d/%s", size.width(), size.height(), expanded ? "expanded" : "collapsed")
                    << size << expanded;
            }
        }
    }

    void railEntriesStayAboveTheAvatar()
    {
        QFETCH(QSize, window);
        QFETCH(bool, expanded);
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo"))});
        shell.frame.resize(window);
        QVERIFY(shell.waitForFrameSettled());
        shell::AppSidebar *bar = shell.gate()->sideNavigation()->appSidebar();
        if (expanded) {
            testing::clickOn(bar->collapseButton());
            QTRY_VERIFY(!bar->items().constFirst()->isCollapsed());
        }
        // The line between the scrolling entries and the avatar, found by object name. Everything
        // below is measured against it.
        auto *rule = bar->findChild<QFrame *>(QStringLiteral("entriesEnd"));
        QVERIFY(rule);
        const auto inBar = [bar](const QWidget *widget) {
            return QRect(widget->mapTo(bar, QPoint(0, 0)), widget->size());
        };
        QWidget *viewport = bar->entryScroll()->viewport();
        // From top to bottom it wants the viewport's end, the rule, then the avatar, none
        // touching. At least 8 pixels must also lie between the entries and the avatar: a viewport
        // ending at 300, a rule at 303 and an avatar at 307 are in order but fail, as the gap is
        // 7.
        const auto avatarKept = [&] {
            const QRect avatar = inBar(bar->avatar());
            const QRect line = inBar(rule);
            const QRect shownEntries = inBar(viewport);
            if (!bar->avatar()->isVisible() || !bar->rect().contains(avatar) || !rule->isVisible()
                || line.bottom() >= avatar.top() || shownEntries.bottom() >= line.top()
                || avatar.top() - shownEntries.bottom() < 8)
                return false;
            // Every entry, badge included, is drawn inside the list's viewport.
            for (shell::AppNavigationItem *item : bar->items()) {
                // An entry reaches past the viewport when scrolled, so only the part that shows is
                // compared with the rule. An entry scrolled out completely gives an empty
                // rectangle and is passed over.
                const QRect drawn = inBar(item).intersected(shownEntries);
                if (!drawn.isEmpty() && drawn.bottom() >= line.top())
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(avatarKept());
        // Scrolled to the end (a turn moves a page at most), the last entry shows whole above the
        // rule.
        shell::AppNavigationItem *last = bar->items().constLast();
        const auto lastShown = [viewport, last] {
            return viewport->rect().contains(
                QRect(last->mapTo(viewport, QPoint(0, 0)), last->size()));
        };
        // Turns the wheel only as far as needed and gives up after 20 turns, so a list that does
        // not scroll ends in a failed check and not in an endless loop.
        for (int turn = 0; turn < 20 && !lastShown(); ++turn)
            testing::turnWheelOver(viewport, -3);
        QVERIFY(lastShown());
        // Scrolling has moved the entries, so the spacing around the avatar is checked again in
        // the end position.
        QVERIFY(avatarKept());
    }

    void switcherAndAvatarSpeakWhatTheyDraw()
    {
        Shell shell(
            QJsonArray{membership(testing::DemoData::demoCorvaleId, QStringLiteral("Demo Crew")),
                       membership(secondId, QStringLiteral("Second"))});
        QVERIFY(shell.waitForFrameSettled());
        shell.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shell.frame));
        shell::WorkspaceSidebar *strip = shell.gate()->sideNavigation()->workspaceSidebar();
        QTRY_COMPARE(strip->badges().size(), 2);
        // Nothing has been chosen in this test, so the first membership is the current one and its
        // badge is at index 0.
        shell::CorvaleBadge *current = strip->badges().at(0);
        QCOMPARE(current->accessibleName(), QStringLiteral("Demo Crew"));
        // The initials are what the badge draws, so the spoken description has to begin with them,
        // in addition to the full name given as accessible name.
        QVERIFY(current->accessibleDescription().startsWith(current->entry().initials));
        QVERIFY(current->accessibleDescription().contains(QStringLiteral("current")));
        QVERIFY(current->focusPolicy() & Qt::TabFocus);

        // Enter on the avatar opens the settings dialog; Tab stays inside it; Escape closes it.
        global::Avatar *avatar = shell.gate()->sideNavigation()->appSidebar()->avatar();
        QVERIFY(avatar->focusPolicy() & Qt::TabFocus);
        avatar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(avatar, Qt::Key_Return);
        shell::SettingsDialog *dialog = nullptr;
        // The dialog is created in answer to the key, so the search is repeated until it is found.
        // It sits within the window, which is why a search from the window reaches it.
        QTRY_VERIFY((dialog = shell.frame.window()->findChild<shell::SettingsDialog *>()));
        // Waits for the focus to move into the dialog, because the Tab presses below are sent to
        // whichever widget holds it.
        QTRY_VERIFY(QApplication::focusWidget()
                    && dialog->isAncestorOf(QApplication::focusWidget()));
        // The number of stops sets the length of the walk below. Requiring more than 3 keeps that
        // walk from being trivial.
        const int stops = int(global::FocusRules::tabStops(dialog->panel()).size());
        QVERIFY(stops > 3);
        QWidget *close = dialog->findChild<QWidget *>(QStringLiteral("settingsCloseButton"));
        QVERIFY(global::FocusRules::tabStops(dialog->panel()).contains(close));
        // Goes two presses past the number of stops, so the focus has to wrap: with 5 stops, 7
        // presses run off the end and back to the start. Leaving the panel at any step fails.
        for (int i = 0; i < stops + 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(dialog->panel()->isAncestorOf(QApplication::focusWidget()));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(dialog->panel()->isAncestorOf(QApplication::focusWidget()));
        // The dialog is destroyed after Escape, and a plain pointer could not be tested then,
        // while this one turns null.
        QPointer<shell::SettingsDialog> guard(dialog);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!guard);
    }
};

// Supplies main() with an application object and runs the slots. The class is declared in a source
// file, so its generated meta-object code has to be included after it.
QTEST_MAIN(ShellTest)
#include "shell_test.moc"
