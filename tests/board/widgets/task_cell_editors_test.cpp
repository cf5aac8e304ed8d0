/*
 * Tests inline editing of a task's cells, from the state object that tracks which task is open in
 * each column to the widgets and text layout built on it. The usual path is open(), a change to
 * the pending value, then choose(), saveAssignees() or pickDueDate(), which sends a PATCH if
 * something is to be saved, or dismiss(), which sends nothing. The fake backend's request log
 * shows what was sent, and the returned task's result tells whether a save took place. Other tests
 * cover the menus, the chips that fit a cell, the date picker's range and the reload after a
 * failed save.
 */
#include "board/widgets/task_cell_editors.h"

#include "board/widgets/assignee_cell_editor.h"
#include "board/widgets/choice_cell_editor.h"
#include "board/widgets/task_cell_delegate.h"
#include "global/widgets/chip.h"
#include "global/widgets/menu_entry_widget.h"
#include "global/widgets/theme.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/support/wait_for_task.h"

#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QWidgetAction>

using namespace pelorin;
using board::Task;
using board::TaskCellEditors;
using Column = TaskCellEditors::Column;
using testing::BoardViewsFixture;
using testing::Reply;

namespace {

// Builds the task most tests edit. The expected values rely on it having project p1, no sprint,
// label l1, status s1, assignee u1 and a due date of 4 May 2026. The label colour carries alpha
// digits (80) so that the display test can show them being dropped.
Task sampleTask()
{
    QJsonObject json = BoardViewsFixture::task("t1", "Write", "s1", 0, "2026-05-04T10:00:00");
    json.insert("label", "l1");
    json.insert("label_detail", QJsonObject{{"id", "l1"}, {"name", "bug"}, {"color", "#80e53935"}});
    return Task::fromJson(json);
}

// Waits until the board's lists have loaded; watcher keeps them alive.
bool waitForLists(BoardViewsFixture &f, QObject *watcher)
{
    // watch() wants a callback, but the tests read the lists themselves, so this one does nothing.
    const auto keep = [](const auto &) {
    };
    f.env.container->watch(board::getAllProjectsProvider, watcher, keep);
    f.env.container->watch(board::getAllSprintsProvider, watcher, keep);
    f.env.container->watch(board::getAllLabelsProvider, watcher, keep);
    f.env.container->watch(board::getAllStatusesProvider, watcher, keep);
    // Runs the event loop for up to five seconds until all four lists hold a value. Callers must
    // check the result, because faces and menu entries are built from these lists.
    return QTest::qWaitFor(
        [&] {
            return f.env.container->read(board::getAllProjectsProvider).hasValue()
                   && f.env.container->read(board::getAllSprintsProvider).hasValue()
                   && f.env.container->read(board::getAllLabelsProvider).hasValue()
                   && f.env.container->read(board::getAllStatusesProvider).hasValue();
        },
        5000);
}

} // namespace

