/*
 * Tests the sign-in page from first focus to stored session. The tests that sign in register a
 * reply for the login call, fill both fields and press the button through signIn(), then wait for
 * "/chat" or a message; afterwards they check the token in one store, the user's data in another,
 * the recorded request or the router's state. Others look at keyboard order, the width threshold,
 * the links and the drawing of a hidden password, for which the program's theme is applied once
 * before all tests.
 */
#include "core/screens/signin.h"

#include "core/screens/auth_input_field.h"
#include "core/screens/loading_button.h"
#include "core/services/auth_service.h"
#include "global/services/settings_keys.h"
#include "global/widgets/kit_style.h"
#include "global/widgets/theme.h"
#include "platform/boxes/box.h"
#include "tests/core/screens/screen_harness.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using core::AuthInputField;
using core::Signin;
using testing::Reply;
using testing::ScreenHarness;
namespace SettingsKeys = global::SettingsKeys;

namespace {

std::unique_ptr<ScreenHarness> signinHarness(QSize size = QSize(1280, 720))
{
    return std::make_unique<ScreenHarness>(
        QStringLiteral("/login"),
        [](platform::ProviderContainer &container) { return new Signin(container); },
        QStringList{
            QStringLiteral("/chat"), QStringLiteral("/signup"), QStringLiteral("/forgot-password")},
        size);
}

// The ink of the first mark in the band of a field's text, drawn on white: the sum of its
// pixels' darkness, which a dot drawn larger or smaller moves at once. Its outline at the left
// edge and its caret are left out.
int firstMarkInk(QLineEdit *edit)
{
    // A focused field draws a caret that could pass for a mark, so the focus is given up here; a
    // caller that needs it afterwards must set it again.
    edit->clearFocus();
    QImage image(edit->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    edit->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The middle of the field stands for its background, so the text must be too short to reach
    // it; three dots in a field 200 wide stay left of x = 100. Measuring against this pixel rather
    // than pure white keeps a tinted field from counting as ink.
    const int background = qGray(image.pixel(image.width() / 2, image.height() / 2));
    int ink = 0;
    bool fromEdge = true;
    for (int x = 0; x < image.width(); ++x) {
        int column = 0;
        // Only 17 rows around the middle are summed, which keeps the top and bottom outlines out;
        // a field 40 high gives rows 12 to 28. The field must be at least 17 pixels high for
        // pixel() to stay inside the image.
        for (int y = image.height() / 2 - 8; y <= image.height() / 2 + 8; ++y)
            column += std::abs(qGray(image.pixel(x, y)) - background);
        // Column sums of 400, 0, 250, 600, 250, 0 give 1100: the 400 touches the left edge and is
        // skipped, the first quiet column ends the edge, the next three are added and the quiet
        // one after them stops the scan. Sums up to 20 count as quiet, which absorbs faint
        // differences.
        if (column > 20 && !fromEdge)
            ink += column;
        else if (column <= 20 && ink > 0)
            break;
        else if (column <= 20)
            fromEdge = false;
    }
    return ink;
}

AuthInputField *field(Signin *page, const char *name)
{
    return page->findChild<AuthInputField *>(QString::fromLatin1(name));
}

// Returns right after the click; a reply arrives later through the event loop, so callers wait for
// a location or a message.
void signIn(Signin *page, const QString &email, const QString &password)
{
    field(page, "emailField")->lineEdit()->setText(email);
    field(page, "passwordField")->lineEdit()->setText(password);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("continueButton")),
                      Qt::LeftButton);
}

} // namespace

class SigninTest : public QObject
{
    Q_OBJECT

private slots:
    // The program's look, as the user sees the page.
    void initTestCase() { global::Theme::apply(qobject_cast<QApplication *>(qApp)); }

