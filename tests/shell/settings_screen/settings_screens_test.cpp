/*
 * Drives the settings dialog through its own widgets and checks what it sends to a scripted
 * backend, what it shows and what it leaves stored. The dialog tests build an OpenDialog, store a
 * token or settings as needed, register replies, and only then call open(), which waits for the
 * profile to load. They then find controls by object name, act on them, and compare messages,
 * recorded requests and provider state. A few tests skip the dialog and call static helpers for
 * addresses, picture links, phone digits and panel geometry directly.
 */
#include "shell/settings_screen/settings_screens.h"

#include "board/services/board_providers.h"
#include "core/services/auth_service.h"
#include "core/services/corvale_service.h"
#include "core/services/session.h"
#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/avatar.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/file_picker.h"
#include "global/widgets/sheet_option_button.h"
#include "platform/boxes/box.h"
#include "platform/state/provider_container.h"
#include "shell/settings_screen/settings_dialog.h"
#include "shell/settings_screen/support_tab.h"
#include "shell/side_nav/corvale_entry.h"
#include "tests/core/screens/screen_harness.h"
#include "tests/support/user_input.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace pelorin;
using shell::CorvaleEntry;
using shell::SettingsDialog;
using shell::SettingsScreens;
using shell::SupportTab;
using testing::Reply;
using testing::ScreenHarness;
namespace SettingsKeys = global::SettingsKeys;

namespace {

// Replies are registered and requests counted by these exact paths, so one constant serves both
// sides of a test and the two cannot drift apart.
const QString profilePath = QStringLiteral("/users/user-profile/me/");
const QString passwordPath = QStringLiteral("/auth/password/change/");
const QString logoutPath = QStringLiteral("/auth/logout/");

// The answer to the profile GET that the fixture registers. Several tests depend on its values:
// "Busy" as the current status, and "+353 1 555" as the phone number that has to come back
// unchanged in a save.
QJsonObject demoProfile()
{
    return QJsonObject{{QStringLiteral("full_name"), QStringLiteral("Ada Byron")},
                       {QStringLiteral("email"), QStringLiteral("ada@example.com")},
                       {QStringLiteral("phone_number"), QStringLiteral("+353 1 555")},
                       {QStringLiteral("location"), QStringLiteral("Cork")},
                       {QStringLiteral("availabilitystatus"), QStringLiteral("Busy")},
                       {QStringLiteral("do_not_disturb"), true}};
}

/// A shell stand-in at "/chat" with the settings dialog opened over it.
struct OpenDialog
{
    // Builds the harness at "/chat", with "/login" as a further location for sign-out to land on.
    // The dialog itself waits for open(), which leaves a test room to store a token, add settings
    // and register more replies first.
    OpenDialog()
        : harness(QStringLiteral("/chat"),
                  [](platform::ProviderContainer &) {
                      auto *page = new QWidget;
                      page->setAccessibleName(QStringLiteral("/chat"));
                      return page;
                  },
                  {QStringLiteral("/login")})
    {
        // Registered here so that the reply is in place before open() shows the dialog and the
        // profile is requested.
        harness.env.backend.on(QStringLiteral("GET"), profilePath, Reply::json(200, demoProfile()));
        // As the program's redirect does once the token is gone.
        platform::Router *router = harness.router.get();
        // The router is also the context object of the connection, so Qt drops the connection when
        // the router is destroyed and the lambda cannot run on a dangling pointer.
        QObject::connect(harness.env.container->read(core::sessionProvider).get(),
                         &core::Session::ended,
                         router,
                         [router] { router->go(QStringLiteral("/login")); });
    }

    // Shows the dialog over the current page and runs the event loop until the profile has
    // arrived, for at most 5 seconds. Tests edit fields only after this, since a profile arriving
    // later could overwrite what they typed.
    SettingsDialog *open()
    {
        QWidget *page = harness.view->currentPage();
        dialog = shell::showSettingsDialog(page, *harness.env.container);
        QSignalSpy loaded(dialog->screens(), &SettingsScreens::profileLoaded);
        // A timeout only warns: QVERIFY leaves with a bare return, which does not compile in a
        // function that returns a pointer. The test's own comparisons then fail on the missing
        // values.
        if (!loaded.wait(5000))
            qWarning("profile did not load");
        return dialog;
    }

