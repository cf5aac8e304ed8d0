/*
 * Runs the program's real start-up against temporary data folders and checks where the router ends
 * up. Most tests build a Run, start it, change the token in the auth box and watch the router's
 * location follow. What a first Run leaves in the data folder and the credential store is the
 * input of the second one, which is how sessions, damaged files and stored keys are tested. Pure
 * rules, such as the redirect, the route argument and the wording of the reset message, are
 * checked from tables without a start. Router moves can come later than the change that causes
 * them, so many checks poll.
 */
#include "app_router/app_router.h"

#include "app_router/startup.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/signal_waiter.h"
#include "global/widgets/app_frame.h"
#include "meetings/screens/meeting_landing_host.h"
#include "meetings/screens/meeting_landing_page.h"
#include "meetings/widgets/meeting_dialog.h"
#include "platform/boxes/box.h"
#include "platform/boxes/box_store.h"
#include "platform/credentials/in_memory_credential_store.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "tests/backend/demo_data.h"
#include "tests/backend/fake_backend.h"
#include "tests/support/settle.h"
#include "tests/support/user_input.h"
#include "tests/support/wait_for_task.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace pelorin;
using app::AppRouter;

namespace {

// One run of the program's start-up against a data folder and a credential store that
// outlive it, as a second run on the same machine would see them.
struct Run
{
    // The store is shared with the test, which can hand the same one to a later Run or look into
    // it afterwards.
    Run(const QString &dataDir,
        const QString &envFile,
        std::shared_ptr<platform::CredentialStore> store,
        const QString &initialRoute = {})
        : startup({dataDir, envFile, std::move(store), initialRoute}, container, window)
    {}

    // Waits for the start-up coroutine to finish and returns its answer, false when start-up
    // stopped early.
    bool start() { return pelorin::testing::waitForTask(startup.run()); }

    // The pointer is not checked, so this is for use once start-up has come as far as showing a
    // page.
    platform::Router &router() { return *startup.router(); }

    platform::Box &auth()
    {
        // The auth box opens only after the store key has been read; until then box() gives null
        // and this must not be called.
        return *container.read(global::boxStoreProvider)->box(global::SettingsKeys::authBox);
    }

    // The order of these members matters. Start-up is given the container and the window, so it is
    // declared last, which builds it after them and destroys it before them.
    platform::ProviderContainer container;
    global::AppFrame window;
    app::Startup startup;
};

// A credential store whose reads answer only once it is opened, as the desktop's store answers
// after several round trips.
class GatedCredentialStore : public platform::InMemoryCredentialStore
{
public:
    // A single shot, so that one opening gives one timeout.
    GatedCredentialStore() { m_gate.setSingleShot(true); }

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // The gate is looked at once, when the read begins. A read that finds it closed sleeps
        // until the next timeout and then goes on without looking again.
        if (!m_open) {
            const bool opened = co_await global::SignalWaiter(&m_gate, &QTimer::timeout);
            Q_UNUSED(opened);
        }
        co_return co_await platform::InMemoryCredentialStore::read(std::move(key));
    }

    void setOpen(bool open)
    {
        // The flag is set before the timer starts, so new reads pass straight through. The zero
        // timer wakes a waiting read from the event loop and not from inside this call.
        m_open = open;
        if (open)
            m_gate.start(0);
    }

private:
    // Open at first, so that a first run can create its key without being held up.
    bool m_open = true;
    QTimer m_gate;
};

