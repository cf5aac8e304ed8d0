/*
 * Tests the project and sprint views, which split the board's tasks into one table per group. The
 * static functions groupsFor, headOf and belongs are first checked on plain records, without a
 * window. The later tests show a view in an AppFrame over a fixture backend, wait until the
 * expected number of groups is there, and then sort, edit, fold or delete through it. Tasks whose
 * key is blank go to a pseudo-group, "noproject" or "nosprint". Tests that look for a reload
 * compare the number of recorded GET requests with an earlier count.
 */
#include "board/screens/project_view.h"
#include "board/screens/sprint_view.h"
#include "board/services/task_filter_providers.h"
#include "board/widgets/choice_cell_editor.h"
#include "board/widgets/grouped_task_table.h"
#include "board/widgets/task_cell_delegate.h"
#include "board/widgets/task_list_model.h"
#include "board/widgets/task_rows_proxy.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/confirm_dialog.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/support/accessible_tree.h"
#include "tests/support/shown_dialog.h"
#include "tests/support/user_input.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace pelorin;
using board::GroupedTaskView;
using board::ProjectView;
using board::SprintView;
using board::Task;
using board::TaskListModel;
using testing::BoardViewsFixture;
using testing::Reply;

namespace {

// Builds a task from just the fields a case needs. The id and title are inserted last, so they
// replace any such keys in the given fields.
Task taskWith(const QString &id, const QJsonObject &fields)
{
    QJsonObject json = fields;
    json.insert("id", id);
    json.insert("title", id);
    return Task::fromJson(json);
}

// Keeps the order of the groups, so comparisons check the order as well as the membership.
QStringList groupIds(const QList<GroupedTaskView::Group> &groups)
{
    QStringList ids;
    for (const auto &group : groups)
        ids.append(group.id);
    return ids;
}

// The first project has a colour and both dates and the second has neither, so lists built from
// them hold both kinds of record.
QList<board::Project> projects()
{
    return {board::Project::fromJson({{"id", "p1"},
                                      {"name", "Apollo"},
                                      {"color", "#ff2196f3"},
                                      {"start_date", "2026-03-01"},
                                      {"end_date", "2026-04-15"}}),
            board::Project::fromJson({{"id", "p2"}, {"name", "Zephyr"}})};
}

// Sprint dates are written with a time of midnight, unlike the plain dates of the projects, yet
// the header shows the day alone.
QList<board::Sprint> sprints()
{
    return {board::Sprint::fromJson({{"id", "sp1"},
                                     {"name", "Sprint 1"},
                                     {"start_date", "2026-03-01T00:00:00"},
                                     {"end_date", "2026-03-14T00:00:00"}}),
            board::Sprint::fromJson({{"id", "sp2"}, {"name", "Sprint 2"}})};
}

// Gives three tasks with ids a, b and c: a keeps the fixture's project, b also has a sprint and
// another status, and c has no usable project. The project view makes three groups of them and the
// sprint view two.
QJsonArray mixedTasks()
{
    QJsonObject loose = BoardViewsFixture::task("c", "Cherry", "s1", 2);
    // Two spaces stand for a blank project. The detail record goes too, so that nothing else still
    // names one.
    loose.insert("project", "  ");
    loose.remove("project_detail");
    QJsonObject sprinted = BoardViewsFixture::task("b", "banana", "s2", 1);
    sprinted.insert("sprint", "sp1");
    sprinted.insert("sprint_detail", QJsonObject{{"id", "sp1"}, {"name", "Sprint 1"}});
    return {BoardViewsFixture::task("a", "apple", "s1", 0), sprinted, loose};
}

// Puts a view of the given type into a shown frame, so that messages, focus and visibility can be
// checked. The view works on the fixture's container, so the fixture has to be declared first and
// thereby outlive this object.
template <typename View>
struct Shown
{
    global::AppFrame frame;
    View *view;

