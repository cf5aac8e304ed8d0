/*
 * Checks the dialog that connects an email account: which texts it accepts, what Connect reports,
 * and that the password is gone once the dialog closes. The validation test compares the static
 * validate() first, then types the same texts into a live dialog and clicks Connect. Either the
 * callback and the accepted signal both fire once and the dialog hides, or neither fires and the
 * expected errors are shown. The closing test repeats one filled-in form over four ways out.
 */
#include "mail/screens/connect_email_account_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin::mail;
using Errors = ConnectEmailAccountDialog::Errors;

// Lets a QVariant hold Errors, which the "expected" column and its QFETCH rely on. The macro has
// to stand at global scope.
Q_DECLARE_METATYPE(ConnectEmailAccountDialog::Errors)

class ConnectEmailAccountDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validation_data()
    {
        const QString name = QStringLiteral("Please enter a name");
        const QString email = QStringLiteral("Please enter an email");
        const QString valid = QStringLiteral("Please enter a valid email");
        const QString password = QStringLiteral("Please enter a password");
        QTest::addColumn<QString>("nameText");
        QTest::addColumn<QString>("emailText");
        QTest::addColumn<QString>("passwordText");
        QTest::addColumn<Errors>("expected");
        QTest::newRow("allEmpty") << ""
                                  << ""
                                  << "" << Errors{name, email, password};
        QTest::newRow("allFilled") << "Work"
                                   << "me@work.example"
                                   << "pw" << Errors{};
        // An address that is filled in but has no @ gets the "valid email" message; an empty one
        // gets "enter an email" instead, as in the first row.
        QTest::newRow("addressWithoutAt") << "Work"
                                          << "me.work.example"
                                          << "pw" << Errors{{}, valid, {}};
        // The @ is the whole test of an address, so a lone "@" passes, and so does one with spaces
        // around it in the next row.
        QTest::newRow("bareAtSign") << "Work"
                                    << "@"
                                    << "pw" << Errors{};
        QTest::newRow("atAnywhere") << "Work"
                                    << "x @ y"
                                    << "pw" << Errors{};
        QTest::newRow("spacesNotTrimmed") << " "
                                          << " @ "
                                          << " " << Errors{};
        QTest::newRow("onlyPasswordMissing") << "Work"
                                             << "me@work.example"
                                             << "" << Errors{{}, {}, password};
        // Errors are gathered for the fields together: a missing name does not stop the email from
        // being checked too.
        QTest::newRow("noAtAndNoName") << ""
                                       << "nobody"
                                       << "pw" << Errors{name, valid, {}};
    }

    void validation()
    {
        QFETCH(QString, nameText);
        QFETCH(QString, emailText);
        QFETCH(QString, passwordText);
        QFETCH(Errors, expected);
        QCOMPARE(ConnectEmailAccountDialog::validate(nameText, emailText, passwordText), expected);

        // The lambdas below hold these three by reference. Declared before the window, they are
        // destroyed after it and the dialog it owns.
        int connected = 0;
        int accepted = 0;
        EmailAccount received;
        QWidget window;
        window.resize(800, 600);
        auto *dialog = new ConnectEmailAccountDialog(
            [&](const EmailAccount &account) {
                ++connected;
                received = account;
            },
            &window);
        QObject::connect(dialog, &ConnectEmailAccountDialog::accepted, [&] { ++accepted; });
        window.show();
        dialog->open();
        QTest::keyClicks(dialog->nameField(), nameText);
        QTest::keyClicks(dialog->emailField(), emailText);
        QTest::keyClicks(dialog->passwordField(), passwordText);
        QTest::mouseClick(dialog->connectButton(), Qt::LeftButton);
        if (expected.isEmpty()) {
            QCOMPARE(connected, 1);
            // The extra parentheses keep the comma inside the braces from splitting the macro's
            // arguments. Only name and email are given here; the password is not part of the
            // expected account.
            QCOMPARE(received, (EmailAccount{nameText, emailText}));
            QCOMPARE(accepted, 1);
            QVERIFY(!dialog->isVisible());
        } else {
            QCOMPARE(connected, 0);
            QCOMPARE(accepted, 0);
            QCOMPARE(dialog->shownErrors(), expected);
            QVERIFY(dialog->isVisible());
            // The typed texts stay for another try, and every message shows whole in the panel.
            QCOMPARE(dialog->nameField()->text(), nameText);
            QCOMPARE(dialog->passwordField()->text(), passwordText);
            // Polled, because the panel may get its final height only after pending layout events
            // have run.
            QTRY_VERIFY(dialog->panelRect().bottom() < window.height());
        }
    }

    void passwordClearedOnClose_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("connect") << 0;
        QTest::newRow("cancel") << 1;
        QTest::newRow("escape") << 2;
        QTest::newRow("closeControl") << 3;
    }

    void passwordClearedOnClose()
    {
        QFETCH(int, how);
        int connected = 0;
        QWidget window;
        window.resize(800, 600);
        // The dialog deletes itself after closing. It must still exist for the checks right after
        // the click, and the pointer turns null only once QTRY_VERIFY lets the event loop run.
        QPointer<ConnectEmailAccountDialog> dialog =
            new ConnectEmailAccountDialog([&](const EmailAccount &) { ++connected; }, &window);
        window.show();
        dialog->open();
        QTest::keyClicks(dialog->nameField(), QStringLiteral("Work"));
        QTest::keyClicks(dialog->emailField(), QStringLiteral("me@work.example"));
        QTest::keyClicks(dialog->passwordField(), QStringLiteral("hunter2"));
        if (how == 0)
            QTest::mouseClick(dialog->connectButton(), Qt::LeftButton);
        else if (how == 1)
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else if (how == 2)
            QTest::keyClick(dialog->passwordField(), Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->passwordField()->text(), QString());
        // Of the four ways out only Connect (how 0) may call back; the other three expect 0.
        QCOMPARE(connected, how == 0 ? 1 : 0);
        QTRY_VERIFY(!dialog);
    }

    void enterConnects()
    {
        int connected = 0;
        QWidget window;
        window.resize(800, 600);
        auto *dialog =
            new ConnectEmailAccountDialog([&](const EmailAccount &) { ++connected; }, &window);
        window.show();
        dialog->open();
        // The name field has the focus first: Enter there asks for a connection.
        QTRY_VERIFY(dialog->nameField()->hasFocus());
        // With the form still empty, the name error proves that Enter took the same path as
        // Connect, while the callback count stays 0.
        QTest::keyClick(dialog->nameField(), Qt::Key_Return);
        QCOMPARE(dialog->shownErrors().name, QStringLiteral("Please enter a name"));
        QCOMPARE(connected, 0);
        QCOMPARE(dialog->passwordField()->echoMode(), QLineEdit::Password);
    }
};

QTEST_MAIN(ConnectEmailAccountDialogTest)
#include "connect_email_account_dialog_test.moc"