    void firstFieldHasFocusAndTabFollowsReading()
    {
        auto harness = signinHarness();
        // Qt reports a focus widget only while one of the program's windows is active, so the
        // window is activated and waited for first. Focus may settle a few events later, hence the
        // retrying compare.
        harness->frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&harness->frame));
        auto *page = harness->page<Signin>();
        QLineEdit *email = field(page, "emailField")->lineEdit();
        QTRY_COMPARE(QApplication::focusWidget(), email);
        QTest::keyClick(email, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field(page, "passwordField")->lineEdit());
        // No stop without a visible control: every Tab lands on a named control.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            // A scroll area accepts Tab focus by default, though it is no control the user can act
            // on, so it counts as a wrong stop.
            QVERIFY(focused && !qobject_cast<QAbstractScrollArea *>(focused));
            QVERIFY2(!focused->accessibleName().isEmpty(), focused->metaObject()->className());
        }
    }

    void emptyFieldsShowTheirMessageAndSendNothing_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");
        QTest::newRow("both") << QString() << QString()
                              << QStringLiteral("Please enter Email address")
                              << QStringLiteral("Please enter Password");
        // The row name tells which field lacks text, not which one is filled: "emailOnly" has a
        // password and expects only the e-mail message.
        QTest::newRow("emailOnly") << QString() << QStringLiteral("pw")
                                   << QStringLiteral("Please enter Email address") << QString();
        QTest::newRow("passwordOnly") << QStringLiteral("a@b.c") << QString() << QString()
                                      << QStringLiteral("Please enter Password");
    }

    void emptyFieldsShowTheirMessageAndSendNothing()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);
        auto harness = signinHarness();
        auto *page = harness->page<Signin>();
        QVERIFY(page);
        signIn(page, email, password);
        QCoreApplication::processEvents();

        QCOMPARE(field(page, "emailField")->error(), emailError);
        QCOMPARE(field(page, "passwordField")->error(), passwordError);
        QVERIFY(harness->env.backend.requests().isEmpty());
        // These errors belong to the fields, so the message bar stays empty.
        QCOMPARE(harness->frame.currentMessage(), QString());
        QCOMPARE(harness->router->currentLocation(), QStringLiteral("/login"));
    }

    void goodSignInStoresTokenAndUserAndGoesToChat()
    {
        auto harness = signinHarness();
        const QJsonObject user{{"id", 7},
                               {"email", "ada@example.com"},
                               {"full_name", "Ada Lovelace"},
                               {"profile_picture", "https://img.example.com/ada.png"}};
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/auth/login/"),
                                Reply::json(200, QJsonObject{{"key", "tok-1"}, {"user", user}}));
        auto *page = harness->page<Signin>();
        // Spaces are sent as typed.
        signIn(page, QStringLiteral(" ada@example.com"), QStringLiteral("secret "));
        QVERIFY(harness->waitForLocation(QStringLiteral("/chat")));

        const auto request = harness->env.backend.lastRequest();
        QCOMPARE(request.path, QStringLiteral("/auth/login/"));
        QCOMPARE(request.body, QByteArray(R"({"email":" ada@example.com","password":"secret "})"));

        QCOMPARE(harness->env.auth().value(SettingsKeys::token).toString(),
                 QStringLiteral("tok-1"));
        platform::Box &settings = harness->env.settings();
        // The stored e-mail comes from the reply, not from the field, which had a leading space.
        QCOMPARE(settings.value(SettingsKeys::userEmail).toString(),
                 QStringLiteral("ada@example.com"));
        // The reply's numeric id 7 is expected back as the text "7"; the next test has an id that
        // is already text and stays "u-1".
        QCOMPARE(settings.value(SettingsKeys::userId).toString(), QStringLiteral("7"));
        QCOMPARE(settings.value(SettingsKeys::userData).toObject(), user);
        QCOMPARE(settings.value(SettingsKeys::userName).toString(), QStringLiteral("Ada Lovelace"));
        QCOMPARE(settings.value(SettingsKeys::userAvatar).toString(),
                 QStringLiteral("https://img.example.com/ada.png"));
        QCOMPARE(harness->env.container->read(core::authStateProvider), true);
        // Replaced, not pushed.
        QCOMPARE(harness->router->entries().size(), 1);
    }

    void userWithoutNameOrPictureKeepsStoredAvatar()
    {
        auto harness = signinHarness();
        // The avatar is stored before signing in so that the test can tell "left alone" from
        // "cleared": a null picture must not overwrite it.
        harness->env.settings().put(SettingsKeys::userAvatar, QStringLiteral("old.png"));
        const QJsonObject user{{"id", "u-1"},
                               {"email", "bo@example.com"},
                               {"full_name", QJsonValue::Null},
                               {"profile_picture", QJsonValue::Null}};
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/auth/login/"),
                                Reply::json(200, QJsonObject{{"key", "tok-2"}, {"user", user}}));
        signIn(harness->page<Signin>(), QStringLiteral("bo@example.com"), QStringLiteral("pw"));
        QVERIFY(harness->waitForLocation(QStringLiteral("/chat")));

        platform::Box &settings = harness->env.settings();
        // With a null full name the e-mail takes its place, so the stored name is not empty.
        QCOMPARE(settings.value(SettingsKeys::userName).toString(),
                 QStringLiteral("bo@example.com"));
        QCOMPARE(settings.value(SettingsKeys::userId).toString(), QStringLiteral("u-1"));
        QCOMPARE(settings.value(SettingsKeys::userAvatar).toString(), QStringLiteral("old.png"));
    }

    void keyWithoutUserStillSignsIn()
    {
        auto harness = signinHarness();
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/auth/login/"),
                                Reply::json(200, QJsonObject{{"key", "tok-3"}}));
        signIn(harness->page<Signin>(), QStringLiteral("a@b.c"), QStringLiteral("pw"));
        QVERIFY(harness->waitForLocation(QStringLiteral("/chat")));

        QCOMPARE(harness->env.auth().value(SettingsKeys::token).toString(),
                 QStringLiteral("tok-3"));
        platform::Box &settings = harness->env.settings();
        // The keys must be absent, not merely empty: without a user in the reply nothing about one
        // is written, while the token alone makes the session.
        for (const QString &key : {SettingsKeys::userEmail,
                                   SettingsKeys::userId,
                                   SettingsKeys::userData,
                                   SettingsKeys::userName,
                                   SettingsKeys::userAvatar})
            QVERIFY2(!settings.contains(key), qPrintable(key));
        QCOMPARE(harness->env.container->read(core::authStateProvider), true);
    }

    void refusalShowsFirstMessageAndStays_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrongPassword")
            << 400
            << QByteArray(R"({"non_field_errors":["Unable to log in with provided credentials."]})")
            << QStringLiteral("Unable to log in with provided credentials.");
        // A status of 200 does not make a sign-in: the null key counts as a refusal, and "detail"
        // supplies the message.
        QTest::newRow("nullKey") << 200 << QByteArray(R"({"key":null,"detail":"No key"})")
                                 << QStringLiteral("No key");
        // The body is not JSON although it is sent as such. Only the fixed start of the message is
        // given here, which is why the test compares with startsWith().
        QTest::newRow("serverPage") << 502 << QByteArray("<html>Bad gateway</html>")
                                    << QStringLiteral("Unexpected error: ");
    }

    void refusalShowsFirstMessageAndStays()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        auto harness = signinHarness();
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/auth/login/"),
                                Reply::raw(status, body, "application/json"));
        auto *page = harness->page<Signin>();
        signIn(page, QStringLiteral("a@b.c"), QStringLiteral("wrong"));
        const QString shown = harness->waitForMessage();
        QVERIFY2(shown.startsWith(message), qPrintable(shown));

        QCOMPARE(harness->router->currentLocation(), QStringLiteral("/login"));
        // No token may be stored on a refusal, and the typed text stays for another try.
        QVERIFY(!harness->env.auth().contains(SettingsKeys::token));
        QCOMPARE(field(page, "emailField")->text(), QStringLiteral("a@b.c"));
        QCOMPARE(field(page, "passwordField")->text(), QStringLiteral("wrong"));
        QVERIFY(!page->findChild<core::LoadingButton *>()->isLoading());
    }

    void widthSwitchesAtThreshold_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // 768 is the first wide width and 767 the last narrow one, so the two rows pin the
        // threshold to the pixel.
        QTest::newRow("768") << 768 << true;
        QTest::newRow("767") << 767 << false;
    }

    void widthSwitchesAtThreshold()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        auto harness = signinHarness(QSize(width, 700));
        auto *page = harness->page<Signin>();
        QCOMPARE(page->isWide(), wide);
        const QString google =
            wide ? QStringLiteral("Google") : QStringLiteral("Sign in with Google");
        bool found = false;
        for (const QPushButton *button : page->findChildren<QPushButton *>())
            found = found || button->text() == google;
        QVERIFY(found);
    }

    void linksPushTheirPages_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("location");
        QTest::newRow("forgot") << QStringLiteral("forgotPasswordButton")
                                << QStringLiteral("/forgot-password");
        QTest::newRow("create") << QStringLiteral("createAccountButton")
                                << QStringLiteral("/signup");
    }

    void linksPushTheirPages()
    {
        QFETCH(QString, button);
        QFETCH(QString, location);
        auto harness = signinHarness();
        QTest::mouseClick(harness->page<Signin>()->findChild<QPushButton *>(button),
                          Qt::LeftButton);
        QVERIFY(harness->waitForLocation(location));
        // Two entries mean the link was pushed over the sign-in page, so going back returns to it;
        // a good sign-in leaves one entry instead.
        QCOMPARE(harness->router->entries().size(), 2);
    }

    // A hidden password shows the same dots as every other password field of the program; the
    // placeholder and a shown password keep the page's face.
    void hiddenPasswordShowsTheKitDots()
    {
        auto harness = signinHarness();
        AuthInputField *password = field(harness->page<Signin>(), "passwordField");
        QLineEdit *edit = password->lineEdit();
        // Taken while the field is empty, so it is the face of the placeholder; it is compared
        // again once the password is shown and once the field is emptied.
        const QFont placeholderFont = edit->font();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QCOMPARE(edit->displayText(), QString(3, QChar(global::KitStyle::passwordCharacter)));

        // A plain line edit under the same theme serves as the reference. It has no frame to draw
        // an outline and is in no layout, so it is given its size by hand.
        QLineEdit kitField;
        kitField.setFrame(false);
        kitField.setEchoMode(QLineEdit::Password);
        kitField.setText(QStringLiteral("abc"));
        kitField.resize(200, 40);
        const int kitInk = firstMarkInk(&kitField);
        // If nothing were drawn, both sums could be 0 and the next check would hold, so a blank
        // reference has to fail first.
        QVERIFY(kitInk > 0);
        // The dots may differ by a fifth: with a kit ink of 1000, the page's must lie between 800
        // and 1200.
        QVERIFY2(std::abs(firstMarkInk(edit) - kitInk) * 5 <= kitInk,
                 qPrintable(QStringLiteral("dot ink %1 against the kit's %2")
                                .arg(firstMarkInk(edit))
                                .arg(kitInk)));

        QTest::mouseClick(password->findChild<QToolButton *>(), Qt::LeftButton);
        QCOMPARE(edit->displayText(), QStringLiteral("abc"));
        QCOMPARE(edit->font(), placeholderFont);
        QTest::mouseClick(password->findChild<QToolButton *>(), Qt::LeftButton);
        // Select all and delete empty the field while it is hidden again, so the placeholder's
        // font must come back in place of the one used for dots.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->font(), placeholderFont);
    }

    void everyControlHasAnAccessibleName()
    {
        auto harness = signinHarness();
        QCOMPARE(ScreenHarness::accessibilityFaults(harness->page<Signin>()), QStringList());
    }
};

// In a widgets build QTEST_MAIN creates a QApplication, which initTestCase() relies on when it
// casts qApp to apply the theme.
QTEST_MAIN(SigninTest)
#include "signin_test.moc"
