/*
 * Drives a meeting through its notifier and checks the widgets that follow it. Shell builds a
 * module page, the layer and the restore card on one container and installs a fake page plugin as
 * the loader's override; the real loader is used only in the root part of the engine refusal test.
 * The tests start, minimise or end a meeting, by call or by click, then compare the notifier's
 * state with what the layer and the card show. Page creation, fading and removal of a view finish
 * in the event loop, so those checks poll with the QTRY macros.
 */
#include "meetings/widgets/meeting_layer.h"

#include "meetings/services/meeting_notifier.h"
#include "meetings/widgets/meeting_page_loader.h"
#include "meetings/widgets/meeting_page_rules.h"
#include "meetings/widgets/meeting_restore_card.h"
#include "meetings/widgets/meeting_web_view.h"
#include "tests/core/screens/screen_harness.h"
#include "tests/meetings/widgets/fake_meeting_page_plugin.h"
#include "tests/support/test_environment.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <unistd.h>

using namespace pelorin;
using namespace pelorin::meetings;

namespace {

// The module area with a page, the layer over it and the card under it, as the shell lays them.
struct Shell
{
    Shell()
    {
        // Set before the layer exists, so that the pages it asks for come from the fake.
        MeetingPageLoader::setOverride(&plugin);
        window.resize(800, 600);
        auto *column = new QVBoxLayout(&window);
        auto *area = new QWidget(&window);
        auto *grid = new QGridLayout(area);
        page = new QPushButton(QStringLiteral("Module page"), area);
        page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grid->addWidget(page, 0, 0);
        layer = new MeetingLayer(*env.container, area);
        // The same grid cell as the page, which lets the layer cover it with equal geometry.
        grid->addWidget(layer, 0, 0);
        column->addWidget(area, 1);
        card = new MeetingRestoreCard(*env.container, &window);
        column->addWidget(card);
        window.show();
    }
    // The override points at a member, so it is cleared before the members are destroyed.
    ~Shell() { MeetingPageLoader::setOverride(nullptr); }

    MeetingNotifier &meeting() { return env.container->notifier(meetingProvider); }

    // Members are destroyed in reverse order: the window with the layer and the card goes first,
    // then the plugin and the environment whose container they were built on.
    testing::TestEnvironment env;
    testing::FakeMeetingPagePlugin plugin;
    QWidget window;
    QPushButton *page = nullptr;
    MeetingLayer *layer = nullptr;
    MeetingRestoreCard *card = nullptr;
};

} // namespace

class MeetingLayerTest : public QObject
{
    Q_OBJECT

private slots:
    void noMeetingNoLayer()
    {
        Shell shell;
        QVERIFY(!shell.layer->isVisible());
        QVERIFY(!shell.card->isVisible());
        QVERIFY(!shell.layer->view());
    }

    void meetingCoversTheModuleArea()
    {
        Shell shell;
        shell.meeting().start("http://127.0.0.1:1/room/", "Standup");
        QVERIFY(shell.layer->isVisible());
        QCOMPARE(shell.layer->geometry(), shell.page->geometry());
        MeetingWebView *view = shell.layer->view();
        QVERIFY(view);
        QCOMPARE(view->title(), QStringLiteral("Standup"));
        QVERIFY2(testing::ScreenHarness::accessibilityFaults(view).isEmpty(),
                 qPrintable(testing::ScreenHarness::accessibilityFaults(view).join(',')));
        // The view is there at once, but its page may arrive later from the event loop.
        QTRY_VERIFY(view->page());
        QCOMPARE(view->page()->url(), QUrl("http://127.0.0.1:1/room/"));
        QTRY_VERIFY(!view->isPageLoading());
    }

    void minimiseFadesOutAndTheCardRestores()
    {
        Shell shell;
        shell.meeting().start("http://a/", "Standup");
        // A QPointer turns null if the view is deleted, so the later checks prove that minimising
        // kept this very view alive.
        QPointer<MeetingWebView> view = shell.layer->view();
        QTest::mouseClick(view->findChild<QPushButton *>("minimiseMeetingButton"), Qt::LeftButton);
        QVERIFY(shell.meeting().state().minimized);
        // Clicks pass through from the moment of minimising, before the fade has finished.
        QVERIFY(shell.layer->testAttribute(Qt::WA_TransparentForMouseEvents));
        QTRY_VERIFY(shell.card->isVisible());
        QCOMPARE(shell.card->text(), QStringLiteral("Standup in progress… tap to restore"));
        // Faded out over 300 ms, then hidden: the module page takes input again.
        QVERIFY(shell.layer->isVisible());
        QTRY_VERIFY(!shell.layer->isVisible());
        QCOMPARE(shell.layer->meetingOpacity(), 0.0);
        QVERIFY(view);
        QCOMPARE(shell.plugin.created, 1);

        QTest::mouseClick(shell.card, Qt::LeftButton);
        QVERIFY(!shell.meeting().state().minimized);
        QVERIFY(shell.layer->isVisible());
        QVERIFY(!shell.card->isVisible());
        QTRY_COMPARE(shell.layer->meetingOpacity(), 1.0);
        QCOMPARE(shell.layer->view(), view.data());
        // One page created and one load in total: restoring shows the running meeting again and
        // does not load its address anew.
        QCOMPARE(shell.plugin.last->loads, 1);
    }