// Tests that reach the backend build their own fixture, so canned replies and the request log do
// not carry over from one test or data row to the next.
class TaskCellEditorsTest : public QObject
{
    Q_OBJECT

private slots:
    void chooseSendsOnlyANewValue_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("chosen");
        // An empty body stands for "nothing is sent"; the test derives the expected result and the
        // request count from it.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("projectChanged")
            << int(Column::Project) << "p2" << QByteArray(R"({"project":"p2"})");
        QTest::newRow("projectSame") << int(Column::Project) << "p1" << QByteArray();
        // The sample task has no sprint, so going from none to sp1 counts as a change.
        QTest::newRow("sprintFromNone")
            << int(Column::Sprint) << "sp1" << QByteArray(R"({"sprint":"sp1"})");
        QTest::newRow("labelChanged")
            << int(Column::Label) << "l2" << QByteArray(R"({"label":"l2"})");
        QTest::newRow("labelSame") << int(Column::Label) << "l1" << QByteArray();
        QTest::newRow("statusChanged")
            << int(Column::Status) << "s2" << QByteArray(R"({"status":"s2"})");
        QTest::newRow("statusSame") << int(Column::Status) << "s1" << QByteArray();
    }
    void chooseSendsOnlyANewValue()
    {
        QFETCH(int, column);
        QFETCH(QString, chosen);
        QFETCH(QByteArray, body);
        BoardViewsFixture f;
        TaskCellEditors editors(*f.env.container);
        const Task task = sampleTask();
        editors.open(Column(column), task);
        QCOMPARE(editors.openTask(Column(column)), std::optional<QString>("t1"));
        // Opening a cell seeds the pending choice with the task's current value, so the editor
        // starts on what the cell already shows.
        QCOMPARE(editors.pendingChoice(Column(column), "t1"),
                 TaskCellEditors::currentId(Column(column), task));
        const bool saved = testing::waitForTask(editors.choose(Column(column), task, chosen));
        // choose() yields true when a change was saved. Picking the current value, such as p1 for
        // a task already in p1, yields false and sends no request.
        QCOMPARE(saved, !body.isEmpty());
        // The cell closes in both cases, whether or not there was something to save.
        QCOMPARE(editors.openTask(Column(column)), std::nullopt);
        // The pending choice outlives the closing and still holds the chosen id.
        QCOMPARE(editors.pendingChoice(Column(column), "t1"), chosen);
        const auto sent = f.env.backend.requestsTo("PATCH", "/board/tasks/t1/");
        QCOMPARE(sent.size(), body.isEmpty() ? 0 : 1);
        // The body is compared byte for byte, so the PATCH must carry the edited field alone and
        // not the whole task.
        if (!body.isEmpty())
            QCOMPARE(sent.first().body, body);
    }

    void dismissSendsNothing()
    {
        BoardViewsFixture f;
        TaskCellEditors editors(*f.env.container);
        QSignalSpy changed(&editors, &TaskCellEditors::slotChanged);
        editors.open(Column::Status, sampleTask());
        editors.dismiss(Column::Status);
        QCOMPARE(editors.openTask(Column::Status), std::nullopt);
        // One signal for the opening and one for the dismissal.
        QCOMPARE(changed.size(), 2);
        // Gives a wrongly started request time to reach the log before the log is checked for
        // being empty.
        QVERIFY(f.settled());
        QVERIFY(f.env.backend.requestsTo("PATCH", "/board/tasks/t1/").isEmpty());
    }

    void oneOpenTaskPerColumn()
    {
        BoardViewsFixture f;
        TaskCellEditors editors(*f.env.container);
        const Task other = Task::fromJson(BoardViewsFixture::task("t2", "Other", "s2", 1));
        editors.open(Column::Project, sampleTask());
        editors.open(Column::Label, sampleTask());
        // Opening t2 in the project column takes the place of t1 there, while the label column
        // keeps its own open task.
        editors.open(Column::Project, other);
        QCOMPARE(editors.openTask(Column::Project), std::optional<QString>("t2"));
        QCOMPARE(editors.openTask(Column::Label), std::optional<QString>("t1"));
    }

    void facesFollowTheDisplayRules()
    {
        BoardViewsFixture f;
        QObject watcher;
        // editFace() and entries() look ids up in the loaded lists, so they are tested after the
        // wait. displayFace() is static and works from the task alone.
        QVERIFY(waitForLists(f, &watcher));
        TaskCellEditors editors(*f.env.container);
        const Task task = sampleTask();
        // The label's alpha digits are dropped: fully opaque.
        const auto label = TaskCellEditors::displayFace(Column::Label, task);
        QVERIFY(label.isChip);
        QCOMPARE(label.color, QColor(0xFFE53935));
        // A task without a sprint shows a dash instead of an empty cell.
        QCOMPARE(TaskCellEditors::displayFace(Column::Sprint, task).text, QStringLiteral("—"));
        QCOMPARE(editors.editFace(Column::Label, "").text, QStringLiteral("—"));
        // An empty label id has its own look: a dash on light grey, the same grey that serves as
        // the label fallback below.
        QCOMPARE(editors.editFace(Column::Label, "").color, QColor(0xFFCCCCCC));
        QCOMPARE(editors.editFace(Column::Label, "l2").color, QColor(0xFF8E24AA));
        // An id missing from the status list falls back to a darker grey than the one used for
        // labels.
        QCOMPARE(editors.editFace(Column::Status, "nope").color, QColor(0xFF999999));
        // The status edit face names from the whole list; the menu offers task statuses only.
        QCOMPARE(editors.editFace(Column::Status, "s3").text, QStringLiteral("Active"));
        QStringList statusIds;
        for (const auto &entry : editors.entries(Column::Status))
            statusIds.append(entry.id);
        // Order counts as well as content: s3 has a name in the edit face above but is left out of
        // the menu.
        QCOMPARE(statusIds, QStringList({"s1", "s2"}));
        // A colour that is not hexadecimal takes the fallback.
        QJsonObject json = BoardViewsFixture::task("t3", "Bad", "s1", 0);
        json.insert("label_detail", QJsonObject{{"name", "x"}, {"color", "#zzzzzz"}});
        QCOMPARE(TaskCellEditors::displayFace(Column::Label, Task::fromJson(json)).color,
                 QColor(0xFFCCCCCC));
    }

    void choiceEditorMenuChoosesAndDismisses()
    {
        BoardViewsFixture f;
        QObject watcher;
        QVERIFY(waitForLists(f, &watcher));
        TaskCellEditors editors(*f.env.container);
        board::ChoiceCellEditor editor(editors.editFace(Column::Project, "p1"),
                                       editors.entries(Column::Project));
        editor.show();
        QSignalSpy chosen(&editor, &board::ChoiceCellEditor::chosen);
        editor.openMenu();
        QVERIFY(editor.menu());
        // The fixture has two projects. The first is ticked because the editor was built with the
        // face of p1.
        QCOMPARE(editor.menu()->actions().size(), 2);
        QVERIFY(editor.menu()->actions().at(0)->isChecked());
        editor.menu()->actions().at(1)->trigger();
        // Triggering an action from code does not close a QMenu by itself, so the menu is hidden
        // as a click would do. It may already be gone by then, hence the check.
        if (editor.menu())
            editor.menu()->hide();
        // QSignalSpy::wait() counts only signals that arrive while it waits. This therefore
        // requires the editor to report from the event loop, after trigger() and hide() have
        // returned; an immediate emit would make the wait time out.
        QVERIFY(chosen.wait(2000));
        QCOMPARE(chosen.first().first().value<std::optional<QString>>(),
                 std::optional<QString>("p2"));
        editor.openMenu();
        // Closing the menu without a choice must also be reported, as an empty optional, so that
        // the owner can tell dismissal from picking an entry.
        editor.menu()->hide();
        QVERIFY(chosen.wait(2000));
        QCOMPARE(chosen.last().first().value<std::optional<QString>>(), std::nullopt);
    }

    // The status menu's entries are the kit's menu rows: a plain entry's height, highlighted in
    // the kit's colour as the keyboard moves through them, the current one ticked.
    void statusMenuRowsAreTheKitMenuRows()
    {
        BoardViewsFixture f;
        QObject watcher;
        QVERIFY(waitForLists(f, &watcher));
        TaskCellEditors editors(*f.env.container);
        board::ChoiceCellEditor editor(editors.editFace(Column::Status, "s1"),
                                       editors.entries(Column::Status));
        editor.resize(150, 40);
        editor.show();
        // Mouse and keyboard input and the later grab need windows that are really on screen, so
        // both the editor and its menu are waited for.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTest::mouseClick(&editor, Qt::LeftButton);
        QMenu *menu = editor.menu();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QList<global::MenuEntryWidget *> rows;
        for (QAction *action : menu->actions()) {
            // The static cast assumes that each action in this menu is a QWidgetAction. Adding a
            // plain action or a separator to the menu would make the cast invalid, so this loop
            // would have to change too.
            auto *row = qobject_cast<global::MenuEntryWidget *>(
                static_cast<QWidgetAction *>(action)->defaultWidget());
            QVERIFY(row);
            QCOMPARE(row->height(), global::MenuEntryWidget::rowHeight(menu->font()));
            rows.append(row);
        }
        QCOMPARE(rows.size(), 2);
        QVERIFY(menu->actions().at(0)->isChecked());
        // No row is active when the menu opens, so the first Down lands on the first row.
        QTest::keyClick(menu, Qt::Key_Down);
        QVERIFY(QTest::qWaitFor([&] { return rows.at(0)->isHighlighted(); }, 2000));
        const QImage shown = rows.at(0)->grab().toImage();
        // Samples a point at half the width and two pixels from the top, meant to hit the row's
        // background and not its text. rgb() leaves out alpha, so the colours are compared as
        // opaque.
        QCOMPARE(shown.pixelColor(shown.width() / 2, 2).rgb(),
                 global::Theme::colors().primaryContainer.rgb());
        QVERIFY(!rows.at(1)->isHighlighted());
        // An open popup grabs input, so it is closed before the test ends.
        menu->hide();
    }

    void assigneePendingLists()
    {
        BoardViewsFixture f;
        TaskCellEditors editors(*f.env.container);
        const Task task = sampleTask();
        editors.open(Column::Assignee, task);
        // Opening the assignee cell copies the task's own assignees into the pending list, which
        // later edits change without touching the task.
        QCOMPARE(editors.pendingAssigneeIds("t1"), QStringList({"u1"}));
        editors.addPendingAssignee("t1", core::User("u1", "Ann Lee", "ann@x.io"));
        // Adding somebody already listed has no effect; the id decides.
        QCOMPARE(editors.pendingAssigneeIds("t1"), QStringList({"u1"}));
        editors.addPendingAssignee("t1", core::User("u2", "", "bo@x.io"));
        QCOMPARE(editors.pendingAssigneeIds("t1"), QStringList({"u1", "u2"}));
        // Ids and user objects are two views of one pending list and must keep the same length
        // after each add and remove.
        QCOMPARE(editors.pendingAssignees("t1").size(), 2);
        editors.removePendingAssignee("t1", "u1");
        QCOMPARE(editors.pendingAssigneeIds("t1"), QStringList({"u2"}));
        QCOMPARE(editors.pendingAssignees("t1").size(), 1);
        // Cancelling sends nothing; the next opening starts from the task's own assignees.
        editors.dismiss(Column::Assignee);
        editors.open(Column::Assignee, task);
        // The dismissed list held only u2. Getting u1 back proves that the earlier edits were
        // thrown away.
        QCOMPARE(editors.pendingAssigneeIds("t1"), QStringList({"u1"}));
        editors.addPendingAssignee("t1", core::User("u2", "", "bo@x.io"));
        QVERIFY(testing::waitForTask(editors.saveAssignees(task)));
        QCOMPARE(editors.openTask(Column::Assignee), std::nullopt);
        const auto sent = f.env.backend.requestsTo("PATCH", "/board/tasks/t1/");
        QCOMPARE(sent.size(), 1);
        // The save sends the full list of ids in pending order, not just the added one, so whoever
        // is missing from it would be dropped from the task.
        QCOMPARE(sent.first().body, QByteArray(R"({"assignees":["u1","u2"]})"));
    }

    void assigneeEditorWidget()
    {
        BoardViewsFixture f;
        TaskCellEditors editors(*f.env.container);
        // The editor widget reads its chips from the pending list, so the cell is opened before
        // the widget is built.
        editors.open(Column::Assignee, sampleTask());
        board::AssigneeCellEditor editor(&editors, "t1");
        editor.show();
        QCOMPARE(editor.chips().size(), 1);
        QCOMPARE(editor.searchField()->placeholderText(), QStringLiteral("Search user"));
        QCOMPARE(editor.saveButton()->toolTip(), QStringLiteral("Save Assignees"));
        QCOMPARE(editor.cancelButton()->toolTip(), QStringLiteral("Cancel"));
        // Emitting the chip's signal stands in for a click on its close button. The removal has to
        // reach the shared state first and then come back as one chip fewer.
        emit editor.chips().first()->closeRequested();
        QVERIFY(editors.pendingAssigneeIds("t1").isEmpty());
        QCOMPARE(editor.chips().size(), 0);
        editor.searchField()->setText("bo");
        editor.searchField()->refresh();
        QVERIFY(
            QTest::qWaitFor([&] { return editor.searchField()->suggestions().size() == 2; }, 5000));
        // The index counts from zero, so this takes the second of the two suggestions, u2. Its
        // chip shows the email address.
        editor.searchField()->choose(1);
        QCOMPARE(editors.pendingAssigneeIds("t1"), QStringList({"u2"}));
        QCOMPARE(editor.chips().first()->text(), QStringLiteral("bo@x.io"));
    }

    // An assignee cell shows whole names and counts the rest; only a first name wider than the
    // cell is cut, after a whole word.
    void assigneeCellShowsWholeNames_data()
    {
        // Widths are worked out from the font's own measurements, so the rows hold whichever font
        // the machine supplies. The font must match the one the delegate measures with.
        const QFontMetrics metrics(global::Theme::font(9, QFont::Medium));
        const auto chip = [&](const QString &text) {
            // A chip is as wide as its text plus 16 pixels of padding; the rows below add 4 pixels
            // for the gap between two chips.
            return metrics.horizontalAdvance(text) + 16;
        };
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("chips");
        const QStringList two{"Ann Lee", "Alexandra Ivanova"};
        QTest::newRow("bothFit") << two << 400 << two;
        // The space left after the first chip would hold "Alexandra Iva", a cut version of the
        // second name. The name must be counted as "+1" and not cut.
        QTest::newRow("secondCounted")
            << two << chip("Ann Lee") + 4 + chip("Alexandra Iva") << QStringList{"Ann Lee", "+1"};
        // Room for the first name, the gap and "+2" with ten pixels to spare, which is too little
        // to show another name as well.
        QTest::newRow("threeOneShown")
            << QStringList{"Ann Lee", "Bo", "Cy"} << chip("Ann Lee") + 4 + chip("+2") + 10
            << QStringList{"Ann Lee", "+2"};
        const QString cutAfterTwo = QStringLiteral("Alexandra Maria\u2026");
        // Exactly wide enough for the first two words and the ellipsis, so the last word goes as a
        // whole.
        QTest::newRow("firstCutAtAWord") << QStringList{"Alexandra Maria Ivanova"}
                                         << chip(cutAfterTwo) << QStringList{cutAfterTwo};
        const QString cutAfterOne = QStringLiteral("Ann\u2026");
        // "Ann Lee" does not fit beside the count, so the first name is cut to its first word. The
        // count still needs its place: width is one cut chip, a 4 pixel gap and "+1".
        QTest::newRow("firstCutBesideTheCount")
            << two << chip(cutAfterOne) + 4 + chip("+1") << QStringList{cutAfterOne, "+1"};
    }

    void assigneeCellShowsWholeNames()
    {
        QFETCH(QStringList, names);
        QFETCH(int, width);
        QFETCH(QStringList, chips);
        QCOMPARE(board::TaskCellDelegate::assigneeChips(names, width), chips);
    }

    void dueDatePicks_data()
    {
        QTest::addColumn<std::optional<QDate>>("picked");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("cancelled") << std::optional<QDate>() << QByteArray();
        // The task is due on 4 May at 10:00. Picking 4 May again is no change, so the comparison
        // is by day and ignores the time.
        QTest::newRow("sameDay") << std::optional<QDate>(QDate(2026, 5, 4)) << QByteArray();
        // The new due date is sent as a plain date without a time.
        QTest::newRow("otherDay") << std::optional<QDate>(QDate(2026, 6, 1))
                                  << QByteArray(R"({"due_date":"2026-06-01"})");
    }
    void dueDatePicks()
    {
        QFETCH(std::optional<QDate>, picked);
        QFETCH(QByteArray, body);
        BoardViewsFixture f;
        TaskCellEditors editors(*f.env.container);
        QCOMPARE(testing::waitForTask(editors.pickDueDate(sampleTask(), picked)), !body.isEmpty());
        const auto sent = f.env.backend.requestsTo("PATCH", "/board/tasks/t1/");
        QCOMPARE(sent.size(), body.isEmpty() ? 0 : 1);
        if (!body.isEmpty())
            QCOMPARE(sent.first().body, body);
    }

    void pickerOpensInsideTheRange()
    {
        // The current time is passed in, which keeps the result independent of the day the test
        // runs.
        const QDateTime now(QDate(2026, 1, 2), QTime(9, 0));
        QJsonObject json = BoardViewsFixture::task("t", "x", "s1", 0, "1990-01-01T00:00:00");
        // The start date is kept between 1 January 2000 and 1 January 2100, so 1990 is raised to
        // the first and 2150 below is lowered to the second. Without a due date the picker starts
        // on today.
        QCOMPARE(TaskCellEditors::pickerStart(Task::fromJson(json), now), QDate(2000, 1, 1));
        json.insert("due_date", "2150-01-01T00:00:00");
        QCOMPARE(TaskCellEditors::pickerStart(Task::fromJson(json), now), QDate(2100, 1, 1));
        json.remove("due_date");
        QCOMPARE(TaskCellEditors::pickerStart(Task::fromJson(json), now), QDate(2026, 1, 2));
    }

    void failureIsReportedOnceAndReloads()
    {
        BoardViewsFixture f({BoardViewsFixture::task("t1", "Write", "s1", 0)});
        // Task updates fail with a server error whose text must turn up in the reported message.
        f.env.backend.on("PATCH", "/board/tasks/t1/", Reply::raw(500, "boom"));
        QObject watcher;
        // Keeps the task list in use, so that the failed save has a live list to load again.
        f.env.container->watch(board::filteredTasksProvider, &watcher, [](const auto &) {});
        QVERIFY(f.waitForTasks(1));
        TaskCellEditors editors(*f.env.container);
        QSignalSpy failed(&editors, &TaskCellEditors::requestFailed);
        // The first load is already in the log. Counting before the save lets the last check wait
        // for exactly one more.
        const int loads = int(f.env.backend.requestsTo("GET", "/board/tasks/").size());
        // The cell was not opened first; choose() works from the task it is given. A failed save
        // yields false, like an unchanged value, and requestFailed tells the two apart.
        QVERIFY(!testing::waitForTask(editors.choose(Column::Status, sampleTask(), "s2")));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), QStringLiteral("Failed to update task: boom"));
        QVERIFY(f.waitForRequests("GET", "/board/tasks/", loads + 1));
    }
};

QTEST_MAIN(TaskCellEditorsTest)
#include "task_cell_editors_test.moc"
