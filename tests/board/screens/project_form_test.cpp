/*
 * Opens the project form on a host page over a fake backend, and checks its validation, the JSON
 * it sends and the messages it shows. A test creates the fixture and the host, opens the form
 * either empty or with a project's map, fills fields through the form's accessors and clicks
 * submit. The outcome is read from the host's message and from the requests the backend recorded.
 * Statuses load asynchronously, so a test that picks one waits for the chips first.
 */
#include "board/screens/project_form.h"

#include "board/widgets/chip_flow.h"
#include "board/widgets/date_field.h"
#include "board/widgets/date_range_fields.h"
#include "board/widgets/entity_comments.h"
#include "board/widgets/form_field.h"
#include "board/widgets/status_chip_selector.h"
#include "global/widgets/chip.h"
#include "global/widgets/rich_text_box.h"
#include "platform/json/json_read.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/board/support/form_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

using namespace pelorin;
using board::BoardDialog;
using board::ProjectForm;
using testing::BoardViewsFixture;
using testing::FormHost;
using testing::Reply;

namespace {

// Clicks the status chip with the given text once the chips have loaded. A failed QVERIFY here
// leaves only this helper, and a name that matches no chip clicks nothing, so the caller notices
// either through its own later checks. The cast is unchecked: each widget in the flow has to be a
// Chip.
void chooseStatus(ProjectForm *form, const QString &name)
{
    QVERIFY(
        QTest::qWaitFor([&] { return !form->statusSelector()->chips()->chips().isEmpty(); }, 5000));
    for (QWidget *chip : form->statusSelector()->chips()->chips()) {
        if (static_cast<global::Chip *>(chip)->text() == name)
            static_cast<global::Chip *>(chip)->click();
    }
}

} // namespace

class ProjectFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("rgba");
        // The null string stands for a project without a colour; parseColor() below turns it into
        // nullopt. The expected value is the default, the same as for text that is not hex.
        QTest::newRow("empty") << QString() << 0xFF2196F3u;
        QTest::newRow("sevenChars") << "#4caf50" << 0xFF4CAF50u;
        QTest::newRow("nineChars") << "#ff4caf50" << 0xFF4CAF50u;
        // With eight digits the alpha comes first, so 80 is the alpha and 4caf50 the colour. Six
        // digits get the alpha FF.
        QTest::newRow("alpha") << "#804caf50" << 0x804CAF50u;
        QTest::newRow("notHex") << "#zzzzzz" << 0xFF2196F3u;
    }
    void parseColor()
    {
        QFETCH(QString, text);
        QFETCH(uint, rgba);
        // rgba() keeps the alpha in the comparison; rgb() would report FF for each colour and the
        // "alpha" row could not match.
        QCOMPARE(ProjectForm::parseColor(text.isNull() ? std::nullopt : std::optional(text)).rgba(),
                 rgba);
    }

    // Submits again after each repair, so each click shows the next check that fails: name,
    // status, both dates present, then their order. The name error appears on the field and gives
    // no message; the others go to the host.
    void checksInOrder()
    {
        BoardViewsFixture f;
        FormHost host;
        auto *form = BoardDialog::openNew<ProjectForm>(host.page, *f.env.container);
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Create New Project"));
        form->submitButton()->click();
        QCOMPARE(form->nameFormField()->error(), QStringLiteral("Required field"));
        QVERIFY(host.message().isEmpty());
        form->nameField()->setText(QStringLiteral("Apollo"));
        form->submitButton()->click();
        QTRY_COMPARE(host.message(), QStringLiteral("Please select a project status"));
        chooseStatus(form, QStringLiteral("Active"));
        form->submitButton()->click();
        QTRY_COMPARE(host.message(), QStringLiteral("Please select both start and end dates"));
        form->dates()->setDate(true, QDate(2025, 5, 10));
        // An end before the start is accepted when it is set, and only submitting refuses it.
        // Setting the start last would clear the end instead.
        form->dates()->setDate(false, QDate(2025, 5, 9));
        form->submitButton()->click();
        QTRY_COMPARE(host.message(), QStringLiteral("End date cannot be before start date"));
        QVERIFY(f.env.backend.requestsTo("POST", "/board/projects/").isEmpty());
    }

    void laterStartClearsTheEnd()
    {
        BoardViewsFixture f;
        FormHost host;
        auto *form = BoardDialog::openNew<ProjectForm>(host.page, *f.env.container);
        form->dates()->setDate(true, QDate(2025, 5, 1));
        form->dates()->setDate(false, QDate(2025, 5, 3));
        // The start moves from the 1st to the 4th, past the end on the 3rd, so the end is emptied
        // and its field shows the prompt again.
        form->dates()->setDate(true, QDate(2025, 5, 4));
        QCOMPARE(form->dates()->end(), std::nullopt);
        QCOMPARE(form->dates()->endField()->text(), QStringLiteral("Select date"));
    }

    void createBody()
    {
        BoardViewsFixture f;
        f.env.backend.on("POST", "/board/projects/", Reply::json(201, QJsonObject{{"id", "p9"}}));
        FormHost host;
        // Keeps a listener on the project list, so that the list is loaded now and loaded again
        // after the create. The second GET at the end of the test depends on it.
        f.env.container->watch(board::getAllProjectsProvider, &host.frame, [](const auto &) {});
        QVERIFY(f.waitForRequests("GET", "/board/projects/"));
        // The form may be deleted once it closes, so it is held in a QPointer, which turns null,
        // and the closing check accepts either state.
        QPointer<ProjectForm> form = BoardDialog::openNew<ProjectForm>(host.page, *f.env.container);
        form->nameField()->setText(QStringLiteral(" Apollo "));
        chooseStatus(form, QStringLiteral("Active"));
        form->dates()->setDate(true, QDate(2025, 5, 10));
        // The same day for start and end is allowed; only an earlier end is refused.
        form->dates()->setDate(false, QDate(2025, 5, 10));
        form->submitButton()->click();
        QVERIFY(f.waitForRequests("POST", "/board/projects/"));
        const QByteArray body = f.env.backend.requestsTo("POST", "/board/projects/").first().body;
        // Read from the raw bytes, because a QJsonObject sorts its keys and would lose the order
        // in which they were sent.
        QCOMPARE(platform::orderedKeys(body),
                 (QStringList{"name",
                              "description",
                              "start_date",
                              "end_date",
                              "status",
                              "board",
                              "color",
                              "corvale"}));
        const QJsonObject json = platform::readObject(body);
        QCOMPARE(json.value("name").toString(), QStringLiteral("Apollo"));
        // A description left empty is sent as a single insert of a newline, not as an empty
        // string.
        QCOMPARE(json.value("description").toString(), QStringLiteral("[{\"insert\":\"\\n\"}]"));
        QCOMPARE(json.value("start_date").toString(), QStringLiteral("2025-05-10"));
        QCOMPARE(json.value("status").toString(), QStringLiteral("s3"));
        QCOMPARE(json.value("color").toString(), QStringLiteral("#ff2196f3"));
        QTRY_VERIFY(!form || form->isClosing());
        QCOMPARE(host.message(), QStringLiteral("Project created successfully"));
        QVERIFY(f.waitForRequests("GET", "/board/projects/", 2));
    }

    // The project's status is not among the loaded ones and its colour matches no button. Saving
    // without a change must still send both back and not replace them with defaults.
    void editKeepsItsOwnColourAndStatus()
    {
        BoardViewsFixture f;
        f.env.backend.on(
            "PATCH", "/board/projects/p1/", Reply::json(200, QJsonObject{{"id", "p1"}}));
        FormHost host;
        const QJsonObject map{{"id", "p1"},
                              {"name", "Apollo"},
                              {"description", "old notes"},
                              {"start_date", "2025-01-02"},
                              {"end_date", "2025-02-03"},
                              {"status", "gone"},
                              {"color", "#123456"},
                              {"createdAt", QJsonValue()}};
        auto *form = BoardDialog::openNew<ProjectForm>(host.page, *f.env.container, map);
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Apollo"));
        QCOMPARE(form->submitButton()->text(), QStringLiteral("Update Project"));
        QVERIFY(form->comments());
        QCOMPARE(form->comments()->key(), QStringLiteral("p1::"));
        for (QToolButton *circle : form->colorButtons())
            QVERIFY(!circle->isChecked());
        form->submitButton()->click();
        QVERIFY(f.waitForRequests("PATCH", "/board/projects/p1/"));
        const QJsonObject json = platform::readObject(
            f.env.backend.requestsTo("PATCH", "/board/projects/p1/").first().body);
        // The colour gains its alpha on the way out: "#123456" is sent as "#ff123456".
        QCOMPARE(json.value("color").toString(), QStringLiteral("#ff123456"));
        QCOMPARE(json.value("status").toString(), QStringLiteral("gone"));
        // Plain text from the stored project is wrapped as an insert and ends with a newline.
        QCOMPARE(json.value("description").toString(),
                 QStringLiteral("[{\"insert\":\"old notes\\n\"}]"));
        QCOMPARE(json.value("start_date").toString(), QStringLiteral("2025-01-02"));
    }

    void withoutProjectStatusesSaysSo()
    {
        BoardViewsFixture f;
        // The only status has the type "task", so the load succeeds but leaves the project
        // selector nothing to offer.
        f.env.backend.on(
            "GET",
            "/board/statuses/",
            Reply::raw(200, R"([{"id":"s1","name":"To Do","type":"task"}])", "application/json"));
        FormHost host;
        auto *form = BoardDialog::openNew<ProjectForm>(host.page, *f.env.container);
        QTRY_COMPARE(form->statusSelector()->messageText(),
                     QStringLiteral("No project statuses found."));
    }

    void withoutBoard()
    {
        BoardViewsFixture f;
        // Cleared before the form opens. Name, status and dates are all filled from the map, so
        // the board is the one thing left for the submit to complain about.
        f.env.container->notifier(board::selectedBoardIdProvider).setState(std::nullopt);
        FormHost host;
        const QJsonObject map{{"id", "p1"},
                              {"name", "A"},
                              {"start_date", "2025-01-02"},
                              {"end_date", "2025-01-02"},
                              {"status", "s3"}};
        auto *form = BoardDialog::openNew<ProjectForm>(host.page, *f.env.container, map);
        form->submitButton()->click();
        QTRY_COMPARE(host.message(), QStringLiteral("Please select a board first"));
    }
};

// Needs the moc include after it, as the test class is declared in this .cpp file.
QTEST_MAIN(ProjectFormTest)
#include "project_form_test.moc"