    // Returns the message the dialog's frame shows, now or within 5 seconds. On a timeout it
    // returns a marker text, so that the caller's QCOMPARE fails with something readable instead
    // of an empty string.
    QString waitForMessage()
    {
        global::AppFrame *frame = dialog->frame();
        // A check made inside a click handler may have put its message up before this call. A spy
        // created now would miss that signal and wait out the full timeout.
        if (!frame->currentMessage().isEmpty())
            return frame->currentMessage();
        QSignalSpy shown(frame, &global::AppFrame::messageShown);
        if (!shown.wait(5000))
            return QStringLiteral("<no message>");
        // The first argument of the first emission, which is the message text.
        return shown.first().first().toString();
    }

    // In the dialog or in a sheet it opened: sheets open over the whole window.
    template <typename W>
    W *find(const QString &name) const
    {
        return dialog->window()->findChild<W *>(name);
    }

    ScreenHarness harness;
    // A QPointer because the dialog can be deleted while the fixture lives: after sign-out the
    // test waits for this to turn null.
    QPointer<SettingsDialog> dialog;
};

} // namespace

// Qt Test runs each private slot as a test, apart from initTestCase, which runs once before them,
// and the slots ending in _data. Those fill a table for the slot of the same name, which then runs
// once per row and reads its columns with QFETCH. The column names and types must match between
// the two, or the fetch fails at run time.
class SettingsScreensTest : public QObject
{
    Q_OBJECT

private slots:
    // The picker tests drive Qt's own file dialog, whatever the desktop offers.
    void initTestCase() { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void showsTheLoadedProfile();
    void passwordChecksSendNothing_data();
    void passwordChecksSendNothing();
    void passwordChangeSendsTheThreeTexts();
    void saveSendsTheProfileBody();
    void bothSaveButtonsAreTheKitsPrimaryButton();
    void pickedPictureIsCapped_data();
    void pickedPictureIsCapped();
    void signOutClearsEverything_data();
    void signOutClearsEverything();
    void signOutWithoutTokenSendsNothing();
    void supportAddressesAreLimited_data();
    void supportAddressesAreLimited();
    void picturesResolveAgainstTheApi_data();
    void picturesResolveAgainstTheApi();
    void supportNumberIsDialledAsDigits();
    void cardSwitchesAt400();
    void sheetKeepsTabAndClosesFromKeyboard();
    void statusSelectorIsTheKitsSheet();
    void passwordsTypedLikeAUserGoWhereMeant();
};

// Checks that the profile from the backend reaches the fields, the status and the do-not-disturb
// flag, and that one opening asks for it exactly once.
void SettingsScreensTest::showsTheLoadedProfile()
{
    OpenDialog fixture;
    fixture.harness.env.storeToken(QStringLiteral("t0k"));
    fixture.harness.env.settings().put(SettingsKeys::userName, QStringLiteral("Ada"));
    fixture.open();
    QCOMPARE(fixture.find<QLineEdit>(QStringLiteral("fullNameField"))->text(),
             QStringLiteral("Ada Byron"));
    QCOMPARE(fixture.find<QLineEdit>(QStringLiteral("locationField"))->text(),
             QStringLiteral("Cork"));
    QCOMPARE(fixture.dialog->screens()->availabilityStatus(), QStringLiteral("Busy"));
    QVERIFY(fixture.dialog->screens()->doNotDisturb());
    // The tooltip comes from the stored user name, "Ada", and not from the loaded full name, "Ada
    // Byron". The two differ on purpose in this test so that a mix-up shows.
    QCOMPARE(fixture.find<QLabel>(QStringLiteral("profileName"))->toolTip(), QStringLiteral("Ada"));
    QCOMPARE(fixture.harness.env.backend.requestsTo(QStringLiteral("GET"), profilePath).size(), 1);
    QVERIFY2(ScreenHarness::accessibilityFaults(fixture.dialog).isEmpty(),
             qPrintable(ScreenHarness::accessibilityFaults(fixture.dialog).join(QLatin1Char(','))));
}

// Each row is one set of entries the sheet must refuse, with the message it must give. One empty
// field is enough for the fill message, even when the other two agree.
void SettingsScreensTest::passwordChecksSendNothing_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    const QString fill = QStringLiteral("Please fill all password fields");
    const QString mismatch = QStringLiteral("Passwords do not match");
    QTest::newRow("all empty") << QString() << QString() << QString() << fill;
    QTest::newRow("current empty")
        << QString() << QStringLiteral("new-secret") << QStringLiteral("new-secret") << fill;
    QTest::newRow("confirmation empty")
        << QStringLiteral("old") << QStringLiteral("new-secret") << QString() << fill;
    // Differs only in the case of the last letter, so the comparison has to be case-sensitive.
    QTest::newRow("different") << QStringLiteral("old") << QStringLiteral("new-secret")
                               << QStringLiteral("new-secreT") << mismatch;
    // "new-secret" against " new-secret " has to count as a mismatch: trimming the confirmation
    // before comparing would let this row through.
    QTest::newRow("surrounding spaces") << QStringLiteral("old") << QStringLiteral("new-secret")
                                        << QStringLiteral(" new-secret ") << mismatch;
}

