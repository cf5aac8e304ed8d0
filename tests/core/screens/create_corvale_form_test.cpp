/*
 * Drives the form that creates a corvale and the screen around it through real widgets, with a
 * test backend that answers requests and records them. A test sets the token and replies, fills
 * the fields, clicks, then looks at the error texts, the recorded requests, the current location
 * or the stored workspace id. Replies arrive through the event loop, so a test must wait for a
 * location, message or signal before it reads the outcome. One test uses the form alone, with a
 * callback in place of the move to /chat.
 */
#include "core/screens/create_corvale_form.h"

#include "core/screens/create_workspace_screen.h"
#include "core/screens/invite_rows_editor.h"
#include "core/services/corvale_service.h"
#include "global/services/settings_keys.h"
#include "platform/boxes/box.h"
#include "tests/core/screens/screen_harness.h"
#include "tests/support/user_input.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace pelorin;
using core::CreateCorvaleForm;
using core::CreateWorkspaceScreen;
using core::InviteRowsEditor;
using testing::Reply;
using testing::ScreenHarness;

namespace {

// Opens the create screen at /new/corvale and names /chat as a further location, so that a test
// can see the move there. A token is stored unless the caller passes false, which stands for a
// user who is not signed in.
std::unique_ptr<ScreenHarness> screenHarness(bool withToken = true)
{
    auto harness = std::make_unique<ScreenHarness>(
        QStringLiteral("/new/corvale"),
        [](platform::ProviderContainer &container) { return new CreateWorkspaceScreen(container); },
        QStringList{QStringLiteral("/chat")});
    if (withToken)
        harness->env.storeToken(QStringLiteral("tok"));
    return harness;
}

QLineEdit *nameField(QWidget *page)
{
    // findChild searches the whole tree below the widget, so this works for the full screen and
    // for the form alone. It depends on the object name set in the form.
    return page->findChild<QLineEdit *>(QStringLiteral("corvaleNameField"));
}

void clickCreate(QWidget *page)
{
    // The click goes through the button's own event handling, so the tests also cover its
    // connection to the form.
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("createCorvaleButton")),
                      Qt::LeftButton);
}

} // namespace