    void cardCloseEndsTheMeeting()
    {
        Shell shell;
        shell.meeting().start("http://a/", "Standup");
        shell.meeting().minimize();
        QTRY_VERIFY(shell.card->isVisible());
        QTest::mouseClick(shell.card->closeButton(), Qt::LeftButton);
        // The address is optional, and its absence marks that no meeting is running.
        QVERIFY(!shell.meeting().state().url);
        QVERIFY(!shell.card->isVisible());
        QVERIFY(!shell.layer->isVisible());
        QVERIFY(!shell.layer->view());
    }

    void leaveEndsTheMeeting()
    {
        Shell shell;
        shell.meeting().start("http://a/", "Standup");
        QTest::mouseClick(shell.layer->view()->findChild<QPushButton *>("leaveMeetingButton"),
                          Qt::LeftButton);
        QVERIFY(!shell.meeting().state().url);
        QVERIFY(!shell.layer->view());
    }

    void newAddressLoadsInTheViewOnScreen()
    {
        Shell shell;
        shell.meeting().start("http://a/", "One");
        QPointer<MeetingWebView> first = shell.layer->view();
        QTRY_VERIFY(first->page());
        shell.meeting().start("http://b/", "Two");
        QCOMPARE(shell.layer->view(), first.data());
        QCOMPARE(first->title(), QStringLiteral("Two"));
        QCOMPARE(first->page()->url(), QUrl("http://b/"));

        // A meeting after none gets a new view.
        shell.meeting().end();
        // The view is removed with a delay, so the pointer may clear only after some turns of the
        // event loop.
        QTRY_VERIFY(!first);
        shell.meeting().start("http://c/", "Three");
        QVERIFY(shell.layer->view());
        // "One" and "Two" shared the first page, so "Three" brings the count to 2, not 3.
        QTRY_COMPARE(shell.plugin.created, 2);
    }

    // Run as root with the engine's sandbox on, the engine would end the program as it
    // starts: the view says so and the program goes on.
    void engineRefusalIsShownNotFatal_data()
    {
        QTest::addColumn<bool>("root");
        QTest::addColumn<QByteArray>("disable");
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("refused");
        QTest::newRow("root") << true << QByteArray() << QByteArray() << QStringList() << true;
        // A value of 0 does not count as switching the sandbox off, and neither does an unrelated
        // flag, so root is still refused.
        QTest::newRow("rootSwitchedOffByZero")
            << true << QByteArray("0") << QByteArray("--use-gl=egl") << QStringList() << true;
        QTest::newRow("rootWithoutSandbox")
            << true << QByteArray("1") << QByteArray() << QStringList() << false;
        // The switch has to be found among other flags; the next row has it among the program's
        // arguments instead.
        QTest::newRow("rootFlag") << true << QByteArray()
                                  << QByteArray("--use-fake-ui --no-sandbox") << QStringList()
                                  << false;
        QTest::newRow("rootArgument") << true << QByteArray() << QByteArray()
                                      << QStringList{"pelorin", "--no-sandbox"} << false;
        QTest::newRow("user") << false << QByteArray() << QByteArray() << QStringList() << false;
    }

    void engineRefusalIsShownNotFatal()
    {
        QFETCH(bool, root);
        QFETCH(QByteArray, disable);
        QFETCH(QByteArray, flags);
        QFETCH(QStringList, arguments);
        QFETCH(bool, refused);
        // The rule takes its conditions as arguments, so each row can be checked whichever user
        // runs the test.
        QCOMPARE(
            !meetings::MeetingPageRules::engineRefusal(root, disable, flags, arguments).isEmpty(),
            refused);
        // The rest needs a process that really runs as root, and applies just to the two root rows
        // that expect a refusal.
        if (!root || !refused || ::geteuid() != 0)
            return;
        // The real loader, as the program runs it.
        const QByteArray kept = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        Shell shell;
        // Shell has installed the fake, which would hide the refusal; clearing the override brings
        // the real loader back.
        MeetingPageLoader::setOverride(nullptr);
        shell.meeting().start("http://a/", "Standup");
        QTRY_VERIFY(shell.layer->view()->failureText().startsWith(
            QStringLiteral("Could not open the meeting: ")));
        QVERIFY(shell.layer->view()->failureText().contains(QStringLiteral("sandbox")));
        // The refusal has to come before the plugin is loaded, not from an engine that has already
        // started.
        QVERIFY(!MeetingPageLoader::isLoaded());
        if (!kept.isEmpty())
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", kept);
    }

    void invalidAddressShowsPlainText()
    {
        Shell shell;
        // An address with a script scheme is turned down inside the view, which stays in place to
        // show the reason.
        shell.meeting().start("javascript:alert(1)", "Bad");
        QTRY_COMPARE(shell.layer->view()->failureText(), QStringLiteral("Invalid meeting address"));
    }
};

QTEST_MAIN(MeetingLayerTest)
#include "meeting_layer_test.moc"
