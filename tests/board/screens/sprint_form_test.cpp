/*
 * Opens the sprint form over a test host and checks what it shows, what it sends and how it takes
 * the reply. Each test registers canned backend replies, opens the form through BoardDialog, fills
 * or clicks it, then reads the recorded request or the host's message. The id of the sprint handed
 * in decides the request: "sp1" leads to a PATCH, "nosprint" to a POST.
 */
#include "board/screens/sprint_form.h"

#include "board/widgets/chip_flow.h"
#include "board/widgets/form_field.h"
#include "board/widgets/status_chip_selector.h"
#include "global/widgets/chip.h"
#include "platform/json/json_read.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/board/support/form_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace pelorin;
using board::BoardDialog;
using board::Sprint;
using board::SprintForm;
using testing::BoardViewsFixture;
using testing::FormHost;
using testing::Reply;

namespace {

const QByteArray sprintStatuses =
    R"([{"id":"q1","name":"Running","type":"sprint","color":"#4caf50"},)"
    R"({"id":"s1","name":"To Do","type":"task"}])";

// The fields besides the id are fixed, so tests can expect them back: the start goes out as
// "2025-03-01" and the status as "q1".
Sprint sprint(const QString &id)
{
    return Sprint(id,
                  "Sprint 4",
                  "b1",
                  "q1",
                  "Ship it",
                  QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                  QDateTime(QDate(2025, 3, 14), QTime(0, 0)),
                  {});
}

} // namespace

class SprintFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first submit has an empty name and gives the field error; with the name "S" the second
    // gets as far as the missing status. Choosing a chip must then clear the hint.
    void noStatusShowsTheRedLineAndTheMessage()
    {
        BoardViewsFixture f;
        f.env.backend.on(
            "GET", "/board/statuses/", Reply::raw(200, sprintStatuses, "application/json"));
        FormHost host;
        auto *form = BoardDialog::openNew<SprintForm>(host.page, *f.env.container);
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Create New Sprint"));
        form->submitButton()->click();
        QCOMPARE(form->nameFormField()->error(), QStringLiteral("Required field"));
        form->nameField()->setText(QStringLiteral("S"));
        form->submitButton()->click();
        QTRY_COMPARE(host.message(), QStringLiteral("Please select a status"));
        QCOMPARE(form->statusSelector()->hint(), QStringLiteral("Please select a status"));
        // The chips come with the status reply, so the test waits for them: first() on an empty
        // list is invalid.
        QTRY_VERIFY(!form->statusSelector()->chips()->chips().isEmpty());
        static_cast<global::Chip *>(form->statusSelector()->chips()->chips().first())->click();
        QVERIFY(form->statusSelector()->hint().isEmpty());
    }

    void editShowsTheSprintAndUpdates()
    {
        BoardViewsFixture f;
        f.env.backend.on(
            "PATCH", "/board/sprints/sp1/", Reply::json(200, QJsonObject{{"id", "sp1"}}));
        FormHost host;
        // Watching the list sends its first GET. That one is waited for here, so the count of 2 at
        // the end of the test can only be met by a fetch that follows it.
        f.env.container->watch(board::getAllSprintsProvider, &host.frame, [](const auto &) {});
        QVERIFY(f.waitForRequests("GET", "/board/sprints/"));
        // The form may be deleted once it has closed. QPointer then turns null, and the closing
        // check accepts either state.
        QPointer<SprintForm> form =
            BoardDialog::openNew<SprintForm>(host.page, *f.env.container, sprint("sp1"));
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Edit Sprint"));
        QCOMPARE(form->submitButton()->text(), QStringLiteral("Update Sprint"));
        QCOMPARE(form->goalField()->toPlainText(), QStringLiteral("Ship it"));
        form->nameField()->setText(QStringLiteral("  Sprint 5 "));
        form->goalField()->setPlainText(QStringLiteral(" Fix "));
        form->submitButton()->click();
        QVERIFY(f.waitForRequests("PATCH", "/board/sprints/sp1/"));
        const QByteArray body =
            f.env.backend.requestsTo("PATCH", "/board/sprints/sp1/").first().body;
        // Compares the whole key list in order, so an added key fails too: an update carries no
        // "board" or "corvale", which a create does.
        QCOMPARE(platform::orderedKeys(body),
                 (QStringList{"name", "start_date", "end_date", "description", "status"}));
        const QJsonObject json = platform::readObject(body);
        // "  Sprint 5 " and " Fix " were typed, so both texts are trimmed before sending.
        QCOMPARE(json.value("name").toString(), QStringLiteral("Sprint 5"));
        QCOMPARE(json.value("description").toString(), QStringLiteral("Fix"));
        QCOMPARE(json.value("start_date").toString(), QStringLiteral("2025-03-01"));
        QCOMPARE(json.value("status").toString(), QStringLiteral("q1"));
        QTRY_VERIFY(!form || form->isClosing());
        QCOMPARE(host.message(), QStringLiteral("Sprint updated successfully"));
        QVERIFY(f.waitForRequests("GET", "/board/sprints/", 2));
    }

    void noSprintGroupCreates()
    {
        BoardViewsFixture f;
        f.env.backend.on("POST", "/board/sprints/", Reply::json(201, QJsonObject{{"id", "n"}}));
        FormHost host;
        // A Sprint is passed, yet its id "nosprint" makes the form create one instead of updating.
        auto *form =
            BoardDialog::openNew<SprintForm>(host.page, *f.env.container, sprint("nosprint"));
        QVERIFY(!form->updates());
        form->submitButton()->click();
        QVERIFY(f.waitForRequests("POST", "/board/sprints/"));
        const QJsonObject json =
            platform::readObject(f.env.backend.requestsTo("POST", "/board/sprints/").first().body);
        QCOMPARE(json.value("board").toString(), QStringLiteral("b1"));
        QCOMPARE(json.value("corvale").toString(), QStringLiteral("c1"));
    }

    void failedSaveKeepsEntries()
    {
        BoardViewsFixture f;
        f.env.backend.on("PATCH", "/board/sprints/sp1/", Reply::raw(500, "down", "text/plain"));
        FormHost host;
        auto *form = BoardDialog::openNew<SprintForm>(host.page, *f.env.container, sprint("sp1"));
        form->submitButton()->click();
        // The reply's body, "down", ends the message after the fixed prefix.
        QTRY_COMPARE(host.message(),
                     QStringLiteral("Error: Exception: Failed to update sprint: down"));
        QVERIFY(!form->isClosing());
    }
};

// The test class is declared in a .cpp, so moc's output has to be included after it.
QTEST_MAIN(SprintFormTest)
#include "sprint_form_test.moc"