class CreateCorvaleFormTest : public QObject
{
    Q_OBJECT

private slots:
    void emailPattern_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QStringLiteral("ada@example.com") << true;
        QTest::newRow("dotsHyphensUnderscores")
            << QStringLiteral("a.b-c_d@mail.ex-ample.org") << true;
        QTest::newRow("upperCase") << QStringLiteral("Ada@Example.COM") << true;
        QTest::newRow("twoLetterLastLabel") << QStringLiteral("a@b.io") << true;
        // The last label may have two to four letters: "io" and "info" pass, while "email" with
        // five and "c" with one are refused.
        QTest::newRow("fourLetterLastLabel") << QStringLiteral("a@b.info") << true;
        QTest::newRow("fiveLetterLastLabel") << QStringLiteral("a@b.email") << false;
        QTest::newRow("plusInLocalPart") << QStringLiteral("a+b@example.com") << false;
        QTest::newRow("oneLetterLastLabel") << QStringLiteral("a@example.c") << false;
        QTest::newRow("domainWithoutDot") << QStringLiteral("a@localhost") << false;
        QTest::newRow("leadingSpace") << QStringLiteral(" a@example.com") << false;
        QTest::newRow("trailingSpace") << QStringLiteral("a@example.com ") << false;
        // A regular expression that ends in $ also matches just before a final newline, so this
        // row guards the end of the pattern.
        QTest::newRow("trailingNewline") << QStringLiteral("a@example.com\n") << false;
        QTest::newRow("noAt") << QStringLiteral("abc") << false;
    }

    void emailPattern()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QCOMPARE(InviteRowsEditor::isValidEmail(email), valid);
        // No row is an empty address, because that case has its own text, "Required", which
        // depends on the position of the row.
        QCOMPARE(InviteRowsEditor::checkEmail(email, true),
                 valid ? QString() : QStringLiteral("Invalid email"));
    }

    void emptyNameIsRequiredAndSendsNothing()
    {
        auto harness = screenHarness();
        auto *page = harness->page<CreateWorkspaceScreen>();
        QVERIFY(page);
        // Drops whatever opening the screen has sent, so the check below sees what the click
        // causes.
        harness->env.backend.clearRequests();
        clickCreate(page);
        // Lets queued work run first; a request sent a moment late would otherwise slip past the
        // check.
        QCoreApplication::processEvents();
        QCOMPARE(page->form()->nameError(), QStringLiteral("Required"));
        QVERIFY(harness->env.backend
                    .requestsTo(QStringLiteral("POST"), QStringLiteral("/core/corvales/"))
                    .isEmpty());
    }

    void laterEmptyRowIsRequiredAndBadRowInvalid()
    {
        auto harness = screenHarness();
        auto *page = harness->page<CreateWorkspaceScreen>();
        auto *rows = page->findChild<InviteRowsEditor *>();
        nameField(page)->setText(QStringLiteral("Team"));
        // The editor starts with one row, so two calls give the rows 0, 1 and 2.
        rows->addRow();
        rows->addRow();
        rows->lineEdit(2)->setText(QStringLiteral("abc"));
        clickCreate(page);
        // The first row may stay empty, since inviting nobody is allowed; a row the user added
        // must be filled in.
        QCOMPARE(rows->error(0), QString());
        QCOMPARE(rows->error(1), QStringLiteral("Required"));
        QCOMPARE(rows->error(2), QStringLiteral("Invalid email"));
        // The name is valid here, so it is the row errors alone that hold the request back.
        QVERIFY(harness->env.backend
                    .requestsTo(QStringLiteral("POST"), QStringLiteral("/core/corvales/"))
                    .isEmpty());
        // Removing the second of three rows moves the third up and relabels it.
        rows->removeRow(1);
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(rows->lineEdit(1)->text(), QStringLiteral("abc"));
        // Rows are indexed from 0 but labelled from 1, so the row now at index 1 reads "Member 2
        // Email".
        QCOMPARE(rows->lineEdit(1)->accessibleName(), QStringLiteral("Member 2 Email"));
    }

    // Tab goes down the form as it shows: each member row's field, then its remove button, and
    // "Add Another Member" after the last row; a space typed after a Tab adds no row.
    void tabFollowsTheMemberRows()
    {
        auto harness = screenHarness();
        auto *page = harness->page<CreateWorkspaceScreen>();
        auto *rows = page->findChild<InviteRowsEditor *>();
        // Without an active window there is no focus widget, and the key checks below would have
        // nothing to look at.
        QVERIFY(QTest::qWaitForWindowActive(&harness->frame));
        testing::clickOn(nameField(page));
        testing::typeText(QStringLiteral("Team"));
        // Tabs past whatever lies between the name and the first row without fixing the number of
        // stops. The check inside ends the test if focus gets to the add button first, which would
        // mean the order is wrong.
        while (QApplication::focusWidget() != rows->lineEdit(0)) {
            QVERIFY(QApplication::focusWidget() != rows->addButton());
            testing::tapKey(Qt::Key_Tab);
        }
        // The space is the point of this text: on a focused button it would press it and add a
        // row, while in the field it is just a character.
        testing::typeText(QStringLiteral("a b"));
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->lineEdit(0)->text(), QStringLiteral("a b"));

        testing::clickOn(rows->addButton());
        QCOMPARE(rows->rowCount(), 2);
        // Tab passes over hidden widgets, so the new row must be showing before the order is
        // tested.
        QTRY_VERIFY(rows->lineEdit(1)->isVisible());
        testing::clickOn(rows->lineEdit(0));
        testing::tapKey(Qt::Key_Tab);
        // One Tab leads from the first field straight to the second, so the first row has no
        // remove button in the tab order.
        QCOMPARE(QApplication::focusWidget(), rows->lineEdit(1));
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->accessibleName(),
                 QStringLiteral("Remove member row"));
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rows->addButton());
    }

    void createSendsExactBodyAndMovesToChat()
    {
        auto harness = screenHarness();
        harness->env.backend.on(
            QStringLiteral("POST"),
            QStringLiteral("/core/corvales/"),
            Reply::json(201, QJsonObject{{"corvale", QJsonObject{{"id", 42}, {"name", "   "}}}}));
        auto *page = harness->page<CreateWorkspaceScreen>();
        // Three spaces count as a name: the field is not empty, and the text is sent untrimmed.
        nameField(page)->setText(QStringLiteral("   "));
        clickCreate(page);
        QVERIFY(harness->waitForLocation(QStringLiteral("/chat")));

        const auto requests = harness->env.backend.requestsTo(QStringLiteral("POST"),
                                                              QStringLiteral("/core/corvales/"));
        QCOMPARE(requests.size(), 1);
        // The whole object is compared, so an extra or missing key fails too. The untouched first
        // row is sent as one empty string, not as an empty list, and a logo that was not picked is
        // sent as null.
        const QJsonObject expected{{"name", "   "},
                                   {"invitedEmails", QJsonArray{QString()}},
                                   {"isPublic", true},
                                   {"logo", QJsonValue::Null}};
        QCOMPARE(requests.first().json().toObject(), expected);
        // The numeric id 42 is kept as text, both in the running state and in the settings, where
        // it can outlast the session.
        QCOMPARE(harness->env.container->read(core::currentWorkspaceProvider),
                 QStringLiteral("42"));
        QCOMPARE(harness->env.settings().value(global::SettingsKeys::currentWorkspaceId).toString(),
                 QStringLiteral("42"));
    }

    void createWithCallbackHandsOverIdAndPrivateLogo()
    {
        ScreenHarness harness(
            QStringLiteral("/form"),
            [](platform::ProviderContainer &container) {
                return new CreateCorvaleForm(container, [](QString id) {
                    // The id is parked on the application object, which both this callback and the
                    // checks below can reach.
                    QCoreApplication::instance()->setProperty("createdId", id);
                });
            },
            QStringList{QStringLiteral("/chat")});
        harness.env.storeToken(QStringLiteral("tok"));
        harness.env.backend.on(QStringLiteral("POST"),
                               QStringLiteral("/core/corvales/"),
                               Reply::json(201, QJsonObject{{"corvale", QJsonObject{{"id", 7}}}}));
        auto *form = harness.page<CreateCorvaleForm>();
        nameField(form)->setText(QStringLiteral("Ops"));
        form->findChild<InviteRowsEditor *>()->lineEdit(0)->setText(QStringLiteral("bo@ex.com"));
        QTest::mouseClick(form->findChild<QWidget *>(QStringLiteral("privateChip")),
                          Qt::LeftButton);
        // The bytes go straight to the form, with no file dialog. The hex escape stops at P, which
        // is no hex digit, so the array holds four bytes and is sent as "iVBORw==".
        form->setPickedLogo(QByteArray("\x89PNG"));
        clickCreate(form);
        // Waiting for the message gives the reply time to arrive; the callback must have run by
        // then.
        QCOMPARE(harness.waitForMessage(), QStringLiteral("Corvale created!"));
        QCOMPARE(QCoreApplication::instance()->property("createdId").toString(),
                 QStringLiteral("7"));
        const QJsonObject body = harness.env.backend.lastRequest().json().toObject();
        // The default is true, so a body without isPublic fails here instead of passing as
        // private.
        QCOMPARE(body.value("isPublic").toBool(true), false);
        QCOMPARE(body.value("logo").toString(),
                 QString::fromLatin1(QByteArray("\x89PNG").toBase64()));
        QCOMPARE(body.value("invitedEmails").toArray(), QJsonArray{QStringLiteral("bo@ex.com")});
        // With a callback the form leaves navigation to its owner and stays where it is, although
        // /chat exists.
        QCOMPARE(harness.router->currentLocation(), QStringLiteral("/form"));
    }

    void refusedCreateShowsError()
    {
        auto harness = screenHarness();
        // The body is a good one, but the status is 200 and not 201, and that alone makes the
        // create count as failed.
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/core/corvales/"),
                                Reply::json(200, QJsonObject{{"corvale", QJsonObject{{"id", 1}}}}));
        auto *page = harness->page<CreateWorkspaceScreen>();
        nameField(page)->setText(QStringLiteral("Team"));
        clickCreate(page);
        QCOMPARE(harness->waitForMessage(), QStringLiteral("Error creating corvale"));
        QCOMPARE(harness->router->currentLocation(), QStringLiteral("/new/corvale"));
    }

    void invitationsAreListedAndAccepted()
    {
        // The harness opens on a blank widget, so that the token and both replies are in place
        // before the screen is built and asks for its invitations.
        auto harness = std::make_unique<ScreenHarness>(
            QStringLiteral("/start"),
            [](platform::ProviderContainer &) { return new QWidget; },
            QStringList{QStringLiteral("/chat")});
        harness->env.storeToken(QStringLiteral("tok"));
        harness->env.backend.on(QStringLiteral("GET"),
                                QStringLiteral("/core/corvales/invited/"),
                                Reply::json(200,
                                            QJsonArray{QJsonObject{{"id", "c9"}, {"name", "Blue"}},
                                                       QJsonObject{{"id", "c8"}}}));
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/accept_invite/"),
                                Reply::json(200, QJsonObject{}));
        auto *page = new CreateWorkspaceScreen(*harness->env.container);
        page->resize(1000, 700);
        page->show();
        // The spy is attached after the constructor has run, so it relies on the signal coming
        // later, from the event loop.
        QSignalSpy changed(page, &CreateWorkspaceScreen::invitationsChanged);
        QVERIFY(changed.wait(5000));
        QStringList titles;
        for (QLabel *label : page->findChildren<QLabel *>(QStringLiteral("invitationTitle")))
            titles.append(label->text());
        QCOMPARE(titles, (QStringList{QStringLiteral("Blue"), QStringLiteral("Unnamed Corvale")}));
        QVERIFY(page->isWide());
        QTest::mouseClick(
            page->findChildren<QPushButton *>(QStringLiteral("acceptInviteButton")).first(),
            Qt::LeftButton);
        // Accepting an invitation emits the same signal again; once it has come, the request is on
        // record.
        QVERIFY(changed.wait(5000));
        const auto accepts = harness->env.backend.requestsTo(QStringLiteral("POST"),
                                                             QStringLiteral("/accept_invite/"));
        QCOMPARE(accepts.size(), 1);
        // The first button must belong to the first invitation, so the id sent is "c9" and not
        // "c8".
        QCOMPARE(accepts.first().json().toObject(), (QJsonObject{{"corvaleId", "c9"}}));
        QVERIFY(ScreenHarness::accessibilityFaults(page).isEmpty());
        // The layout is wide at 1000 and narrow at 767, so the switch lies somewhere from 768 to
        // 1000.
        page->resize(767, 700);
        QVERIFY(!page->isWide());
        // The page has no parent, so the test must delete it, and does so while the container it
        // was built with still exists.
        delete page;
    }

    void noTokenMakesNoRequest()
    {
        auto harness = screenHarness(false);
        auto *page = harness->page<CreateWorkspaceScreen>();
        // Gives a request that was put off to the event loop the chance to show itself before the
        // check that there is none.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QVERIFY(harness->env.backend
                    .requestsTo(QStringLiteral("GET"), QStringLiteral("/core/corvales/invited/"))
                    .isEmpty());
        QVERIFY(page->findChild<QLabel *>(QStringLiteral("noInvitationsText")));
    }
};

// Widgets need a full QApplication, which this macro creates; QTEST_GUILESS_MAIN would not.
QTEST_MAIN(CreateCorvaleFormTest)
#include "create_corvale_form_test.moc"