// Fills the sheet from the row, presses save, and expects the message, no request and a sheet that
// stays open for another try.
void SettingsScreensTest::passwordChecksSendNothing()
{
    QFETCH(QString, current);
    QFETCH(QString, next);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    OpenDialog fixture;
    fixture.harness.env.storeToken(QStringLiteral("t0k"));
    // A success reply is registered although no request is expected. If a check let one through,
    // it would be answered and the request counts below would show it.
    fixture.harness.env.backend.on(QStringLiteral("POST"), passwordPath, Reply::json(200, {}));
    fixture.open();

    fixture.find<QPushButton>(QStringLiteral("changePasswordRow"))->click();
    auto *sheet = fixture.find<QWidget>(QStringLiteral("passwordSheet"));
    QVERIFY(sheet);
    const QStringList labels{QStringLiteral("Current Password"),
                             QStringLiteral("New Password"),
                             QStringLiteral("Confirm Password")};
    const QStringList texts{current, next, confirmation};
    // Matches the texts to the fields by accessible name, so this does not depend on the order of
    // the children. A renamed field gives index -1, which is out of range for at().
    for (QLineEdit *field : sheet->findChildren<QLineEdit *>()) {
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        field->setText(texts.at(labels.indexOf(field->accessibleName())));
    }
    // Opening the dialog has already sent requests, so the count is taken just before the press
    // and compared with the count afterwards.
    const int before = fixture.harness.env.backend.requests().size();
    sheet->findChild<QPushButton *>(QStringLiteral("savePasswordButton"))->click();

    QCOMPARE(fixture.waitForMessage(), message);
    // Gives a request that was queued rather than sent at once the chance to reach the backend
    // before the count is compared.
    QCoreApplication::processEvents();
    QCOMPARE(fixture.harness.env.backend.requests().size(), before);
    QVERIFY(fixture.harness.env.backend.requestsTo(QStringLiteral("POST"), passwordPath).isEmpty());
    QVERIFY(!global::BottomSheet::of(sheet)->isClosing());
}

// Sends a valid change and checks that the sheet closes, the success message appears and exactly
// one request goes out. The fields are filled by position, which relies on findChildren listing
// them as current, new, confirmation. The body is compared in passwordsTypedLikeAUserGoWhereMeant.
void SettingsScreensTest::passwordChangeSendsTheThreeTexts()
{
    OpenDialog fixture;
    fixture.harness.env.storeToken(QStringLiteral("t0k"));
    fixture.harness.env.backend.on(QStringLiteral("POST"), passwordPath, Reply::json(200, {}));
    fixture.open();
    fixture.find<QPushButton>(QStringLiteral("changePasswordRow"))->click();
    auto *sheet = fixture.find<QWidget>(QStringLiteral("passwordSheet"));
    QVERIFY(sheet);
    const QList<QLineEdit *> fields = sheet->findChildren<QLineEdit *>();
    QCOMPARE(fields.size(), 3);
    fields.at(0)->setText(QStringLiteral("old-secret"));
    fields.at(1)->setText(QStringLiteral("new-secret"));
    fields.at(2)->setText(QStringLiteral("new-secret"));
    // Closing may delete the sheet during the click, so it is held weakly: either a null pointer
    // or a sheet on its way out passes.
    QPointer<global::BottomSheet> holder(global::BottomSheet::of(sheet));
    sheet->findChild<QPushButton *>(QStringLiteral("savePasswordButton"))->click();
    QVERIFY(!holder || holder->isClosing());
    QCOMPARE(fixture.waitForMessage(), QStringLiteral("Password updated successfully"));
    QCOMPARE(fixture.harness.env.backend.requestsTo(QStringLiteral("POST"), passwordPath).size(),
             1);
}