// Puts the settings file beside the data folder, not in it, and returns its path for Run.
QString writeEnv(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("env.prod"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// Joins the texts of all labels below the page, hidden ones too. The separator lets a comparison
// with a single text also prove that there is no second label.
QString visibleText(QWidget *page)
{
    QStringList texts;
    for (const QLabel *label : page->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(QLatin1Char('|'));
}

} // namespace

// Each test that starts the program makes its own temporary folder and credential store, so no
// token or key passes from one test to another.
class AppRouterTest : public QObject
{
    Q_OBJECT

private slots:
    // An empty target means that the location is left as it is.
    void globalRedirect_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("hasToken");
        QTest::addColumn<QString>("target");
        QTest::newRow("loginStays") << "/login" << false << "";
        // The sign-in path counts as open only in its bare form; with a query it is sent to the
        // bare one.
        QTest::newRow("loginWithQueryGoesToBareLogin") << "/login?x=1" << false << "/login";
        QTest::newRow("signup") << "/signup" << false << "";
        QTest::newRow("forgot") << "/forgot-password" << false << "";
        QTest::newRow("splash") << "/splash" << false << "";
        QTest::newRow("reset") << "/reset-password/u1/t1" << false << "";
        QTest::newRow("joinWithPassword") << "/join/123456789012?password=p" << false << "";
        // The join rule is a plain prefix, so a longer word that begins with it is open as well.
        QTest::newRow("anythingUnderJoin") << "/joinery" << false << "";
        QTest::newRow("questionnaireNeedsToken") << "/questionnaire" << false << "/login";
        QTest::newRow("moduleNeedsToken") << "/chat" << false << "/login";
        QTest::newRow("bookingNeedsToken") << "/book/1" << false << "/login";
        // Without a token an unknown path leads to sign-in, so the visitor does not learn that the
        // page is missing.
        QTest::newRow("unknownWithoutToken") << "/nowhere" << false << "/login";
        // The redirect does not push a signed-in user away from the sign-in page.
        QTest::newRow("signedInStaysOnLogin") << "/login" << true << "";
        QTest::newRow("signedInModule") << "/board" << true << "";
    }

    void globalRedirect()
    {
        QFETCH(QString, location);
        QFETCH(bool, hasToken);
        QFETCH(QString, target);
        QCOMPARE(AppRouter::globalRedirect(location, hasToken), target);
    }

    // The first run creates the store key and saves a token; the second must find both and go
    // straight to the workspace.
    void firstRunEndsOnLoginAndSecondRunReusesKeyAndToken()
    {
        QTemporaryDir dir;
        const QString env = writeEnv(dir, "BASE_URL=http://127.0.0.1:9\n");
        auto store = std::make_shared<platform::InMemoryCredentialStore>();
        {
            // The block ends the first run before the second one opens the same data folder.
            Run first(dir.filePath("data"), env, store);
            QVERIFY(first.start());
            QCOMPARE(first.router().currentLocation(), QStringLiteral("/login"));
            const QString stored = store->entries().value(global::storeKeyEntry);
            // Base64 turns 32 bytes into 11 groups of 4 characters, which makes 44 with the
            // padding.
            QCOMPARE(stored.size(), 44);
            QCOMPARE(QByteArray::fromBase64(stored.toLatin1()).size(), 32);
            first.auth().put(global::SettingsKeys::token, QStringLiteral("tok"));
            // Saving a token does not by itself move the router off the sign-in page.
            QTRY_COMPARE(first.router().currentLocation(), QStringLiteral("/login"));
        }
        // Taken before the second start, so that a newly made key would show up as a difference.
        const QString key = store->entries().value(global::storeKeyEntry);
        Run second(dir.filePath("data"), env, store);
        QVERIFY(second.start());
        QCOMPARE(store->entries().value(global::storeKeyEntry), key);
        QCOMPARE(second.auth().value(global::SettingsKeys::token).toString(),
                 QStringLiteral("tok"));
        // A start with a token and no requested route opens the chat page.
        QCOMPARE(second.router().currentLocation(), QStringLiteral("/chat"));
    }

    // A signed-in start asks for the Corvale list (which the window waits for) before the
    // module pages ask for theirs, and only once.
    void signedInStartAsksForTheCorvaleListFirstAndOnce()
    {
        // A listening backend is needed here because the test is about the order in which requests
        // arrive.
        testing::FakeBackend backend;
        QVERIFY(backend.listen());
        testing::DemoData demo(&backend);
        QTemporaryDir dir;
        const QString env = writeEnv(dir,
                                     "BASE_URL=" + backend.baseUrl().toUtf8() + "\nWEBSOCKET_URL="
                                         + backend.wsBaseUrl().toUtf8() + "/ws\n");
        auto store = std::make_shared<platform::InMemoryCredentialStore>();
        {
            Run first(dir.filePath("data"), env, store);
            QVERIFY(first.start());
            // The demo data issues this token, so the backend can accept the second run as signed
            // in.
            first.auth().put(global::SettingsKeys::token, demo.issueToken());
            // A Corvale chosen in an earlier session: the next start opens its pages at once.
            global::settingsBox(first.container)
                .put(global::SettingsKeys::currentWorkspaceId, testing::DemoData::demoCorvaleId);
            first.container.read(global::boxStoreProvider)->flush();
        }
        // Forgets the first run's requests, so that the order and the count below belong to the
        // second run alone.
        backend.clearRequests();
        Run run(dir.filePath("data"), env, store);
        QVERIFY(run.start());
        const QString corvales = QStringLiteral("/core/corvales/member/");
        const QString channels = QStringLiteral("/chat/channels/");
        // The channels request is the later one, so once it has arrived the earlier one should be
        // on record too.
        QTRY_VERIFY(!backend.requestsTo(QStringLiteral("GET"), channels).isEmpty());
        QStringList paths;
        for (const testing::RecordedRequest &request : backend.requests())
            paths.append(request.path);
        // indexOf gives -1 for a missing path, which would pass as smaller than any position. The
        // first condition rules that out.
        QVERIFY2(paths.indexOf(corvales) >= 0 && paths.indexOf(corvales) < paths.indexOf(channels),
                 qPrintable(paths.join(QLatin1Char(' '))));
        // The count is taken only when everything has settled, so that a late second request would
        // still be noticed.
        QVERIFY(testing::waitUntilSettled(&run.window, run.container));
        QCOMPARE(backend.requestsTo(QStringLiteral("GET"), corvales).size(), 1);
    }

    // An empty route means that the argument is not accepted as a place to open.
    void routeFromArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("route");
        QTest::newRow("path") << "/calendar"
                              << "/calendar";
        QTest::newRow("pathWithQuery") << "/join/123?password=x"
                                       << "/join/123?password=x";
        QTest::newRow("schemeWithPath") << "pelorin:/calendar"
                                        << "/calendar";
        // In this form a URL parser sees "mail" as the host, yet it has to become the path.
        QTest::newRow("schemeWithAuthority") << "pelorin://mail"
                                             << "/mail";
        QTest::newRow("schemeWithEmptyAuthority") << "pelorin:///slot"
                                                  << "/slot";
        QTest::newRow("schemeCaseless") << "Pelorin:/doc"
                                        << "/doc";
        QTest::newRow("bareWord") << "calendar"
                                  << "";
        QTest::newRow("otherScheme") << "https://example.com/x"
                                     << "";
        // It begins with a slash like a path but names a host, so it is refused.
        QTest::newRow("networkPath") << "//example.com/x"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void routeFromArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, route);
        QCOMPARE(app::Startup::routeFromArgument(argument), route);
    }

    // The requested route is subject to the same redirect as any other move: with a token it
    // opens, without one sign-in comes up.
    void initialRouteOpensAfterStartUpUnderTheRedirect_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("location");
        QTest::newRow("signedIn") << true << "/calendar";
        QTest::newRow("signedOut") << false << "/login";
    }

    void initialRouteOpensAfterStartUpUnderTheRedirect()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, location);
        QTemporaryDir dir;
        const QString env = writeEnv(dir, "BASE_URL=http://127.0.0.1:9\n");
        auto store = std::make_shared<platform::InMemoryCredentialStore>();
        // Only the signed-in row needs an earlier run, to leave a token in the data folder.
        if (signedIn) {
            Run first(dir.filePath("data"), env, store);
            QVERIFY(first.start());
            first.auth().put(global::SettingsKeys::token, QStringLiteral("tok"));
        }
        Run run(dir.filePath("data"), env, store, QStringLiteral("/calendar"));
        QVERIFY(run.start());
        QCOMPARE(run.router().currentLocation(), location);
    }

    // Without a token on file the sign-in screen is mounted, and the first frame let go, before
    // the store key is read; the auth box opens once it is, and the token then moves the router
    // as usual. With a token on file the start waits for the key first.
    void signedOutStartDoesNotWaitForTheStoreKey_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signedOut") << false;
        QTest::newRow("signedIn") << true;
    }

    void signedOutStartDoesNotWaitForTheStoreKey()
    {
        QFETCH(bool, signedIn);
        QTemporaryDir dir;
        const QString env = writeEnv(dir, "BASE_URL=http://127.0.0.1:9\n");
        auto store = std::make_shared<GatedCredentialStore>();
        {
            Run first(dir.filePath("data"), env, store);
            QVERIFY(first.start());
            if (signedIn)
                first.auth().put(global::SettingsKeys::token, QStringLiteral("tok"));
        }
        // Both rows have had a full first run, so this also shows that an existing data folder is
        // not taken for a stored token.
        QCOMPARE(app::Startup::tokenMayBeStoredIn(dir.filePath("data")), signedIn);
        // From here on a read of the store key hangs until the gate is opened again.
        store->setOpen(false);
        Run run(dir.filePath("data"), env, store);
        // The task is kept and not waited for, since it cannot finish while the gate is closed.
        QCoro::Task<bool> started = run.startup.run();
        // Lets the start go as far as it can without the key.
        QCoreApplication::processEvents();
        platform::BoxStore *boxes = run.container.read(global::boxStoreProvider);
        // In both rows the auth box is still closed, because it needs the key.
        QVERIFY(!boxes->box(global::SettingsKeys::authBox));
        // The signed-out window already has its page, while the signed-in one is still empty.
        QCOMPARE(run.window.content() != nullptr, !signedIn);
        if (!signedIn)
            QCOMPARE(run.router().currentLocation(), QStringLiteral("/login"));

        store->setOpen(true);
        // The same start now runs to its end, so the checks below see the finished state.
        QVERIFY(pelorin::testing::waitForTask(std::move(started)));
        QVERIFY(run.window.content());
        QCOMPARE(run.auth().contains(global::SettingsKeys::token), signedIn);
        QCOMPARE(run.router().currentLocation(),
                 signedIn ? QStringLiteral("/chat") : QStringLiteral("/login"));
        // From here both rows go the same way: with a token a module page opens, and removing the
        // token leads back to sign-in.
        run.auth().put(global::SettingsKeys::token, QStringLiteral("tok"));
        run.router().go(QStringLiteral("/board"));
        QTRY_COMPARE(run.router().currentLocation(), QStringLiteral("/board"));
        run.auth().remove(global::SettingsKeys::token);
        QTRY_COMPARE(run.router().currentLocation(), QStringLiteral("/login"));
    }

    // A start that stops on the store key leaves the window empty, also when the sign-in screen
    // showed while the key was read.
    void stopsOnAFailingCredentialStore()
    {
        QTemporaryDir dir;
        auto store = std::make_shared<platform::InMemoryCredentialStore>();
        // From now on the store answers with this failure, which the logged message has to repeat.
        store->setFailure(QStringLiteral("no store"));
        Run run(dir.filePath("data"), writeEnv(dir, "BASE_URL=x\n"), store);
        // The expected message is announced before the start, and the test fails if it does not
        // come.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral(
                                 "^Start-up stopped while reading the store key .*no store")));
        QVERIFY(!run.start());
        // Nothing may be left in the window, not even a sign-in page that was shown in the
        // meantime.
        QVERIFY(!run.window.content());
    }

    // Each row has one fault that must end the start: an empty settings file, a key that cannot be
    // decoded, or a key of the wrong size. An empty storedKey means that none is written
    // beforehand.
    void stopsOnBadSurroundings_data()
    {
        QTest::addColumn<QByteArray>("envContent");
        QTest::addColumn<QString>("storedKey");
        QTest::newRow("emptyEnv") << QByteArray() << QString();
        QTest::newRow("keyNotBase64") << QByteArray("BASE_URL=x\n") << QStringLiteral("***");
        // This key decodes well but gives 16 bytes where 32 are needed, so the length check has to
        // catch it.
        QTest::newRow("keyOfWrongLength")
            << QByteArray("BASE_URL=x\n") << QString::fromLatin1(QByteArray(16, 'k').toBase64());
    }

    void stopsOnBadSurroundings()
    {
        QFETCH(QByteArray, envContent);
        QFETCH(QString, storedKey);
        QTemporaryDir dir;
        auto store = std::make_shared<platform::InMemoryCredentialStore>();
        // The bad key is in place before the start, so that start-up finds it and does not make a
        // new one.
        if (!storedKey.isEmpty())
            pelorin::testing::waitForTask(store->write(global::storeKeyEntry, storedKey));
        Run run(dir.filePath("data"), writeEnv(dir, envContent), store);
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^Start-up stopped")));
        QVERIFY(!run.start());
        QVERIFY(!run.window.content());
    }

    // One unreadable box must not stop the program: it is renamed and replaced, the user is told,
    // and the other boxes keep their content.
    void damagedBoxIsMovedAsideAndStartUpGoesOn()
    {
        QTemporaryDir dir;
        const QString env = writeEnv(dir, "BASE_URL=http://127.0.0.1:9\n");
        const QDir data(dir.filePath("data"));
        auto store = std::make_shared<platform::InMemoryCredentialStore>();
        {
            // A complete first run creates the box files, and the block closes them before one is
            // cut short.
            Run first(data.path(), env, store);
            QVERIFY(first.start());
            first.auth().put(global::SettingsKeys::token, QStringLiteral("tok"));
        }
        QFile settings(data.filePath(QStringLiteral("settings.sqlite")));
        // One byte is left, too little for a database, and the message below names that size.
        QVERIFY(settings.resize(1));

        Run run(data.path(), env, store);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Box \"settings\" is damaged")));
        QVERIFY(run.start());
        QVERIFY(run.window.content());
        const QString message = run.window.currentMessage();
        QVERIFY2(message.contains(u"Box \"settings\" is damaged: its file has 1 byte(s)"_qs),
                 qPrintable(message));
        // The damaged file is kept under a new name, and exactly once.
        QCOMPARE(data.entryList({QStringLiteral("settings.sqlite.damaged-*")}).size(), 1);
        // Only the settings were damaged, so the token in the auth box has survived.
        QCOMPARE(run.auth().value(global::SettingsKeys::token), QJsonValue(u"tok"_qs));
        // The store key is read once in each run.
        QCOMPARE(store->readCount(), 2);
    }

    // The message tells first what the user will notice and then the reason for each box with the
    // name of its kept file.
    void setAsideMessageNamesWhatWasReset_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("message");
        QTest::newRow("auth") << QStringList{"auth"}
                              << "Saved data could not be read and was put aside; you may need "
                                 "to sign in again. Why auth (kept as auth.sqlite.damaged-1).";
        QTest::newRow("settings")
            << QStringList{"settings"}
            << "Saved data could not be read and was put aside; settings are back to their "
               "defaults. Why settings (kept as settings.sqlite.damaged-1).";
        // The notice puts sign-in first whatever the order of the boxes, while the reasons follow
        // the order given.
        QTest::newRow("both")
            << QStringList{"settings", "auth"}
            << "Saved data could not be read and was put aside; you may need to sign in again, "
               "and settings are back to their defaults. Why settings (kept as "
               "settings.sqlite.damaged-1); Why auth (kept as auth.sqlite.damaged-1).";
    }

    void setAsideMessageNamesWhatWasReset()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        QList<platform::BoxStore::SetAside> setAside;
        for (const QString &name : boxes) {
            // The path has a folder, but the expected messages contain the bare file name.
            setAside.append(
                {name,
                 QStringLiteral("Why ") + name,
                 QStringLiteral("/data/") + name + QStringLiteral(".sqlite.damaged-1")});
        }
        QCOMPARE(app::Startup::setAsideMessage(setAside), message);
    }

    // When the token goes, a page that needs one gives way to sign-in, while a join page, open to
    // guests, stays.
    void tokenRemovalMovesOnlyFromProtectedPages_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("after");
        QTest::newRow("modulePage") << "/board"
                                    << "/login";
        QTest::newRow("joinPage") << "/join/123456789012"
                                  << "/join/123456789012";
    }

    void tokenRemovalMovesOnlyFromProtectedPages()
    {
        QFETCH(QString, location);
        QFETCH(QString, after);
        QTemporaryDir dir;
        auto store = std::make_shared<platform::InMemoryCredentialStore>();
        Run run(dir.filePath("data"), writeEnv(dir, "BASE_URL=http://127.0.0.1:9\n"), store);
        QVERIFY(run.start());
        // The token has to be there before the move, or the module page would be redirected to
        // sign-in at once.
        run.auth().put(global::SettingsKeys::token, QStringLiteral("tok"));
        run.router().go(location);
        // The page must be reached first, so that the removal below acts on it and not on the page
        // before.
        QTRY_COMPARE(run.router().currentLocation(), location);
        run.auth().remove(global::SettingsKeys::token);
        QTRY_COMPARE(run.router().currentLocation(), after);
    }

    // The three ways out are the close button, Escape and Alt with the left arrow.
    void joinPageLeadsBackToTheWorkspaceWhenSignedIn_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("backControl") << "control";
        QTest::newRow("escape") << "escape";
        QTest::newRow("altLeft") << "altLeft";
    }

    void joinPageLeadsBackToTheWorkspaceWhenSignedIn()
    {
        QFETCH(QString, way);
        QTemporaryDir dir;
        auto store = std::make_shared<platform::InMemoryCredentialStore>();
        Run run(dir.filePath("data"), writeEnv(dir, "BASE_URL=http://127.0.0.1:9\n"), store);
        QVERIFY(run.start());
        run.window.resize(1280, 720);
        run.window.show();
        // Key presses go to the active window, so the test waits until this one is active.
        QVERIFY(QTest::qWaitForWindowActive(&run.window));
        run.auth().put(global::SettingsKeys::token, QStringLiteral("tok"));
        const QString join = QStringLiteral("/join/123456789012");
        run.router().go(join);
        meetings::MeetingLandingHost *host = nullptr;
        // The search is repeated until the host exists, and the inner brackets mark the assignment
        // as intended.
        QTRY_VERIFY((host = run.window.findChild<meetings::MeetingLandingHost *>()));
        // The host can be there before its dialog and its page are, so these are waited for
        // separately.
        QTRY_VERIFY(host->dialog() && host->page()->isVisible());
        meetings::MeetingDialog *dialog = host->dialog();
        QCOMPARE(dialog->closeButton()->accessibleName(), QStringLiteral("Close"));
        if (way == QLatin1String("control")) {
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        } else {
            // The keys are tried with the cursor in the name field, which shows that a text field
            // in focus does not swallow them.
            QWidget *focused = host->page()->nameField();
            QTest::mouseClick(focused, Qt::LeftButton);
            QTRY_VERIFY(focused->hasFocus());
            if (way == QLatin1String("escape"))
                testing::tapKey(Qt::Key_Escape);
            else
                testing::pressChord({Qt::Key_Alt}, Qt::Key_Left);
        }
        // The test asks only that the join page is left, not which page follows.
        QTRY_VERIFY(run.router().currentLocation() != join);
        // The location changing is not enough; the page's widget has to be gone as well.
        QTRY_VERIFY(!run.window.findChild<meetings::MeetingLandingPage *>());
    }

    // A guest has no workspace to go back to, so the page comes without host and dialog, and
    // Escape leaves it in place.
    void joinPageSignedOutStaysAsItIs()
    {
        QTemporaryDir dir;
        auto store = std::make_shared<platform::InMemoryCredentialStore>();
        Run run(dir.filePath("data"), writeEnv(dir, "BASE_URL=http://127.0.0.1:9\n"), store);
        QVERIFY(run.start());
        run.window.show();
        const QString join = QStringLiteral("/join/123456789012");
        run.router().go(join);
        meetings::MeetingLandingPage *page = nullptr;
        QTRY_VERIFY((page = run.window.findChild<meetings::MeetingLandingPage *>()));
        QVERIFY(!run.window.findChild<meetings::MeetingLandingHost *>());
        QVERIFY(!run.window.findChild<meetings::MeetingDialog *>());
        QTest::keyClick(page, Qt::Key_Escape);
        // An immediate comparison would pass before a late move could happen, so everything
        // settles first.
        QVERIFY(testing::waitUntilSettled(&run.window, run.container));
        QCOMPARE(run.router().currentLocation(), join);
    }

    // The same unknown path gives two results: sign-in without a token, and with one a page saying
    // that nothing was found, at the unchanged location.
    void unknownLocationShowsNotFoundOnlyWithToken()
    {
        QTemporaryDir dir;
        auto store = std::make_shared<platform::InMemoryCredentialStore>();
        Run run(dir.filePath("data"), writeEnv(dir, "BASE_URL=http://127.0.0.1:9\n"), store);
        QVERIFY(run.start());
        run.router().go(QStringLiteral("/nowhere"));
        QTRY_COMPARE(run.router().currentLocation(), QStringLiteral("/login"));

        run.auth().put(global::SettingsKeys::token, QStringLiteral("tok"));
        run.router().go(QStringLiteral("/nowhere"));
        QTRY_COMPARE(run.router().currentLocation(), QStringLiteral("/nowhere"));
        auto *view = run.window.findChild<platform::RouterView *>();
        QVERIFY(view);
        // The location can change before the page is mounted, so the page is waited for on its
        // own.
        QTRY_VERIFY(view->currentPage());
        QCOMPARE(visibleText(view->currentPage()), QStringLiteral("Page not found"));
    }

    // The redirect table lets /splash stand without a token, so the move on to sign-in is not that
    // rule's doing.
    void splashMovesOnToLogin()
    {
        QTemporaryDir dir;
        auto store = std::make_shared<platform::InMemoryCredentialStore>();
        Run run(dir.filePath("data"), writeEnv(dir, "BASE_URL=http://127.0.0.1:9\n"), store);
        QVERIFY(run.start());
        run.window.show();
        run.router().go(QStringLiteral("/splash"));
        QTRY_COMPARE(run.router().currentLocation(), QStringLiteral("/login"));
    }
};

// Supplies main() with an application object for the widgets. The generated file included below is
// needed because the test class with its Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(AppRouterTest)
#include "app_router_test.moc"