    explicit Shown(BoardViewsFixture &f)
        : view(new View(*f.env.container))
    {
        frame.setContent(view);
        frame.resize(1280, 720);
        frame.show();
    }
};

// Reads the ids through the table's rows proxy, so they come in the order the table shows and not
// in that of the loaded list.
QStringList rowIds(GroupedTaskView &view, int group)
{
    QStringList ids;
    board::TaskRowsProxy *rows = view.tableOf(group)->rows();
    for (int row = 0; row < rows->rowCount(); ++row)
        ids.append(rows->taskAt(row).id());
    return ids;
}

// The open menu of the first group's first label cell, once its editor stands there.
QMenu *openLabelMenu(GroupedTaskView &view)
{
    // A cell without an open editor has no index widget, so the cast yields null and so does this
    // function. Callers tap the cell first.
    auto *editor = qobject_cast<board::ChoiceCellEditor *>(view.tableOf(0)->table()->indexWidget(
        view.tableOf(0)->rows()->index(0, TaskListModel::Label)));
    if (!editor)
        return nullptr;
    editor->openMenu();
    return editor->menu();
}

} // namespace

// Slots ending in _data supply the rows for the test of the same name, which runs once per row;
// the other slots run once.
class GroupedViewsTest : public QObject
{
    Q_OBJECT

private slots:
    void projectGroups_data()
    {
        // An empty selection means all projects. A blank key adds "noproject" at the end, while an
        // unknown id such as "gone" is not blank and adds no group.
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("taskProject");
        QTest::addColumn<bool>("withNoProjectRecord");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("allWithoutBlank")
            << QStringList{} << "p1" << false << QStringList{"p1", "p2"};
        QTest::newRow("blankAddsPseudo")
            << QStringList{} << "" << false << QStringList{"p1", "p2", "noproject"};
        QTest::newRow("whitespaceIsBlank")
            << QStringList{} << " \t" << false << QStringList{"p1", "p2", "noproject"};
        QTest::newRow("chosenOnly") << QStringList{"p2"} << "p2" << false << QStringList{"p2"};
        QTest::newRow("unlistedIdAddsNothing")
            << QStringList{} << "gone" << false << QStringList{"p1", "p2"};
        QTest::newRow("recordTakesPseudoPlace")
            << QStringList{} << "" << true << QStringList{"noproject", "p1", "p2"};
    }
    void projectGroups()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, taskProject);
        QFETCH(bool, withNoProjectRecord);
        QFETCH(QStringList, expected);
        QList<board::Project> list = projects();
        // This record has the pseudo-group's own id and comes first. The group then stays in the
        // record's place, and no second one is added at the end.
        if (withNoProjectRecord)
            list.prepend(board::Project::fromJson(
                {{"id", "noproject"}, {"name", "Loose"}, {"color", "#ff00ff00"}}));
        const auto groups =
            ProjectView::groupsFor(list, selected, {taskWith("t", {{"project", taskProject}})});
        QCOMPARE(groupIds(groups), expected);
        for (const auto &group : groups) {
            QCOMPARE(group.pseudo, group.id == u"noproject");
            // The pseudo-group is grey, without dates or buttons, whatever its record says.
            if (group.pseudo) {
                QCOMPARE(group.head.from, QColor::fromRgba(ProjectView::greyHeader));
                QVERIFY(!group.head.editable);
                QVERIFY(group.head.subtitle.isEmpty());
            }
        }
    }

    // A subtitle needs both dates; one alone gives none. The colour must be in the hex form:
    // "blue" is a name QColor knows, yet the header falls back to grey as it does with no colour
    // at all.
    void projectHeaders_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("colourAndDates") << QJsonObject{{"id", "p"},
                                                       {"name", "A"},
                                                       {"color", "#ff2196f3"},
                                                       {"start_date", "2026-03-01"},
                                                       {"end_date", "2026-04-15"}}
                                        << QColor(0x21, 0x96, 0xf3) << "Mar 1, 2026 - Apr 15, 2026";
        QTest::newRow("noColourNoDates")
            << QJsonObject{{"id", "p"}, {"name", "A"}} << QColor::fromRgba(0xFF757575) << "";
        QTest::newRow("badColourOneDate") << QJsonObject{{"id", "p"},
                                                         {"name", "A"},
                                                         {"color", "blue"},
                                                         {"start_date", "2026-03-01"}}
                                          << QColor::fromRgba(0xFF757575) << "";
    }
    void projectHeaders()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QColor, color);
        QFETCH(QString, subtitle);
        const auto head = ProjectView::headOf(board::Project::fromJson(json));
        QCOMPARE(head.from, color);
        QCOMPARE(head.subtitle, subtitle);
        // A real project can be edited even when its record has neither colour nor dates.
        QVERIFY(head.editable);
        QCOMPARE(head.editTip, QStringLiteral("Edit Project"));
        QCOMPARE(head.deleteTip, QStringLiteral("Delete Project"));
    }

    // A missing sprint key and one holding a single space are treated alike: both add "nosprint"
    // after the real sprints.
    void sprintGroups_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sprinted") << QStringList{} << QJsonObject{{"sprint", "sp1"}}
                                  << QStringList{"sp1", "sp2"};
        QTest::newRow("noSprint") << QStringList{} << QJsonObject{}
                                  << QStringList{"sp1", "sp2", "nosprint"};
        QTest::newRow("blankSprint") << QStringList{} << QJsonObject{{"sprint", " "}}
                                     << QStringList{"sp1", "sp2", "nosprint"};
        QTest::newRow("chosen") << QStringList{"sp2"} << QJsonObject{{"sprint", "sp2"}}
                                << QStringList{"sp2"};
    }
    void sprintGroups()
    {
        QFETCH(QStringList, selected);
        QFETCH(QJsonObject, fields);
        QFETCH(QStringList, expected);
        const auto groups = SprintView::groupsFor(sprints(), selected, {taskWith("t", fields)});
        QCOMPARE(groupIds(groups), expected);
        // Taking the first group needs a list that is not empty. Each row expects at least one
        // group, and a failed comparison above returns before this line is reached.
        const auto &first = groups.first();
        // Real sprints share one fixed pair of header colours, where a project's header takes the
        // colour of its record.
        if (!first.pseudo) {
            QCOMPARE(first.head.from, QColor::fromRgba(SprintView::sprintFrom));
            QCOMPARE(first.head.to, QColor::fromRgba(SprintView::sprintTo));
        }
        const auto &last = groups.last();
        // Only the rows that expect "nosprint" get in here; for the others the last group is a
        // real sprint.
        if (last.pseudo) {
            QCOMPARE(last.head.title, QStringLiteral("No Sprint"));
            QCOMPARE(last.head.from, QColor::fromRgba(SprintView::pseudoFrom));
            QVERIFY(last.head.subtitle.isEmpty());
            QVERIFY(!last.head.editable);
        }
    }

    void sprintHeaderDates()
    {
        const auto head = SprintView::headOf(sprints().first());
        QCOMPARE(head.subtitle, QStringLiteral("Mar 1, 2026 - Mar 14, 2026"));
        QCOMPARE(head.editTip, QStringLiteral("Edit Sprint"));
    }

    // A real group takes only its own id. The pseudo-group takes blank keys and its own id, so a
    // task stored with "noproject" still lands there.
    void belongsTakesBlankKeysIntoThePseudoGroup_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("pseudo");
        QTest::addColumn<bool>("expected");
        QTest::newRow("same") << "p1" << false << true;
        QTest::newRow("other") << "p2" << false << false;
        QTest::newRow("blankInPseudo") << " " << true << true;
        QTest::newRow("ownIdInPseudo") << "noproject" << true << true;
        QTest::newRow("realNotInPseudo") << "p1" << true << false;
        QTest::newRow("blankNotInReal") << "" << false << false;
    }
    void belongsTakesBlankKeysIntoThePseudoGroup()
    {
        QFETCH(QString, key);
        QFETCH(bool, pseudo);
        QFETCH(bool, expected);
        GroupedTaskView::Group group;
        // The group's id follows from the flag, so a row needs to state only the key, the kind of
        // group and the answer.
        group.id = pseudo ? QStringLiteral("noproject") : QStringLiteral("p1");
        group.pseudo = pseudo;
        QCOMPARE(GroupedTaskView::belongs(key, group), expected);
    }

    void projectViewShowsGroupsRowsAndEmptyText()
    {
        BoardViewsFixture f(mixedTasks());
        Shown<ProjectView> shown(f);
        auto &view = *shown.view;
        // Groups appear once the loads have come in. Three means p1, p2 and the pseudo-group that
        // task c brings about.
        QVERIFY(QTest::qWaitFor([&] { return view.groups().size() == 3; }, 5000));
        QCOMPARE(groupIds(view.groups()), (QStringList{"p1", "p2", "noproject"}));
        QCOMPARE(rowIds(view, 0), (QStringList{"a", "b"}));
        QCOMPARE(rowIds(view, 2), QStringList{"c"});
        // No task belongs to p2, but its group is still shown, with a text in place of rows.
        QVERIFY(QTest::qWaitFor([&] { return view.tableOf(1)->emptyLabel()->isVisible(); }, 5000));
        QCOMPARE(view.tableOf(1)->emptyLabel()->text(), QStringLiteral("No tasks in this project"));
        QVERIFY(!view.tableOf(0)->emptyLabel()->isVisible());
        // The project view hides its own grouping and shows the sprint second.
        QVERIFY(view.tableOf(0)->table()->isColumnHidden(TaskListModel::Project));
        QVERIFY(!view.tableOf(0)->table()->isColumnHidden(TaskListModel::Sprint));
        QVERIFY(view.hasFeedSubscription());
        // The pseudo-group has no record to edit, so its panel has no edit button at all: the
        // pointer is null.
        QVERIFY(!view.panels().at(2)->editButton());
        QVERIFY(view.panels().at(0)->editButton());
    }

    void sortingAppliesToEveryGroup_data()
    {
        // Each row lists the headings to tap in turn and the resulting order of all three tasks as
        // if they stood in one table.
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QStringList>("expected");
        // Code units: "Cherry" < "apple" < "banana".
        QTest::newRow("titleAscending") << QList<int>{} << QStringList{"c", "a", "b"};
        // The view starts sorted by title, ascending, so one tap on column 0 reverses the order
        // instead of setting it.
        QTest::newRow("titleDescending") << QList<int>{0} << QStringList{"b", "a", "c"};
        // Status by name: "Done" (b) before "To Do" (a, c); stable.
        QTest::newRow("statusByName")
            << QList<int>{TaskListModel::Status} << QStringList{"b", "a", "c"};
        // The actions column has nothing to sort by, so a tap on its heading leaves the title
        // order as it was.
        QTest::newRow("actionsKeepsTheOrder")
            << QList<int>{TaskListModel::Actions} << QStringList{"c", "a", "b"};
    }
    void sortingAppliesToEveryGroup()
    {
        QFETCH(QList<int>, taps);
        QFETCH(QStringList, expected);
        BoardViewsFixture f(mixedTasks());
        Shown<SprintView> shown(f);
        auto &view = *shown.view;
        // The board's one sprint holds b; the "No Sprint" group holds a and c.
        QVERIFY(QTest::qWaitFor([&] { return view.groups().size() == 2; }, 5000));
        // The groups can be there before their rows, so the rows are awaited separately.
        QVERIFY(QTest::qWaitFor([&] { return view.tableOf(1)->rows()->rowCount() == 2; }, 5000));
        // The tap goes to the view and not to one table, which is how a single sort reaches all
        // the groups.
        for (int column : taps)
            view.tapHeading(column);
        QCOMPARE(rowIds(view, 0), QStringList{"b"});
        // Task b stands alone in the sprint's group, so taking it out of the expected order leaves
        // that of the other group. By status, "b, a, c" becomes "a, c": both are "To Do" and keep
        // their list order, not the title order "c, a" shown before the tap.
        QStringList pseudo = expected;
        pseudo.removeAll(QStringLiteral("b"));
        QCOMPARE(rowIds(view, 1), pseudo);
        QVERIFY(view.tableOf(0)->table()->isColumnHidden(TaskListModel::Sprint));
        QCOMPARE(view.tableOf(0)->emptyLabel()->text(), QStringLiteral("No tasks in this sprint"));
    }

    // A label menu opened while the labels are still on their way fills in once they come.
    void labelMenuOpenedBeforeTheLabelsFillsIn()
    {
        BoardViewsFixture f(mixedTasks());
        // The delay of 1.5 seconds lets the tasks and groups arrive first, and it is well within
        // the 5 seconds the test later waits for the labels.
        f.env.backend.on(
            "GET",
            "/board/labels/",
            Reply::json(
                200, QJsonArray{QJsonObject{{"id", "l1"}, {"name", "bug"}, {"color", "#ffe53935"}}})
                .withDelay(1500));
        Shown<ProjectView> shown(f);
        auto &view = *shown.view;
        QVERIFY(QTest::qWaitFor([&] { return view.groups().size() == 3; }, 5000));
        // Checks the starting condition: with the labels already loaded, the rest would show
        // nothing about a menu opened early.
        QVERIFY(!f.env.container->read(board::getAllLabelsProvider).hasValue());
        view.tapCell(QStringLiteral("a"), TaskListModel::Label);
        QMenu *menu = openLabelMenu(view);
        QVERIFY(menu);
        // The menu opens empty and the same menu object gains the entry later, so the user does
        // not have to open it again.
        QVERIFY(menu->actions().isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return menu->actions().size() == 1; }, 5000));
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("bug"));
        menu->close();
    }

    void inPlaceEditsSendOrNotAndShowFailures_data()
    {
        // Task a has no label, so the empty choice equals what it holds and sends nothing. The
        // other two rows choose "l2" and differ only in the answer to the PATCH.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("patches");
        QTest::addColumn<QString>("message");
        QTest::newRow("sameLabelSendsNothing") << "" << 200 << 0 << "";
        QTest::newRow("newLabelSends") << "l2" << 200 << 1 << "";
        QTest::newRow("refusedShowsTheServiceText")
            << "l2" << 500 << 1 << "Exception: Failed to update task: boom";
    }
    void inPlaceEditsSendOrNotAndShowFailures()
    {
        QFETCH(QString, choice);
        QFETCH(int, status);
        QFETCH(int, patches);
        QFETCH(QString, message);
        BoardViewsFixture f(mixedTasks());
        // Only the refusing row replaces the fixture's reply, and it does so before the view
        // exists.
        if (status != 200)
            f.env.backend.on("PATCH", "/board/tasks/:id/", Reply::raw(status, "boom"));
        Shown<ProjectView> shown(f);
        auto &view = *shown.view;
        QVERIFY(QTest::qWaitFor([&] { return view.groups().size() == 3; }, 5000));
        // Counts the loads so far, since the view may have asked for the tasks more than once. The
        // reload is then looked for as one more than this.
        const qsizetype loads = f.env.backend.requestsTo("GET", "/board/tasks/").size();
        // The label menu lists the labels once they have come; on a loaded machine that can be
        // after the tasks.
        QVERIFY(QTest::qWaitFor(
            [&] { return f.env.container->read(board::getAllLabelsProvider).hasValue(); }, 5000));
        view.tapCell(QStringLiteral("a"), TaskListModel::Label);
        // The open cell is known by its column and task id, not by its row, and the optional is
        // empty when no cell of that column is open.
        QCOMPARE(view.editors()->openTask(board::TaskCellEditors::Column::Label),
                 std::optional<QString>("a"));
        // Only the open cell has an editor widget.
        QVERIFY(view.tableOf(0)->table()->indexWidget(
            view.tableOf(0)->rows()->index(0, TaskListModel::Label)));
        QVERIFY(!view.tableOf(0)->table()->indexWidget(
            view.tableOf(0)->rows()->index(1, TaskListModel::Label)));
        // The grouped tables' menus have entries 48 pixels high.
        QMenu *menu = openLabelMenu(view);
        QVERIFY(menu);
        const QList<QAction *> entries = menu->actions();
        QVERIFY(!entries.isEmpty());
        QCOMPARE(menu->actionGeometry(entries.first()).height(), 48);
        menu->close();
        // Sends the delegate's signal directly instead of clicking an entry, so that the row's
        // choice can be given as an id, the empty one included.
        emit view.tableOf(0)->delegate()->choiceMade(
            board::TaskCellEditors::Column::Label, QStringLiteral("a"), choice);
        // The cell closes as soon as a choice is made, before any answer from the backend and even
        // when nothing is sent.
        QVERIFY(!view.editors()->openTask(board::TaskCellEditors::Column::Label));
        if (patches == 0) {
            QVERIFY(f.settled());
            QVERIFY(f.env.backend.requestsTo("PATCH", "/board/tasks/a/").isEmpty());
            return;
        }
        QVERIFY(f.waitForRequests("PATCH", "/board/tasks/a/"));
        // Saved or refused, the task list reloads.
        QVERIFY(f.waitForRequests("GET", "/board/tasks/", loads + 1));
        // The message consists of a fixed prefix and the body of the reply, here "boom". A
        // successful save has no text to wait for.
        if (!message.isEmpty()) {
            QVERIFY(QTest::qWaitFor([&] { return shown.frame.currentMessage() == message; }, 5000));
        }
    }

    // A group's table reads as its shown columns only (the grouping column is hidden), and the
    // editor a click opens stands, named, in its cell's place until Escape closes it.
    void groupTablesReadAsShownWithTheirEditors()
    {
        BoardViewsFixture f(mixedTasks());
        Shown<ProjectView> shown(f);
        auto &view = *shown.view;
        QVERIFY(QTest::qWaitFor([&] { return view.groups().size() == 3; }, 5000));
        // Lets outstanding loads finish, so that the row count taken below still holds when the
        // children are counted.
        QVERIFY(f.settled());
        QTableView *table = view.tableOf(0)->table();
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(table);
        QVERIFY(face);
        const int rows = view.tableOf(0)->rows()->rowCount();
        QVERIFY(rows > 0);
        // Qt's numbering, which the table's own events use: the corner and every column's
        // header (the hidden Project's too), then each row's header and cells.
        const int columns = TaskListModel::ColumnCount + 1;
        // The header row counts as one more row. With eight columns and two tasks, that makes (1 +
        // 2) x 9 = 27 children.
        QCOMPARE(face->childCount(), (1 + rows) * columns);
        // Child 0 is the corner, so the headings are the children from 1 on, one for each model
        // column.
        QCOMPARE(testing::accessibleChildNames(table).mid(1, columns - 1), TaskListModel::headings);

        const QModelIndex status = view.tableOf(0)->rows()->index(0, TaskListModel::Status);
        // The click below goes to the middle of the cell, which has to lie in the visible part of
        // the table first.
        testing::scrollIntoView(table);
        // visualRect gives viewport coordinates, so the click is aimed at the viewport and not at
        // the table around it.
        testing::clickOn(table->viewport(), table->visualRect(status).center());
        QWidget *editor = nullptr;
        QTRY_VERIFY((editor = table->indexWidget(status)) && editor->isVisible());
        // Skips the header row, then the first task's row header, and then counts to the status
        // column. With nine children to a row that is 9 + 1 + Status.
        const int place = columns + 1 + TaskListModel::Status;
        QAccessibleInterface *child = face->child(place);
        QVERIFY(child);
        // The editor takes over the cell's child number, and the table remains its parent, so a
        // reader moving through the row meets it where the cell was.
        QCOMPARE(child->object(), editor);
        QCOMPARE(child->role(), QAccessible::Button);
        QCOMPARE(child->text(QAccessible::Name), QStringLiteral("Status: To Do"));
        QCOMPARE(child->parent(), face);

        // Space goes to the widget with the focus, so the editor must have it before the key is
        // sent.
        QTRY_VERIFY(editor->hasFocus());
        testing::tapKey(Qt::Key_Space);
        QTRY_VERIFY(QApplication::activePopupWidget());
        // The open menu takes the keys, as the window system hands them to it.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        // Closing the menu without a choice also ends the editor. The same child number then gives
        // a plain cell again, named by its value without the heading.
        QTRY_VERIFY(!table->indexWidget(status));
        QCOMPARE(face->child(place)->role(), QAccessible::Cell);
        QCOMPARE(face->child(place)->text(QAccessible::Name), QStringLiteral("To Do"));
    }

    void flagsResetOnlyWhenTheGroupCountChanges()
    {
        BoardViewsFixture f(mixedTasks());
        Shown<ProjectView> shown(f);
        auto &view = *shown.view;
        QVERIFY(QTest::qWaitFor([&] { return view.groups().size() == 3; }, 5000));
        // Folds the middle group, so that flags that were reset and flags that were kept can be
        // told apart.
        view.toggle(1);
        QCOMPARE(view.expandedFlags(), (QList<bool>{true, false, true}));
        QVERIFY(!view.panels().at(1)->isExpanded());
        // A reload that keeps three groups keeps the flags.
        f.env.container->invalidate(board::getAllTasksProvider);
        // The 2 counts the first load as well. Settling afterwards gives the view time to take in
        // the reloaded tasks before the flags are compared.
        QVERIFY(f.waitForRequests("GET", "/board/tasks/", 2));
        QVERIFY(f.settled());
        QCOMPARE(view.expandedFlags(), (QList<bool>{true, false, true}));
        // Choosing one project changes the number of groups: all open again.
        f.env.container->set(board::selectedProjectIdsProvider, QStringList{"p1", "p2"});
        // Naming p1 and p2 leaves out the pseudo-group, which takes the number of groups from
        // three to two.
        QVERIFY(QTest::qWaitFor([&] { return view.groups().size() == 2; }, 5000));
        QCOMPARE(view.expandedFlags(), (QList<bool>{true, true}));
    }

    void deletionAsksSendsAndReloads_data()
    {
        QTest::addColumn<bool>("sprint");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("message");
        // The question names the record and says what becomes of its tasks. The ending differs
        // between projects and sprints, so each has its own text.
        const QString projectQuestion = "Are you sure you want to delete project \"Apollo\"? All "
                                        "tasks in this project will be moved to \"No Project\".";
        const QString sprintQuestion = "Are you sure you want to delete sprint \"Sprint 1\"? All "
                                       "tasks in this sprint will be set to null sprint.";
        QTest::newRow("project") << false << 204 << true << projectQuestion
                                 << "Project \"Apollo\" deleted";
        // The answer is no, so no message is expected, and the status in this row is never used.
        QTest::newRow("projectNo") << false << 204 << false << projectQuestion << "";
        QTest::newRow("projectRefused") << false << 400 << true << projectQuestion
                                        << "Exception: Failed to delete project: in use";
        QTest::newRow("sprint") << true << 204 << true << sprintQuestion
                                << "Sprint \"Sprint 1\" deleted";
        QTest::newRow("sprintRefused") << true << 500 << true << sprintQuestion
                                       << "Exception: Failed to delete sprint: in use";
    }
    void deletionAsksSendsAndReloads()
    {
        QFETCH(bool, sprint);
        QFETCH(int, status);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        QFETCH(QString, message);
        BoardViewsFixture f(mixedTasks());
        const QString path = sprint ? "/board/sprints/:id/" : "/board/projects/:id/";
        // Registered for any id, so the exact path checked further down shows that the right
        // record was chosen. A 204 reply carries no body; the refusals carry "in use", which ends
        // the expected message.
        f.env.backend.on("DELETE", path, Reply::raw(status, status == 204 ? "" : "in use"));
        global::AppFrame frame;
        // Both views are handled through their common base. The cast is needed because the two
        // branches of the conditional would otherwise be unrelated pointer types.
        GroupedTaskView *view =
            sprint ? static_cast<GroupedTaskView *>(new SprintView(*f.env.container))
                   : new ProjectView(*f.env.container);
        frame.setContent(view);
        frame.resize(1280, 720);
        frame.show();
        // The sprint view shows sp1 and the pseudo-group. The project view shows p1, p2 and the
        // pseudo-group.
        const qsizetype groupCount = sprint ? 2 : 3;
        QVERIFY(QTest::qWaitFor([&] { return view->groups().size() == groupCount; }, 5000));
        const QString listPath = sprint ? "/board/sprints/" : "/board/projects/";
        const qsizetype loads = f.env.backend.requestsTo("GET", listPath).size();
        // Panel 0 belongs to p1 or sp1, the first real group, which is the id expected in the
        // DELETE path.
        view->panels().at(0)->deleteButton()->click();
        global::ConfirmDialog *dialog = nullptr;
        // Polls for the dialog and keeps the pointer from the successful try, which the checks
        // below use.
        QVERIFY(QTest::qWaitFor(
            [&] { return (dialog = testing::shownDialog<global::ConfirmDialog>()) != nullptr; },
            5000));
        QCOMPARE(dialog->windowTitle(), sprint ? "Delete Sprint" : "Delete Project");
        QVERIFY(dialog->findChild<QLabel *>() != nullptr);
        // The dialog may hold several labels, so the question passes if one of them has exactly
        // this text.
        bool asked = false;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            asked = asked || label->text() == question;
        QVERIFY(asked);
        QTest::mouseClick(answer ? dialog->confirmButton() : dialog->cancelButton(),
                          Qt::LeftButton);
        const QString deletePath = sprint ? "/board/sprints/sp1/" : "/board/projects/p1/";
        // After a refusal by the user nothing may be sent, and the test ends here because there is
        // neither a message nor a reload to wait for.
        if (!answer) {
            QVERIFY(f.settled());
            QCOMPARE(f.env.backend.requestsTo("DELETE", deletePath).size(), 0);
            return;
        }
        QVERIFY(f.waitForRequests("DELETE", deletePath));
        QVERIFY(QTest::qWaitFor([&] { return frame.currentMessage() == message; }, 5000));
        // Success and failure both reload the group list, so the view shows what is stored.
        QVERIFY(f.waitForRequests("GET", listPath, loads + 1));
    }
};

QTEST_MAIN(GroupedViewsTest)
#include "grouped_views_test.moc"