// Edits three fields, saves, and inspects the one PATCH that results. A cleared name must be sent
// as an empty text, untouched values go back as loaded, and neither the edited e-mail nor an
// unpicked picture may be in the body.
void SettingsScreensTest::saveSendsTheProfileBody()
{
    OpenDialog fixture;
    fixture.harness.env.storeToken(QStringLiteral("t0k"));
    fixture.harness.env.backend.on(
        QStringLiteral("PATCH"), profilePath, Reply::json(200, QJsonObject{}));
    fixture.open();
    fixture.find<QLineEdit>(QStringLiteral("fullNameField"))->setText(QString());
    fixture.find<QLineEdit>(QStringLiteral("emailField"))->setText(QStringLiteral("new@x.org"));
    fixture.find<QLineEdit>(QStringLiteral("locationField"))->setText(QStringLiteral("Dublin"));

    auto *save = fixture.find<QPushButton>(QStringLiteral("saveProfileButton"));
    save->click();
    // Checked straight after the click, before the test runs the event loop again, so the save
    // still has to be waiting for its answer.
    QVERIFY(!save->isEnabled());
    fixture.dialog->screens()->saveProfile(); // a second press while saving does nothing
    QCOMPARE(fixture.waitForMessage(), QStringLiteral("Profile saved successfully"));
    QTRY_VERIFY(save->isEnabled());

    const auto patches =
        fixture.harness.env.backend.requestsTo(QStringLiteral("PATCH"), profilePath);
    QCOMPARE(patches.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(patches.first().body).object();
    // The default "<absent>" tells a missing key from an empty text. Without it both would read as
    // an empty string, and a body that left the cleared name out would pass.
    QCOMPARE(body.value(QStringLiteral("full_name")).toString(QStringLiteral("<absent>")),
             QString());
    QCOMPARE(body.value(QStringLiteral("phone_number")).toString(), QStringLiteral("+353 1 555"));
    QCOMPARE(body.value(QStringLiteral("location")).toString(), QStringLiteral("Dublin"));
    QCOMPARE(body.value(QStringLiteral("availabilitystatus")).toString(), QStringLiteral("Busy"));
    QVERIFY(body.contains(QStringLiteral("do_not_disturb")));
    QVERIFY(!body.contains(QStringLiteral("email")));
    QVERIFY(!body.contains(QStringLiteral("profile_picture")));
}

// The profile's and the password sheet's "Save Changes" look alike: the kit's primary button,
// bold, the same height, with no style sheet of their own.
void SettingsScreensTest::bothSaveButtonsAreTheKitsPrimaryButton()
{
    OpenDialog fixture;
    fixture.open();
    // The sheet has to be open before its save button is looked up, as both buttons are compared
    // side by side.
    fixture.find<QPushButton>(QStringLiteral("changePasswordRow"))->click();
    const QList<QPushButton *> buttons{
        fixture.find<QPushButton>(QStringLiteral("saveProfileButton")),
        fixture.find<QPushButton>(QStringLiteral("savePasswordButton"))};
    for (QPushButton *button : buttons) {
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Save Changes"));
        QVERIFY2(button->styleSheet().isEmpty(), qPrintable(button->objectName()));
        QCOMPARE(button->property("variant").toString(), QStringLiteral("filled"));
        QVERIFY(button->property("bold").toBool());
    }
    QCOMPARE(buttons.at(0)->minimumHeight(), buttons.at(1)->minimumHeight());
    QCOMPARE(buttons.at(0)->font(), buttons.at(1)->font());
}

void SettingsScreensTest::pickedPictureIsCapped_data()
{
    // The file: a small picture, padded with zeros to the size (0: left as it is).
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("taken");
    QTest::newRow("small") << qint64(0) << true;
    // One byte over the cap is the smallest size that must be refused, so a limit that is off by
    // one in the lenient direction fails here.
    QTest::newRow("overTheCap") << global::FilePicker::maxPictureBytes + 1 << false;
}

// Picks a file through Qt's file dialog, then saves the profile. A picture within the cap must
// show on the avatar and travel in the PATCH. One over the cap must do neither, yet the rest of
// the profile is still saved.
void SettingsScreensTest::pickedPictureIsCapped()
{
    QFETCH(qint64, size);
    QFETCH(bool, taken);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("me.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(path, "PNG"));
    // Holds the PNG as written, read before the padding. The padded file still starts with these
    // bytes, so it stays a PNG by its header and its size is what sets the two rows apart.
    QByteArray picture;
    {
        // The inner scope closes the file before the picker and the worker come to read it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        picture = file.readAll();
        if (size > 0)
            QVERIFY(file.resize(size));
    }

    OpenDialog fixture;
    fixture.harness.env.storeToken(QStringLiteral("t0k"));
    fixture.harness.env.backend.on(
        QStringLiteral("PATCH"), profilePath, Reply::json(200, QJsonObject{}));
    fixture.open();
    auto *avatar = fixture.dialog->screens()->findChild<global::Avatar *>();
    QVERIFY(avatar && !avatar->hasImage());
    avatar->setFocus();
    QTest::keyClick(avatar, Qt::Key_Space);
    QPointer<QFileDialog> picker;
    // Polled because the picker may appear only after the key press has been handled. The inner
    // parentheses mark the assignment as intended, and its result, null until the dialog exists,
    // is what gets tested.
    QTRY_VERIFY((picker = fixture.dialog->screens()->findChild<QFileDialog *>()));
    QTRY_VERIFY(picker->isVisible());
    // The dialog leaves its name field alone while that field has the focus.
    if (QWidget *focused = picker->focusWidget())
        focused->clearFocus();
    picker->selectFile(path);
    auto *buttons = picker->findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QPushButton *open = buttons->button(QDialogButtonBox::Open);
    QVERIFY(open);
    QTRY_VERIFY(open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
    // The picker may be hidden or already deleted once it is accepted, and both count as closed.
    QTRY_VERIFY(!picker || !picker->isVisible());

    // The file is read on a worker: once the pool is idle its answer is on its way back.
    QThreadPool::globalInstance()->waitForDone();
    if (taken)
        QTRY_VERIFY(avatar->hasImage());
    // In the refused case there is no change to wait for, so the pending events are run once
    // before checking that the avatar is still empty.
    QCoreApplication::processEvents();
    QCOMPARE(avatar->hasImage(), taken);

    auto *save = fixture.find<QPushButton>(QStringLiteral("saveProfileButton"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(fixture.waitForMessage(), QStringLiteral("Profile saved successfully"));
    const auto patches =
        fixture.harness.env.backend.requestsTo(QStringLiteral("PATCH"), profilePath);
    QCOMPARE(patches.size(), 1);
    // Looks for the PNG's bytes as they are, so the picture has to be sent raw and not re-encoded.
    // In the refused row the same search must find nothing, although the padded file contains
    // these bytes too.
    QCOMPARE(patches.first().body.contains(picture), taken);
    QCOMPARE(patches.first().body.contains("profile_picture"), taken);
}

// Signing out must end the same way whatever the server answers, so a 401 and a 500 stand beside
// the 200.
void SettingsScreensTest::signOutClearsEverything_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("accepted") << 200;
    QTest::newRow("refused token") << 401;
    QTest::newRow("server failure") << 500;
}

// Fills each place that holds something about the user: token, settings, workspace, board and the
// signed-in flag. It then presses sign out and checks that all of them are empty and the location
// is "/login". Starting from filled values is what gives the checks at the end their meaning.
void SettingsScreensTest::signOutClearsEverything()
{
    QFETCH(int, status);
    OpenDialog fixture;
    testing::TestEnvironment &env = fixture.harness.env;
    env.storeToken(QStringLiteral("t0k"));
    env.settings().put(SettingsKeys::userName, QStringLiteral("Ada"));
    env.settings().put(SettingsKeys::currentWorkspaceId, QStringLiteral("w1"));
    env.settings().put(SettingsKeys::selectedBoardId, QStringLiteral("b1"));
    env.container->set(core::currentWorkspaceProvider, QStringLiteral("w1"));
    env.container->notifier(board::selectedBoardIdProvider).setState(QStringLiteral("b1"));
    env.container->set(core::authStateProvider, true);
    env.backend.on(
        QStringLiteral("POST"),
        logoutPath,
        Reply::json(status, QJsonObject{{QStringLiteral("detail"), QStringLiteral("x")}}));
    fixture.open();

    fixture.find<QPushButton>(QStringLiteral("signOutButton"))->click();
    QVERIFY(fixture.harness.waitForLocation(QStringLiteral("/login")));

    const auto posts = env.backend.requestsTo(QStringLiteral("POST"), logoutPath);
    QCOMPARE(posts.size(), 1);
    // The logout request must still carry the token, so it has to be read before the stored one is
    // wiped. Clearing first would send the request without it.
    QVERIFY(posts.first().header("Authorization").contains("t0k"));
    QVERIFY(env.auth().isEmpty());
    QVERIFY(env.settings().isEmpty());
    QCOMPARE(env.container->read(core::currentWorkspaceProvider), QString());
    QCOMPARE(env.container->read(board::selectedBoardIdProvider), std::optional<QString>());
    QCOMPARE(env.container->read(core::authStateProvider), false);
    // The dialog may go a little after the location changes, so its deletion is waited for.
    QTRY_VERIFY(fixture.dialog.isNull());
}

// Without a stored token there is no session to end on the server, so no request may go out, but
// the local data is cleared and the login page reached all the same.
void SettingsScreensTest::signOutWithoutTokenSendsNothing()
{
    OpenDialog fixture;
    testing::TestEnvironment &env = fixture.harness.env;
    env.settings().put(SettingsKeys::userName, QStringLiteral("Ada"));
    fixture.open();
    // Drops whatever opening the dialog sent, so that the later check for an empty list covers the
    // sign-out alone.
    env.backend.clearRequests();

    fixture.find<QPushButton>(QStringLiteral("signOutButton"))->click();
    QVERIFY(fixture.harness.waitForLocation(QStringLiteral("/login")));
    QVERIFY(env.backend.requests().isEmpty());
    QVERIFY(env.auth().isEmpty());
    QVERIFY(env.settings().isEmpty());
}

// Addresses that launchUrl has to turn down by returning false: three schemes it must not open,
// and a plain path that gives a QUrl with no scheme at all.
void SettingsScreensTest::supportAddressesAreLimited_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)");
    QTest::newRow("custom scheme") << QStringLiteral("smb://host/share");
    QTest::newRow("relative") << QStringLiteral("/tmp/x");
}

void SettingsScreensTest::supportAddressesAreLimited()
{
    QFETCH(QString, address);
    QVERIFY(!SupportTab::launchUrl(QUrl(address)));
}

void SettingsScreensTest::picturesResolveAgainstTheApi_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QUrl>("expected");
    QTest::newRow("absolute") << QStringLiteral("https://cdn.example.com/a.png")
                              << QUrl(QStringLiteral("https://cdn.example.com/a.png"));
    QTest::newRow("pathKeepsTheBasePath")
        << QStringLiteral("/media/a.png")
        << QUrl(QStringLiteral("https://api.example.com/api/media/a.png"));
    QTest::newRow("localFile") << QStringLiteral("file:///etc/passwd") << QUrl();
    QTest::newRow("empty") << QString() << QUrl();
}

void SettingsScreensTest::picturesResolveAgainstTheApi()
{
    QFETCH(QString, picture);
    QFETCH(QUrl, expected);
    const QString base = QStringLiteral("https://api.example.com/api");
    QCOMPARE(CorvaleEntry::resolvePicture(picture, base), expected);
}

// The spaces go but the leading plus stays, as the country code is not dialled correctly without
// it.
void SettingsScreensTest::supportNumberIsDialledAsDigits()
{
    QCOMPARE(SupportTab::dialledNumber(QStringLiteral("+353 21 555 0142")),
             QStringLiteral("+353215550142"));
}

// Tests both sides of two separate limits. The profile card is wide at a window width of 400 and
// narrow at 399, where the e-mail label is hidden. The panel starts at the left edge for a width
// of 599 and is set in by 80 from 600 on.
void SettingsScreensTest::cardSwitchesAt400()
{
    OpenDialog fixture;
    fixture.harness.env.storeToken(QStringLiteral("t0k"));
    fixture.harness.frame.resize(400, 700);
    fixture.open();
    QTRY_VERIFY(fixture.dialog->screens()->isWide());
    QVERIFY(fixture.find<QLabel>(QStringLiteral("profileEmail"))->isVisible());
    fixture.harness.frame.resize(399, 700);
    QTRY_VERIFY(!fixture.dialog->screens()->isWide());
    QVERIFY(!fixture.find<QLabel>(QStringLiteral("profileEmail"))->isVisible());
    QCOMPARE(SettingsDialog::panelGeometry(QSize(599, 800)).x(), 0);
    QCOMPARE(SettingsDialog::panelGeometry(QSize(600, 800)).x(), 80);
}

// Checks that keyboard focus cannot leave the open sheet for the dialog beneath it, and that
// Escape closes the sheet alone.
void SettingsScreensTest::sheetKeepsTabAndClosesFromKeyboard()
{
    OpenDialog fixture;
    fixture.harness.env.storeToken(QStringLiteral("t0k"));
    fixture.harness.frame.activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks and key presses below need the window active first.
    QVERIFY(QTest::qWaitForWindowActive(&fixture.harness.frame));
    fixture.open();
    fixture.find<QPushButton>(QStringLiteral("changePasswordRow"))->click();
    auto *content = fixture.find<QWidget>(QStringLiteral("passwordSheet"));
    QVERIFY(content);
    global::BottomSheet *sheet = global::BottomSheet::of(content);
    QVERIFY(sheet);
    // The first field has the focus; Tab goes round the sheet's controls and its close button.
    QTRY_COMPARE(QApplication::focusWidget(), content->findChildren<QLineEdit *>().constFirst());
    QWidget *close = sheet->findChild<QWidget *>(QStringLiteral("bottomSheetCloseButton"));
    QVERIFY(close && close->isVisible() && close->accessibleName() == QStringLiteral("Close"));
    bool closeReached = false;
    // Eight presses bound the walk. Focus must stay inside the sheet after each one, and the close
    // button must be reached at some point, wherever it stands in the tab order.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(sheet->isAncestorOf(QApplication::focusWidget()));
        closeReached = closeReached || QApplication::focusWidget() == close;
    }
    QVERIFY(closeReached);
    // Escape closes the sheet and leaves the dialog open.
    QSignalSpy closed(sheet, &global::BottomSheet::closed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(closed.wait(5000));
    QVERIFY(fixture.dialog);
}

// "Set your status" is a bottom sheet as wide as the window, its rows the kit's sheet entries,
// the current status marked; a click on a row sets that status and closes the sheet.
void SettingsScreensTest::statusSelectorIsTheKitsSheet()
{
    OpenDialog fixture;
    fixture.harness.env.storeToken(QStringLiteral("t0k"));
    QVERIFY(QTest::qWaitForWindowActive(&fixture.harness.frame));
    // Wider than the kit's other sheets grow.
    fixture.harness.frame.resize(1000, 700);
    fixture.open();
    // The status shown on the profile card opens the picker.
    auto *statusChip = fixture.find<QWidget>(QStringLiteral("statusChip"));
    QVERIFY(statusChip);
    QTRY_VERIFY(statusChip->isVisible());
    testing::clickOn(statusChip);
    global::BottomSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = fixture.harness.frame.findChild<global::BottomSheet *>()));
    // The sheet slides in, so sizes are measured and rows clicked only once the animation has
    // reached its end.
    QTRY_COMPARE_WITH_TIMEOUT(sheet->progress(), 1.0, 2000);
    QCOMPARE(sheet->width(), fixture.harness.frame.width());
    // The panel itself is as wide as the window.
    QWidget *panel = sheet->content();
    // Climbs from the content to the ancestor that is a direct child of the sheet, which is the
    // panel. If the content were not inside the sheet, the climb would end at null and the next
    // check would fail.
    while (panel && panel->parentWidget() != sheet)
        panel = panel->parentWidget();
    QVERIFY(panel);
    QCOMPARE(panel->width(), sheet->width());
    const QList<global::SheetOptionButton *> rows =
        sheet->findChildren<global::SheetOptionButton *>();
    QCOMPARE(rows.size(), SettingsScreens::statuses.size());
    global::SheetOptionButton *busy = nullptr;
    for (global::SheetOptionButton *row : rows) {
        // Compares the mark with the status for every row, so a missing mark and a second one on a
        // wrong row both fail.
        QCOMPARE(row->isMarked(), row->title() == fixture.dialog->screens()->availabilityStatus());
        QVERIFY(row->height() >= 44);
        if (row->title() == QStringLiteral("Busy"))
            busy = row;
    }
    QVERIFY(busy);
    QVERIFY(testing::scrollIntoView(busy));
    testing::clickOn(busy);
    QCOMPARE(fixture.dialog->screens()->availabilityStatus(), QStringLiteral("Busy"));
    QTRY_VERIFY(sheet->isClosing());
}

