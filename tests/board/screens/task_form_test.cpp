/*
 * Opens the task form inside a real app frame, against a backend with prepared replies, and checks
 * what the form shows, which requests it sends and what their bodies hold. A test that opens a
 * form builds a fixture first and a host second, so the host and its widgets are destroyed while
 * the fixture's container and backend still exist. Opening without a task gives the create form,
 * which sends a POST; opening with one gives the edit form, which sends a PATCH or a DELETE.
 * Chips, replies and messages arrive through the event loop, so the tests wait for them before
 * they act or compare.
 */
#include "board/screens/task_form.h"

#include "board/widgets/chip_flow.h"
#include "board/widgets/entity_comments.h"
#include "board/widgets/loading_slot.h"
#include "board/widgets/member_picker.h"
#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/chip.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/rich_text_box.h"
#include "global/widgets/theme.h"
#include "global/widgets/type_ahead_field.h"
#include "platform/delta/delta.h"
#include "platform/json/json_read.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/support/shown_dialog.h"
#include "tests/support/user_input.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

using namespace pelorin;
using board::BoardDialog;
using board::TaskForm;
using testing::BoardViewsFixture;
using testing::Reply;

namespace {

// The frame and page a form is opened on. The form opens over the page, while its messages are
// read from the frame, so a test needs both.
struct Host
{
    global::AppFrame frame;
    QWidget *page = new QWidget;

    explicit Host(int width = 1280, int height = 720)
    {
        frame.setContent(page);
        frame.resize(width, height);
        frame.show();
    }

    // No task opens the create form, a task opens the edit form. The caller doesn't own the
    // result: a test that expects the form to close keeps it in a QPointer, because it may be
    // deleted while the test waits.
    TaskForm *open(BoardViewsFixture &f, std::optional<board::Task> task = std::nullopt)
    {
        return BoardDialog::openNew<TaskForm>(page, *f.env.container, std::move(task));
    }
};

// Lets one JSON object serve both as the backend's row and as the task handed to the form, so the
// two agree.
board::Task taskOf(const QJsonObject &json)
{
    return board::Task::fromJson(json);
}

// Finds the first chip with exactly this text, or null. Callers use the result at once, so the
// chips must have been waited for. The cast is unchecked and relies on the flow holding nothing
// but Chip widgets.
global::Chip *chipNamed(board::ChipFlow *flow, const QString &name)
{
    for (QWidget *chip : flow->chips()) {
        if (static_cast<global::Chip *>(chip)->text() == name)
            return static_cast<global::Chip *>(chip);
    }
    return nullptr;
}

// The status chips appear only after the statuses have loaded. Gives up after five seconds and
// returns false; inside QVERIFY that ends the test before a missing chip is used.
bool waitForChips(TaskForm *form)
{
    return QTest::qWaitFor([&] { return !form->statusChips()->chips().isEmpty(); }, 5000);
}

// The chip texts in the flow's order. Under QTRY_COMPARE this runs again on each try, so names
// that load late are picked up.
QStringList chipNames(board::MemberPicker *picker)
{
    QStringList names;
    for (QWidget *chip : picker->chipFlow()->chips())
        names.append(static_cast<global::Chip *>(chip)->text());
    return names;
}

} // namespace

class TaskFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        global::Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    void createShowsItsTextsAndTheStatusHint()
    {
        BoardViewsFixture f;
        Host host;
        TaskForm *form = host.open(f);
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Create New Task"));
        QCOMPARE(form->submitButton()->text(), QStringLiteral("Create Task"));
        // The create form has neither a delete button nor comments: both accessors return null,
        // where the edit form returns widgets.
        QVERIFY(!form->deleteButton());
        QVERIFY(!form->comments());
        QVERIFY(waitForChips(form));
        QVERIFY(form->statusHint()->isVisible());
        // Only statuses of type "task", in the list's order.
        QCOMPARE(form->statusChips()->chips().size(), 2);
        QCOMPARE(static_cast<global::Chip *>(form->statusChips()->chips().first())->text(),
                 QStringLiteral("To Do"));
        QCOMPARE(form->priority(), QStringLiteral("Medium"));
    }

    void createWithoutStatusSendsNothing()
    {
        BoardViewsFixture f;
        Host host;
        TaskForm *form = host.open(f);
        // Clicked without choosing a status, which is the one thing that stops this save.
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(host.frame.currentMessage(), QStringLiteral("Please select a task status"));
        // Checked after the message has appeared, so the click has been handled by then and a
        // missing POST means it was refused.
        QVERIFY(f.env.backend.requestsTo("POST", "/board/tasks/").isEmpty());
        QVERIFY(!form->isClosing());
    }

    void untouchedCreateBody()
    {
        BoardViewsFixture f;
        f.env.backend.on("POST", "/board/tasks/", Reply::json(201, QJsonObject{{"id", "n1"}}));
        Host host;
        // The watcher makes the task list load once before the form opens. That is request one;
        // the wait for a second GET at the end depends on it and on the watcher still being there.
        f.env.container->watch(board::getAllTasksProvider, &host.frame, [](const auto &) {});
        QVERIFY(f.waitForRequests("GET", "/board/tasks/"));
        QPointer<TaskForm> form = host.open(f);
        QVERIFY(waitForChips(form));
        // The spaces around the title are there to be trimmed: the body must hold "Ship it".
        form->titleField()->setText(QStringLiteral("  Ship it  "));
        chipNamed(form->statusChips(), QStringLiteral("Done"))->click();
        // The hint goes away as soon as a status is chosen.
        QVERIFY(!form->statusHint()->isVisible());
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(f.waitForRequests("POST", "/board/tasks/"));
        const QByteArray body = f.env.backend.requestsTo("POST", "/board/tasks/").first().body;
        // The order is read from the raw bytes, because a QJsonObject sorts its keys and would
        // lose it.
        QCOMPARE(platform::orderedKeys(body),
                 (QStringList{"title",
                              "description",
                              "due_date",
                              "project",
                              "board",
                              "sprint",
                              "assignees",
                              "label",
                              "status",
                              "corvale",
                              "priority"}));
        const QJsonObject json = platform::readObject(body);
        QCOMPARE(json.value("title").toString(), QStringLiteral("Ship it"));
        // An untouched description is sent as an empty Delta document, not as null or an empty
        // string.
        QCOMPARE(json.value("description").toString().toUtf8(),
                 platform::Delta::emptyDocumentJson());
        // isNull() is false for a missing key, so these lines also prove that the unset fields are
        // sent as explicit nulls.
        QVERIFY(json.value("due_date").isNull());
        QVERIFY(json.value("project").isNull());
        QVERIFY(json.value("sprint").isNull());
        QVERIFY(json.value("label").isNull());
        QCOMPARE(json.value("assignees").toArray(), QJsonArray());
        QCOMPARE(json.value("status").toString(), QStringLiteral("s2"));
        // Nobody chose these in the form: the board, "corvale" and the priority are filled in
        // without input.
        QCOMPARE(json.value("board").toString(), QStringLiteral("b1"));
        QCOMPARE(json.value("corvale").toString(), QStringLiteral("c1"));
        QCOMPARE(json.value("priority").toString(), QStringLiteral("Medium"));
        // The form may be closing or already deleted when this is polled; testing the QPointer
        // first keeps the second half from touching a deleted form.
        QTRY_VERIFY(!form || form->isClosing());
        QCOMPARE(host.frame.currentMessage(), QStringLiteral("Task created successfully"));
        // The task list was made stale: a view watching it loads it again.
        QVERIFY(f.waitForRequests("GET", "/board/tasks/", 2));
    }

    void failedSaveKeepsTheForm()
    {
        BoardViewsFixture f;
        // The plain text of the refusal ends up at the tail of the message: "bad title" follows
        // "Failed to create task: ".
        f.env.backend.on("POST", "/board/tasks/", Reply::raw(400, "bad title", "text/plain"));
        Host host;
        TaskForm *form = host.open(f);
        QVERIFY(waitForChips(form));
        chipNamed(form->statusChips(), QStringLiteral("Done"))->click();
        form->titleField()->setText(QStringLiteral("Kept"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(host.frame.currentMessage(),
                     QStringLiteral("Error: Exception: Failed to create task: bad title"));
        QVERIFY(!form->isClosing());
        QCOMPARE(form->titleField()->text(), QStringLiteral("Kept"));
    }

    void editFillsFromTheTaskAndSendsAnUpdate()
    {
        QJsonObject json = BoardViewsFixture::task("t1", "Fix login", "s1", 0, "2025-03-04");
        json.insert("description", "plain words");
        json.insert("priority", "High");
        // A sprint of blanks only counts as none: the form reports no sprint and the update sends
        // null.
        json.insert("sprint", "  ");
        json.insert("label", "l2");
        BoardViewsFixture f(QJsonArray{json});
        Host host;
        TaskForm *form = host.open(f, taskOf(json));
        QCOMPARE(form->titleLabel()->text(), QStringLiteral("Fix login"));
        QCOMPARE(form->submitButton()->text(), QStringLiteral("Update Task"));
        QVERIFY(form->deleteButton());
        QVERIFY(form->comments());
        QCOMPARE(form->comments()->key(), QStringLiteral("::t1"));
        QCOMPARE(form->projectId(), std::optional<QString>(QStringLiteral("p1")));
        QCOMPARE(form->sprintId(), std::nullopt);
        // The date is shown as "Mar 04, 2025" but goes back to the backend as 2025-03-04.
        QCOMPARE(form->dueDateField()->text(), QStringLiteral("Mar 04, 2025"));
        QCOMPARE(form->descriptionBox()->editor()->toPlainText(), QStringLiteral("plain words"));
        // The label without its detail is found among the board's labels.
        QTRY_COMPARE(form->labelBox()->currentText(), QStringLiteral("ui"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(f.waitForRequests("PATCH", "/board/tasks/t1/"));
        const QByteArray body = f.env.backend.requestsTo("PATCH", "/board/tasks/t1/").first().body;
        // Nine keys against the eleven of a create: "board" and "corvale" are left out, and
        // "due_date" comes later.
        QCOMPARE(platform::orderedKeys(body),
                 (QStringList{"title",
                              "description",
                              "project",
                              "sprint",
                              "assignees",
                              "label",
                              "due_date",
                              "status",
                              "priority"}));
        const QJsonObject sent = platform::readObject(body);
        // A description stored as plain words is sent back as a Delta with a single insert, ended
        // by the newline that closes its last line.
        QCOMPARE(sent.value("description").toString(),
                 QStringLiteral("[{\"insert\":\"plain words\\n\"}]"));
        QCOMPARE(sent.value("label").toString(), QStringLiteral("l2"));
        QCOMPARE(sent.value("due_date").toString(), QStringLiteral("2025-03-04"));
        QCOMPARE(sent.value("priority").toString(), QStringLiteral("High"));
        QVERIFY(sent.value("sprint").isNull());
        QCOMPARE(sent.value("assignees").toArray(), QJsonArray{"u1"});
        QTRY_COMPARE(host.frame.currentMessage(), QStringLiteral("Task updated successfully"));
    }

    void everyAssigneeKeepsAChip()
    {
        QJsonObject json = BoardViewsFixture::task("t1", "A", "s1", 0);
        json.insert("assignees", QJsonArray{"u1", "u2", "u9"});
        BoardViewsFixture f(QJsonArray{json});
        Host host;
        TaskForm *form = host.open(f, taskOf(json));
        // u1 by its detail, u2 from the board's members (e-mail, no name), u9 by its id.
        QTRY_COMPARE(chipNames(form->assigneePicker()), (QStringList{"Ann Lee", "bo@x.io", "u9"}));
        form->assigneePicker()->removeUser(QStringLiteral("u1"));
        QCOMPARE(form->assigneeIds(), (QStringList{"u2", "u9"}));
        // u2 is already assigned, so adding it again must change nothing: the ids stay u2, u9,
        // with no duplicate.
        form->assigneePicker()->addUser(core::User("u2", "", "bo@x.io"));
        QCOMPARE(form->assigneeIds(), (QStringList{"u2", "u9"}));
    }

    // The rule changes between 600 and 601. At 600 the panel takes 95 percent, 570; above that 80
    // percent, so 601 gives 480.8, cut to 480, and 1280 gives 1024.
    void widthRule_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("width");
        QTest::newRow("600") << 600 << 570;
        QTest::newRow("601") << 601 << 480;
        QTest::newRow("1280") << 1280 << 1024;
    }
    void widthRule()
    {
        QFETCH(int, window);
        QFETCH(int, width);
        // Called on the class with plain sizes, so no window, fixture or form is needed.
        const QRect panel = TaskForm::panelGeometry(
            QSize(window, 700), board::BoardDialog::Sizing{0, 0.9, true}, 400);
        QCOMPARE(panel.width(), width);
    }

    void editingIndicatorShowsOtherEditors()
    {
        BoardViewsFixture f;
        f.env.settings().put(global::SettingsKeys::userId, QStringLiteral("me"));
        const QJsonObject json = BoardViewsFixture::task("t1", "A", "s1", 0);
        Host host;
        TaskForm *form = host.open(f, taskOf(json));
        QVERIFY(!form->editingLabel()->isVisible());
        // Two users are in the title field of t1, one of them the current user "me". Only u7 may
        // be named. The checks below don't wait, so the label has to follow within this call.
        f.env.container->set(board::editingFieldsProvider,
                             QHash<QString, QSet<QString>>{{"t1:title", {"me", "u7"}}});
        QVERIFY(form->editingLabel()->isVisible());
        QCOMPARE(form->editingLabel()->text(), QStringLiteral("u7 is editing"));
    }

    void deleteAsksThenDeletes()
    {
        const QJsonObject json = BoardViewsFixture::task("t1", "Old", "s1", 0);
        BoardViewsFixture f(QJsonArray{json});
        Host host;
        QPointer<TaskForm> form = host.open(f, taskOf(json));
        QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
        global::ConfirmDialog *confirm = nullptr;
        // The assignment inside the condition is repeated on each try, so confirm points to the
        // dialog once it is shown. The extra parentheses mark the assignment as meant.
        QTRY_VERIFY((confirm = testing::shownDialog<global::ConfirmDialog>()));
        QCOMPARE(confirm->windowTitle(), QStringLiteral("Delete Task"));
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
        QVERIFY(f.waitForRequests("DELETE", "/board/tasks/t1/"));
        QTRY_VERIFY(!form || form->isClosing());
        QTRY_COMPARE(host.frame.currentMessage(), QStringLiteral("Task \"Old\" deleted"));
    }

    // The question opens on Cancel: Enter alone keeps the task. Tab to the red button and Enter
    // deletes it, as a click on it does.
    void deleteQuestionTakesEnterOnTheButtonChosen_data()
    {
        QTest::addColumn<bool>("onDelete");
        QTest::newRow("enterOnCancelKeeps") << false;
        QTest::newRow("enterOnDeleteDeletes") << true;
    }

    void deleteQuestionTakesEnterOnTheButtonChosen()
    {
        QFETCH(bool, onDelete);
        const QJsonObject json = BoardViewsFixture::task("t1", "Old", "s1", 0);
        BoardViewsFixture f(QJsonArray{json});
        Host host;
        // Key presses go to the focused widget, and focus needs an active window, so this comes
        // before any key is tapped.
        host.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host.frame));
        QPointer<TaskForm> form = host.open(f, taskOf(json));
        QVERIFY(waitForChips(form));
        form->deleteButton()->setFocus(Qt::TabFocusReason);
        testing::tapKey(Qt::Key_Return);
        global::ConfirmDialog *confirm = nullptr;
        QTRY_VERIFY((confirm = testing::shownDialog<global::ConfirmDialog>()));
        QCOMPARE(confirm->windowTitle(), QStringLiteral("Delete Task"));
        // Waits until Cancel holds the focus. A key tapped earlier could land outside the
        // question, and the Tab below counts from Cancel.
        QTRY_COMPARE(QApplication::focusWidget(), confirm->cancelButton());
        if (onDelete) {
            testing::tapKey(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), confirm->confirmButton());
        }
        // The same key in both rows; only the focused button decides between keeping and deleting.
        testing::tapKey(Qt::Key_Return);
        QTRY_VERIFY(!testing::shownDialog<global::ConfirmDialog>());
        if (onDelete) {
            QVERIFY(f.waitForRequests("DELETE", "/board/tasks/t1/"));
            QTRY_VERIFY(!form || form->isClosing());
        } else {
            // An absent request proves something only once pending work is done, so the fixture
            // settles before the DELETE list is checked.
            QVERIFY(f.settled());
            QVERIFY(f.env.backend.requestsTo("DELETE", "/board/tasks/t1/").isEmpty());
            QVERIFY(form && !form->isClosing());
        }
    }

    void withoutBoardNoFeedAndAnAnswer()
    {
        BoardViewsFixture f;
        // Cleared before the form opens, so the form never sees a selected board. Saving must then
        // answer with a message and send no PATCH, while closing still works.
        f.env.container->notifier(board::selectedBoardIdProvider).setState(std::nullopt);
        const QJsonObject json = BoardViewsFixture::task("t1", "A", "s1", 0);
        Host host;
        TaskForm *form = host.open(f, taskOf(json));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(host.frame.currentMessage(), QStringLiteral("Please select a board"));
        QVERIFY(f.env.backend.requestsTo("PATCH", "/board/tasks/t1/").isEmpty());
        form->closeButton()->click();
        QVERIFY(form->isClosing());
    }
};

// Supplies main(), which creates the application and runs the private slots. The .moc include has
// to follow because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TaskFormTest)
#include "task_form_test.moc"
