#include "core/screens/signin.h"

#include "core/screens/auth_input_field.h"
#include "core/screens/loading_button.h"
#include "core/services/auth_service.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "tests/core/screens/screen_harness.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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

AuthInputField *field(Signin *page, const char *name)
{
    return page->findChild<AuthInputField *>(QString::fromLatin1(name));
}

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
    void firstFieldHasFocusAndTabFollowsReading()
    {
        auto harness = signinHarness();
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
        QCOMPARE(settings.value(SettingsKeys::userEmail).toString(),
                 QStringLiteral("ada@example.com"));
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
        QTest::newRow("nullKey") << 200 << QByteArray(R"({"key":null,"detail":"No key"})")
                                 << QStringLiteral("No key");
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
        QVERIFY(!harness->env.auth().contains(SettingsKeys::token));
        QCOMPARE(field(page, "emailField")->text(), QStringLiteral("a@b.c"));
        QCOMPARE(field(page, "passwordField")->text(), QStringLiteral("wrong"));
        QVERIFY(!page->findChild<core::LoadingButton *>()->isLoading());
    }

    void widthSwitchesAtThreshold_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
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
        QCOMPARE(harness->router->entries().size(), 2);
    }

    void everyControlHasAnAccessibleName()
    {
        auto harness = signinHarness();
        QCOMPARE(ScreenHarness::accessibilityFaults(harness->page<Signin>()), QStringList());
    }
};

QTEST_MAIN(SigninTest)
#include "signin_test.moc"