// The sheet over the dialog over the window: each field keeps what is typed into it, Shift
// pressed on its own for the capitals and signs, and Enter sends the three.
void SettingsScreensTest::passwordsTypedLikeAUserGoWhereMeant()
{
    OpenDialog fixture;
    fixture.harness.env.storeToken(QStringLiteral("t0k"));
    fixture.harness.env.backend.on(QStringLiteral("POST"), passwordPath, Reply::json(200, {}));
    fixture.harness.frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.harness.frame));
    fixture.open();
    testing::clickOn(fixture.find<QPushButton>(QStringLiteral("changePasswordRow")));
    auto *content = fixture.find<QWidget>(QStringLiteral("passwordSheet"));
    QVERIFY(content);
    const QList<QLineEdit *> fields = content->findChildren<QLineEdit *>();
    QCOMPARE(fields.size(), 3);
    QTRY_COMPARE(QApplication::focusWidget(), fields.at(0));
    // The user clicks once the sheet has slid into view.
    auto *sheet = global::BottomSheet::of(content);
    QVERIFY(sheet);
    QTRY_COMPARE(sheet->progress(), 1.0);
    // The old password differs from the new one, so text that lands in the wrong field shows up.
    // Capitals, a digit, a hyphen and an exclamation mark make the typing use Shift.
    const QStringList typed{QStringLiteral("Old-Secret1"),
                            QStringLiteral("New-Secret!2"),
                            QStringLiteral("New-Secret!2")};
    for (int i = 0; i < 3; ++i) {
        testing::clickOn(fields.at(i));
        testing::typeText(typed.at(i));
    }
    // Compared after all three are typed, so that a later entry spilling into an earlier field is
    // noticed too.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(fields.at(i)->text(), typed.at(i));
    // Focus is still in the confirmation field from the last click, so Enter has to send the form
    // from there without the save button being pressed.
    testing::tapKey(Qt::Key_Return);
    QCOMPARE(fixture.waitForMessage(), QStringLiteral("Password updated successfully"));
    const auto sent = fixture.harness.env.backend.requestsTo(QStringLiteral("POST"), passwordPath);
    QCOMPARE(sent.size(), 1);
    // Compares the whole object, so an extra key fails as well as a wrong or missing one. The
    // outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(QJsonDocument::fromJson(sent.first().body).object(),
             (QJsonObject{{QStringLiteral("old_password"), typed.at(0)},
                          {QStringLiteral("new_password1"), typed.at(1)},
                          {QStringLiteral("new_password2"), typed.at(2)}}));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(SettingsScreensTest)
#include "settings_screens_test.moc"
