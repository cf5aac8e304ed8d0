#include "core/screens/auth_input_field.h"
#include "core/screens/forgot_password_home.h"
#include "core/screens/set_password_screen.h"
#include "core/screens/signin.h"
#include "global/widgets/message_bar.h"
#include "tests/backend/demo_data.h"
#include "tests/core/screens/screen_harness.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace pelorin;
using core::AuthInputField;
using core::ForgotPasswordHome;
using core::SetPasswordScreen;
using testing::Reply;
using testing::ScreenHarness;

namespace {

// The text goes straight into the line edit, without key events. The name must belong to an
// AuthInputField on the page, since the found pointer is used as it is.
void fill(QWidget *page, const char *name, const QString &text)
{
    page->findChild<AuthInputField *>(QString::fromLatin1(name))->lineEdit()->setText(text);
}

void press(QWidget *page, const char *name)
{
    QTest::mouseClick(page->findChild<QPushButton *>(QString::fromLatin1(name)), Qt::LeftButton);
}

// Starts on "/forgot-password" and pushes the reset link on top, so the tests begin with two
// history entries. The link's ":uid" and ":token" parts become "MQ" and "abc-123".
std::unique_ptr<ScreenHarness> setPasswordHarness()
{
    auto harness = std::make_unique<ScreenHarness>([](platform::ProviderContainer &container) {
        // The page builders run after this lambda has returned, so they keep a pointer to the
        // container, which belongs to the harness's environment and outlives the pages.
        platform::ProviderContainer *c = &container;
        platform::RouterConfig config;
        config.initialLocation = QStringLiteral("/forgot-password");
        config.routes = {
            platform::Route{QStringLiteral("/forgot-password"),
                            ScreenHarness::standIn(QStringLiteral("/forgot-password")),
                            {}},
            platform::Route{QStringLiteral("/reset-password/:uid/:token"),
                            [c](const platform::RouteState &state, QWidget *parent) {
                                return new SetPasswordScreen(*c,
                                                             state.pathParams.value("uid"),
                                                             state.pathParams.value("token"),
                                                             parent);
                            },
                            {}},
            platform::Route{QStringLiteral("/login"),
                            [c](const platform::RouteState &, QWidget *parent) {
                                return new core::Signin(*c, parent);
                            },
                            {}},
        };
        return config;
    });
    harness->router->push(QStringLiteral("/reset-password/MQ/abc-123"));
    // Lets the view settle on the pushed page, so that page() finds the password screen.
    QCoreApplication::processEvents();
    return harness;
}

} // namespace

class PasswordResetScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void resetLinkReportsOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<global::MessageKind>("kind");
        QTest::newRow("sent") << 200 << QStringLiteral("Reset link sent to your email")
                              << global::MessageKind::Success;
        QTest::newRow("refused") << 400 << QStringLiteral("Failed to send reset link")
                                 << global::MessageKind::Error;
    }

    void resetLinkReportsOutcome()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(global::MessageKind, kind);
        ScreenHarness harness(
            QStringLiteral("/forgot-password"),
            [](platform::ProviderContainer &container) {
                return new ForgotPasswordHome(container);
            },
            QStringList{QStringLiteral("/login")});
        harness.env.backend.on(QStringLiteral("POST"),
                               QStringLiteral("/auth/password/reset/"),
                               Reply::json(status, QJsonObject{{"detail", "x"}}));
        auto *page = harness.page<ForgotPasswordHome>();
        fill(page, "emailField", QStringLiteral("  ada@example.com "));
        press(page, "sendResetLinkButton");
        auto *button = page->findChild<QPushButton *>(QStringLiteral("sendResetLinkButton"));
        // These two checks must come right after the press, before any event loop runs: the reply
        // is still outstanding, so the button shows its busy state. The wait below lets the reply
        // in, and the button returns to normal.
        QCOMPARE(button->text(), QStringLiteral("Sending..."));
        QVERIFY(!button->isEnabled());

        QCOMPARE(harness.waitForMessage(), message);
        QCOMPARE(harness.frame.messageBar()->kind(), kind);
        QCOMPARE(button->text(), QStringLiteral("Send Reset Link"));
        QVERIFY(button->isEnabled());
        // The address was typed with spaces on both sides and is expected without them.
        QCOMPARE(harness.env.backend.lastRequest().body,
                 QByteArray(R"({"email":"ada@example.com"})"));
        QCOMPARE(harness.router->currentLocation(), QStringLiteral("/forgot-password"));
    }

    void resetLinkAgainstTheDemoBackend_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << QByteArray(R"({"email":""})")
                               << QStringLiteral("Failed to send reset link");
        // Three spaces are trimmed to nothing, yet the page still sends the request; the refusal
        // comes from the demo backend, as it does for the empty field.
        QTest::newRow("blank") << QStringLiteral("   ") << QByteArray(R"({"email":""})")
                               << QStringLiteral("Failed to send reset link");
        QTest::newRow("unknown") << QStringLiteral("nobody@example.com")
                                 << QByteArray(R"({"email":"nobody@example.com"})")
                                 << QStringLiteral("Failed to send reset link");
        // The expected body is built from the same constant that is typed, so the row follows a
        // change of the demo account.
        QTest::newRow("demoAccount")
            << testing::DemoData::defaultEmail
            << (R"({"email":")" + testing::DemoData::defaultEmail.toUtf8() + R"("})")
            << QStringLiteral("Reset link sent to your email");
    }

    void resetLinkAgainstTheDemoBackend()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        QFETCH(QString, message);
        ScreenHarness harness(
            QStringLiteral("/forgot-password"),
            [](platform::ProviderContainer &container) {
                return new ForgotPasswordHome(container);
            },
            QStringList{QStringLiteral("/login")});
        // Sets up the demo backend on the harness's fake one in place of a canned reply, so it has
        // to exist before the button is pressed.
        testing::DemoData demo(&harness.env.backend);
        auto *page = harness.page<ForgotPasswordHome>();
        fill(page, "emailField", typed);
        press(page, "sendResetLinkButton");
        QCOMPARE(harness.waitForMessage(), message);
        QCOMPARE(harness.env.backend.lastRequest().body, sent);
    }

    void differingPasswordsSendNothing()
    {
        auto harness = setPasswordHarness();
        auto *page = harness->page<SetPasswordScreen>();
        QVERIFY(page);
        fill(page, "passwordField", QStringLiteral("newpass1"));
        // The trailing space is the only difference, so the test also shows that passwords are
        // compared untrimmed.
        fill(page, "confirmPasswordField", QStringLiteral("newpass1 "));
        press(page, "resetPasswordButton");
        // The message is read without waiting, because the comparison happens within the click
        // itself. Events are run afterwards so that a queued request would turn up in the check
        // below.
        QCOMPARE(harness->frame.currentMessage(), QStringLiteral("Passwords do not match"));
        QCoreApplication::processEvents();
        QVERIFY(harness->env.backend.requests().isEmpty());
    }

    void successfulResetShowsOnlySignIn()
    {
        auto harness = setPasswordHarness();
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/auth/password/reset/confirm/"),
                                Reply::json(200, QJsonObject{{"detail", "ok"}}));
        auto *page = harness->page<SetPasswordScreen>();
        QVERIFY(page);
        // Five characters are enough for the page to send the request; judging the password is
        // left to the backend.
        fill(page, "passwordField", QStringLiteral("short"));
        fill(page, "confirmPasswordField", QStringLiteral("short"));
        press(page, "resetPasswordButton");
        QCOMPARE(harness->waitForMessage(), QStringLiteral("Password reset successfully"));

        // The uid and token are those of the link the harness pushed. Bytes are compared, so the
        // order of the keys counts too.
        QCOMPARE(harness->env.backend.lastRequest().body,
                 QByteArray(R"({"uid":"MQ","token":"abc-123",)"
                            R"("new_password1":"short","new_password2":"short"})"));
        // Success clears the history: the two entries, the forgot page and the reset link, become
        // one, so going back cannot reopen the link.
        QCOMPARE(harness->router->entries().size(), 1);
        QVERIFY(!harness->router->canPop());
        QCoreApplication::processEvents();
        QVERIFY(qobject_cast<core::Signin *>(harness->view->currentPage()));
    }

    void failedResetStays()
    {
        auto harness = setPasswordHarness();
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/auth/password/reset/confirm/"),
                                Reply::json(400, QJsonObject{{"token", QJsonArray{"Invalid"}}}));
        auto *page = harness->page<SetPasswordScreen>();
        fill(page, "passwordField", QStringLiteral("newpass1"));
        fill(page, "confirmPasswordField", QStringLiteral("newpass1"));
        press(page, "resetPasswordButton");
        // The reply's "Invalid" for the token is not what the user sees; the page shows its own
        // general message.
        QCOMPARE(harness->waitForMessage(), QStringLiteral("Password reset failed"));
        QCOMPARE(harness->frame.messageBar()->kind(), global::MessageKind::Error);
        // Both history entries remain and the typed password is kept, so the user can try again.
        QCOMPARE(harness->router->entries().size(), 2);
        QCOMPARE(fieldText(page, "passwordField"), QStringLiteral("newpass1"));
    }

    void everyControlHasAnAccessibleName()
    {
        // Each page gets a harness of its own; both live at once, with separate environments.
        ScreenHarness forgot(
            QStringLiteral("/forgot-password"),
            [](platform::ProviderContainer &container) {
                return new ForgotPasswordHome(container);
            },
            QStringList());
        QCOMPARE(ScreenHarness::accessibilityFaults(forgot.page<ForgotPasswordHome>()),
                 QStringList());
        auto reset = setPasswordHarness();
        QCOMPARE(ScreenHarness::accessibilityFaults(reset->page<SetPasswordScreen>()),
                 QStringList());
    }

private:
    static QString fieldText(QWidget *page, const char *name)
    {
        return page->findChild<AuthInputField *>(QString::fromLatin1(name))->text();
    }
};

QTEST_MAIN(PasswordResetScreensTest)
#include "password_reset_screens_test.moc"
