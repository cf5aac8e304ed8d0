/*
 * Drives the Signup page against a scripted backend and checks what the user sees, what is sent
 * and what is stored. A harness opens the page at /signup beside the routes it may move to; a test
 * scripts replies, fills fields by object name, clicks the button, then waits for a location or a
 * message. Replies have to be scripted before the click, because the click starts the registration
 * request. A successful run makes two requests in a row, register and then sign in, and the
 * sign-in reply supplies the stored token and user.
 */
#include "core/screens/signup.h"

#include "core/screens/auth_input_field.h"
#include "core/services/auth_service.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "tests/backend/demo_data.h"
#include "tests/core/screens/screen_harness.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace pelorin;
using core::AuthInputField;
using core::Signup;
using testing::Reply;
using testing::ScreenHarness;
namespace SettingsKeys = global::SettingsKeys;

namespace {

// The default width of 1280 lies above the limit of 768 where fields pair up, so only the layout
// test passes its own size.
std::unique_ptr<ScreenHarness> signupHarness(QSize size = QSize(1280, 720))
{
    return std::make_unique<ScreenHarness>(
        QStringLiteral("/signup"),
        [](platform::ProviderContainer &container) { return new Signup(container); },
        QStringList{QStringLiteral("/questionnaire"), QStringLiteral("/login")},
        size);
}

void fill(Signup *page, const char *name, const QString &text)
{
    // findChild searches the child tree by object name, so the name has to match exactly. setText
    // puts the text in at once, without key events.
    page->findChild<AuthInputField *>(QString::fromLatin1(name))->lineEdit()->setText(text);
}

void submit(Signup *page)
{
    // mouseClick delivers press and release before it returns, so whatever the page does directly
    // on the click is done when submit() returns. Anything that depends on a server reply has to
    // be waited for.
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("createAccountButton")),
                      Qt::LeftButton);
}

// Used both as the user in the sign-in reply and as the object expected back from the settings, so
// the two cannot drift apart.
const QJsonObject newUser{{"id", 12},
                          {"email", "new@example.com"},
                          {"full_name", "New Person"},
                          {"profile_picture", QJsonValue::Null}};

} // namespace

class SignupTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this first and then runs passwordRule() once per row. Each refused row breaks
    // one condition only, so a failing row points straight at the condition concerned.
    void passwordRule_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("strong");
        // Seven is the shortest accepted length. The next row has six characters and is refused
        // although it holds a letter, a digit and a special character.
        QTest::newRow("sevenPasses") << QStringLiteral("abc12!x") << true;
        QTest::newRow("sixFails") << QStringLiteral("ab12!x") << false;
        QTest::newRow("noLetter") << QStringLiteral("1234567!") << false;
        QTest::newRow("noDigit") << QStringLiteral("abcdefg!") << false;
        QTest::newRow("noSpecial") << QStringLiteral("abcdefg1") << false;
        // Eleven characters with letters and digits are still refused here; adding a question mark
        // in the next row is enough to pass.
        QTest::newRow("hyphenIsNotSpecial") << QStringLiteral("abc-123-def") << false;
        QTest::newRow("hyphenAndQuestionMark") << QStringLiteral("abc-123-def?") << true;
        QTest::newRow("underscoreIsNotSpecial") << QStringLiteral("abc_1234") << false;
        QTest::newRow("doubleQuote") << QStringLiteral("abc\"1234") << true;
        QTest::newRow("curlyBracket") << QStringLiteral("abc}1234") << true;
        QTest::newRow("squareBracketIsNot") << QStringLiteral("abc]1234") << false;
        QTest::newRow("lettersOutsideAscii")
            << QStringLiteral("\u00e9\u00e8\u00e0\u00fc123!") << false;
        // Without its two inner spaces this text has 5 characters, so it passes only because they
        // are counted.
        QTest::newRow("spaceCountsForLength") << QStringLiteral("a1! b c") << true;
    }

    void passwordRule()
    {
        QFETCH(QString, password);
        QFETCH(bool, strong);
        QCOMPARE(core::isPasswordStrong(password), strong);
    }

    void refusedPasswordsSendNothing_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        // Both passwords are strong and differ in the last character, so only the comparison can
        // refuse them.
        QTest::newRow("differ") << QStringLiteral("Abc123!x") << QStringLiteral("Abc123!y")
                                << QStringLiteral("Passwords do not match");
        // The raw text has 10 characters and would pass the length rule; trimmed it has 6. It also
        // equals the confirmation only after trimming, so the length message shows that trimming
        // comes before both checks.
        QTest::newRow("sixAfterTrimming")
            << QStringLiteral("  ab12!x  ") << QStringLiteral("ab12!x")
            << QStringLiteral("Password must be at least 7 characters long and include a letter, "
                              "a number, and a special character.");
    }

    void refusedPasswordsSendNothing()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        auto harness = signupHarness();
        auto *page = harness->page<Signup>();
        fill(page, "passwordField", password);
        fill(page, "confirmPasswordField", confirmation);
        submit(page);
        // Read without waiting, because the page decides this refusal itself while the click is
        // handled.
        QCOMPARE(harness->frame.currentMessage(), message);
        // Gives queued work a chance to run first; otherwise a request that was merely delayed
        // could go unnoticed by the next check.
        QCoreApplication::processEvents();
        QVERIFY(harness->env.backend.requests().isEmpty());
    }

    void trimmedConfirmationSignsUpAndGoesToQuestionnaire()
    {
        auto harness = signupHarness();
        auto &backend = harness->env.backend;
        // The two replies carry different keys so that the token check at the end can tell which
        // one was kept.
        backend.on(QStringLiteral("POST"),
                   QStringLiteral("/users/register/"),
                   Reply::json(201, QJsonObject{{"key", "reg-token"}}));
        backend.on(QStringLiteral("POST"),
                   QStringLiteral("/auth/login/"),
                   Reply::json(200, QJsonObject{{"key", "login-token"}, {"user", newUser}}));
        auto *page = harness->page<Signup>();
        fill(page, "fullNameField", QStringLiteral("  New Person "));
        fill(page, "emailField", QStringLiteral(" new@example.com "));
        fill(page, "phoneField", QStringLiteral("+44 20 7946 0000"));
        // The spaces sit before the password here and after the confirmation below, so the two
        // match only once both are trimmed.
        fill(page, "passwordField", QStringLiteral("  Abc123!x"));
        fill(page, "confirmPasswordField", QStringLiteral("Abc123!x   "));
        submit(page);
        QVERIFY(harness->waitForLocation(QStringLiteral("/questionnaire")));

        const auto registration =
            backend.requestsTo(QStringLiteral("POST"), QStringLiteral("/users/register/"));
        QCOMPARE(registration.size(), 1);
        // Compares bytes, so field order counts too. The address is sent twice, as username and
        // email, and the phone number keeps its inner spaces.
        QCOMPARE(registration.first().body,
                 QByteArray(R"({"username":"new@example.com","email":"new@example.com",)"
                            R"("password1":"Abc123!x","password2":"Abc123!x",)"
                            R"("full_name":"New Person","phone_number":"+44 20 7946 0000"})"));
        const auto login =
            backend.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/login/"));
        QCOMPARE(login.size(), 1);
        QCOMPARE(login.first().body,
                 QByteArray(R"({"email":"new@example.com","password":"Abc123!x"})"));

        platform::Box &settings = harness->env.settings();
        // The reply holds the number 12, but the settings keep the id as text.
        QCOMPARE(settings.value(SettingsKeys::userId).toString(), QStringLiteral("12"));
        QCOMPARE(settings.value(SettingsKeys::userName).toString(), QStringLiteral("New Person"));
        QCOMPARE(settings.value(SettingsKeys::userData).toObject(), newUser);
        // A null picture must leave the key out altogether, not store an empty value.
        QVERIFY(!settings.contains(SettingsKeys::userAvatar));
        // The sign-in token replaces the one from registration.
        QCOMPARE(harness->env.auth().value(SettingsKeys::token).toString(),
                 QStringLiteral("login-token"));
    }

    void refusedRegistrationShowsFirstMessage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("fieldErrors")
            << 400
            << QByteArray(R"({"email":["A user is already registered with this e-mail address."]})")
            << QStringLiteral("A user is already registered with this e-mail address.");
        // The reply is labelled as JSON but its body is not, so the page falls back to a fixed
        // text instead of showing the body.
        QTest::newRow("plainText") << 400 << QByteArray("Bad Request")
                                   << QStringLiteral("Signup failed. Could not parse error.");
        // A 201 alone is not success: without a key the page treats the reply as a refusal and
        // shows its detail text.
        QTest::newRow("createdWithoutKey")
            << 201 << QByteArray(R"({"detail":"Verify your e-mail"})")
            << QStringLiteral("Verify your e-mail");
    }

    void refusedRegistrationShowsFirstMessage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        auto harness = signupHarness();
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/users/register/"),
                                Reply::raw(status, body, "application/json"));
        auto *page = harness->page<Signup>();
        // Name, address and phone stay empty. The page checks only the passwords before sending,
        // so the request still reaches the backend.
        fill(page, "passwordField", QStringLiteral("Abc123!x"));
        fill(page, "confirmPasswordField", QStringLiteral("Abc123!x"));
        submit(page);
        QCOMPARE(harness->waitForMessage(), message);
        QCOMPARE(harness->router->currentLocation(), QStringLiteral("/signup"));
        // No sign-in is tried after a refusal.
        QVERIFY(
            harness->env.backend.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/login/"))
                .isEmpty());
    }

    void failedSignInAfterRegistrationGoesToLogin()
    {
        auto harness = signupHarness();
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/users/register/"),
                                Reply::json(201, QJsonObject{{"key", "reg-token"}}));
        // The account exists by now, so a failed sign-in sends the user to /login rather than
        // keeping them on the form.
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/auth/login/"),
                                Reply::json(400, QJsonObject{{"non_field_errors", "no"}}));
        auto *page = harness->page<Signup>();
        fill(page, "passwordField", QStringLiteral("Abc123!x"));
        fill(page, "confirmPasswordField", QStringLiteral("Abc123!x"));
        submit(page);
        QVERIFY(harness->waitForLocation(QStringLiteral("/login")));
        // The refusal text "no" from the sign-in reply must not be shown.
        QCOMPARE(harness->frame.currentMessage(), QString());
    }

    void signsUpAgainstTheDemoData()
    {
        auto harness = signupHarness();
        // Declared after the harness and so destroyed before it, while the backend it was given
        // still exists.
        testing::DemoData demo(&harness->env.backend);
        auto *page = harness->page<Signup>();
        fill(page, "fullNameField", QStringLiteral("Grace Hopper"));
        fill(page, "emailField", QStringLiteral("grace@example.com"));
        // The exclamation mark makes this password acceptable; the hyphen would not count as
        // special.
        fill(page, "passwordField", QStringLiteral("Cobol-1959!"));
        fill(page, "confirmPasswordField", QStringLiteral("Cobol-1959!"));
        submit(page);
        QVERIFY(harness->waitForLocation(QStringLiteral("/questionnaire")));
        QCOMPARE(harness->env.settings().value(SettingsKeys::userName).toString(),
                 QStringLiteral("Grace Hopper"));
        QCOMPARE(harness->env.settings().value(SettingsKeys::userEmail).toString(),
                 QStringLiteral("grace@example.com"));
    }

    void demoDataRefusesTakenAddress()
    {
        auto harness = signupHarness();
        testing::DemoData demo(&harness->env.backend);
        auto *page = harness->page<Signup>();
        // This address already belongs to a demo account, so the refusal comes from the demo data
        // and not from a reply scripted here.
        fill(page, "emailField", testing::DemoData::defaultEmail);
        fill(page, "passwordField", QStringLiteral("Cobol-1959!"));
        fill(page, "confirmPasswordField", QStringLiteral("Cobol-1959!"));
        submit(page);
        QCOMPARE(harness->waitForMessage(),
                 QStringLiteral("A user is already registered with this e-mail address."));
    }

    void fieldsPairUpWhenWide_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("paired");
        // 768 is the first width with paired fields; one pixel less stacks them.
        QTest::newRow("768") << 768 << true;
        QTest::newRow("767") << 767 << false;
    }

    void fieldsPairUpWhenWide()
    {
        QFETCH(int, width);
        QFETCH(bool, paired);
        auto harness = signupHarness(QSize(width, 900));
        auto *page = harness->page<Signup>();
        // Lets pending layout events run, since the positions read below are only meaningful
        // afterwards.
        QCoreApplication::processEvents();
        auto *email = page->findChild<AuthInputField *>(QStringLiteral("emailField"));
        auto *phone = page->findChild<AuthInputField *>(QStringLiteral("phoneField"));
        QCOMPARE(page->isWide(), paired);
        // Fields in one row share the same y. Comparing the result with the flag also proves that
        // the narrow page does not pair them.
        QCOMPARE(email->y() == phone->y(), paired);
    }

    void everyControlHasAnAccessibleName()
    {
        auto harness = signupHarness();
        QCOMPARE(ScreenHarness::accessibilityFaults(harness->page<Signup>()), QStringList());
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(SignupTest)
#include "signup_test.moc"
