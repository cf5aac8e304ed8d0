/*
 * Checks the form that creates a board, from the required-field errors to the request sent and
 * what happens after the answer. Each test opens the form on a host page with the fixture's
 * container, fills it through its widgets and presses the submit button. The host collects the
 * messages shown to the user, while the backend's record shows what was or was not sent.
 */
#include "board/screens/board_form.h"

#include "board/widgets/form_field.h"
#include "board/widgets/member_picker.h"
#include "global/services/settings_keys.h"
#include "global/widgets/type_ahead_field.h"
#include "platform/boxes/box.h"
#include "platform/json/json_read.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/board/support/form_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace pelorin;
using board::BoardDialog;
using board::BoardForm;
using testing::BoardViewsFixture;
using testing::FormHost;
using testing::Reply;

class BoardFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothFieldsAreRequired()
    {
        BoardViewsFixture f;
        FormHost host;
        auto *form = BoardDialog::openNew<BoardForm>(host.page, *f.env.container);
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Create New Board"));
        // Submitted untouched, the form must mark both fields at once and not stop at the first
        // error.
        form->submitButton()->click();
        QCOMPARE(form->nameFormField()->error(), QStringLiteral("Required field"));
        QCOMPARE(form->descriptionFormField()->error(), QStringLiteral("Required field"));
        // Settling first gives a wrongly sent request time to be recorded; only then does an empty
        // record mean something.
        QVERIFY(f.settled());
        QVERIFY(f.env.backend.requestsTo("POST", "/board/boards/").isEmpty());
    }

    void createsAndRefreshesTheListWithoutSelecting()
    {
        BoardViewsFixture f;
        // The new board gets the id b9, while the list loaded afterwards contains only b1. That
        // makes it visible if the form were to select the board it has just created.
        f.env.backend.on("POST", "/board/boards/", Reply::json(201, QJsonObject{{"id", "b9"}}));
        f.env.backend.on("GET",
                         "/board/boards/corvale/c1/",
                         Reply::raw(200, R"([{"id":"b1","name":"One"}])", "application/json"));
        FormHost host;
        // A QPointer, because the form may delete itself once it closes. It then turns null, where
        // a plain pointer would dangle in the wait below.
        QPointer<BoardForm> form = BoardDialog::openNew<BoardForm>(host.page, *f.env.container);
        // Blanks satisfy the required check, which an empty field does not, yet the value is
        // trimmed before sending and arrives as an empty name.
        form->nameField()->setText(QStringLiteral("   "));
        form->descriptionField()->setPlainText(QStringLiteral(" Plans "));
        form->memberPicker()->addUser(core::User("u2", "Bo", "bo@x.io"));
        // The same user is added twice on purpose: the request must list u2 once.
        form->memberPicker()->addUser(core::User("u2", "Bo", "bo@x.io"));
        form->submitButton()->click();
        QVERIFY(f.waitForRequests("POST", "/board/boards/"));
        // Compared byte by byte, so the order of the keys counts as well as the values.
        QCOMPARE(
            f.env.backend.requestsTo("POST", "/board/boards/").first().body,
            QByteArray(R"({"name":"","description":"Plans","members":["u2"],"corvale":"c1"})"));
        QVERIFY(f.waitForRequests("GET", "/board/boards/corvale/c1/"));
        // Closing counts as done: the form may still exist for a while or be gone already, and
        // either state passes.
        QTRY_VERIFY(!form || form->isClosing());
        QCOMPARE(host.message(), QStringLiteral("Board created successfully"));
        // The selection is still b1 and has not moved to b9.
        QCOMPARE(f.env.container->read(board::selectedBoardIdProvider),
                 std::optional<QString>(QStringLiteral("b1")));
    }

    void withoutCorvaleTheErrorShows()
    {
        BoardViewsFixture f;
        // The id is removed before the form is opened, and both fields are then filled, so the
        // missing id is the only thing left that can stop the submit.
        f.env.settings().remove(global::SettingsKeys::currentWorkspaceId);
        FormHost host;
        auto *form = BoardDialog::openNew<BoardForm>(host.page, *f.env.container);
        form->nameField()->setText(QStringLiteral("B"));
        form->descriptionField()->setPlainText(QStringLiteral("D"));
        form->submitButton()->click();
        QTRY_COMPARE(host.message(), QStringLiteral("Error: Exception: Corvale ID not found"));
        // The form stays open after the error, so what was typed is not lost.
        QVERIFY(!form->isClosing());
    }
};

QTEST_MAIN(BoardFormTest)
#include "board_form_test.moc"
