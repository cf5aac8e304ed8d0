/*
 * Shows the task table in an application frame over a fake backend and checks sorting, in-place
 * editors, deletion, the feed subscription and what a screen reader is told. Most tests load the
 * same three tasks, wait until the rows have arrived, then act through clicks, keys or accessible
 * actions. Results are read back from the sorted rows, from the table's accessible children, from
 * the frame's message or from the recorded requests. Rows are addressed by shown position, so the
 * starting order b, c, a matters: row 0 is the task "Cherry".
 */
#include "board/screens/table_view.h"

#include "board/widgets/assignee_cell_editor.h"
#include "board/widgets/task_list_model.h"
#include "board/widgets/task_rows_proxy.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/confirm_dialog.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/support/accessible_tree.h"
#include "tests/support/accessible_twins.h"
#include "tests/support/shown_dialog.h"
#include "tests/support/user_input.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace pelorin;
using board::TableView;
using board::TaskListModel;
using testing::BoardViewsFixture;
using testing::Reply;

namespace {

// The values are picked so that orders differ. By title, case counts: "Cherry", "apple", "banana"
// gives b, c, a. By status, the ids order as text: "s1", "s10", "s2" also gives b, c, a, where
// numbers would give b, a, c. Task b has no due date.
QJsonArray threeTasks()
{
    return {BoardViewsFixture::task("a", "banana", "s2", 0, "2026-02-01T10:00:00"),
            BoardViewsFixture::task("b", "Cherry", "s1", 1),
            BoardViewsFixture::task("c", "apple", "s10", 2, "2026-01-01T10:00:00")};
}

// Reads the ids through the sorted rows, so the list is in the order the user sees, not the order
// of the reply.
QStringList shownIds(TableView &view)
{
    QStringList ids;
    for (int row = 0; row < view.rows()->rowCount(); ++row)
        ids.append(view.rows()->taskAt(row).id());
    return ids;
}

// The view uses the fixture's container, so a test declares the fixture first: locals are
// destroyed in reverse order, and the container then outlives the view.
struct Shown
{
    global::AppFrame frame;
    TableView *view;

    explicit Shown(BoardViewsFixture &f)
        : view(new TableView(*f.env.container))
    {
        frame.setContent(view);
        frame.resize(1280, 720);
        frame.show();
    }
};

} // namespace

class TableViewTest : public QObject
{
    Q_OBJECT

private slots:
    void headingTapsSort_data()
    {
        // Each entry in taps is a column index, clicked in turn. The title is sorted ascending at
        // the start, so one tap on column 0 already turns it to descending, while a tap on another
        // column starts ascending.
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("startByTitleAscending") << QList<int>{} << QStringList{"b", "c", "a"};
        QTest::newRow("secondTapTurns") << QList<int>{0} << QStringList{"a", "c", "b"};
        QTest::newRow("newColumnAscending") << QList<int>{0, 4} << QStringList{"b", "c", "a"};
        QTest::newRow("statusDescending") << QList<int>{4, 4} << QStringList{"a", "c", "b"};
        // Ascending dates give c (January), a (February), then b without a date. Turning the order
        // reverses the whole list, so the missing date comes first.
        QTest::newRow("dueMissingLast") << QList<int>{5} << QStringList{"c", "a", "b"};
        QTest::newRow("dueMissingFirst") << QList<int>{5, 5} << QStringList{"b", "a", "c"};
        QTest::newRow("actionsDoesNotSort") << QList<int>{7} << QStringList{"b", "c", "a"};
    }
    void headingTapsSort()
    {
        QFETCH(QList<int>, taps);
        QFETCH(QStringList, expected);
        BoardViewsFixture f(threeTasks());
        Shown shown(f);
        // The tasks arrive asynchronously; sorting before they are there would compare an empty
        // list.
        QVERIFY(QTest::qWaitFor([&] { return shown.view->rows()->rowCount() == 3; }, 5000));
        // sectionClicked is the header's signal. Emitting it stands for a click and needs no pixel
        // position.
        for (int column : taps)
            shown.view->table()->horizontalHeader()->sectionClicked(column);
        QCOMPARE(shownIds(*shown.view), expected);
    }

    void headingsAndEmptyTable()
    {
        BoardViewsFixture f;
        Shown shown(f);
        QCOMPARE(shown.view->table()->model()->columnCount(), 8);
        QStringList headings;
        for (int column = 0; column < 8; ++column)
            headings.append(
                shown.view->table()->model()->headerData(column, Qt::Horizontal).toString());
        QCOMPARE(headings, TaskListModel::headings);
        // The row count is 0 before the reply too, so the check waits until the fixture has
        // settled; otherwise it would pass without testing the empty answer.
        QVERIFY(f.settled());
        QCOMPARE(shown.view->table()->model()->rowCount(), 0);
    }

    // Only one status editor stays open: opening it in row 1 removes the one in row 0, and
    // dismissing the column's editor leaves the cell without a widget.
    void tappingACellOpensItsEditorWidget()
    {
        BoardViewsFixture f(threeTasks());
        Shown shown(f);
        QVERIFY(QTest::qWaitFor([&] { return shown.view->rows()->rowCount() == 3; }, 5000));
        shown.view->tapCell(0, TaskListModel::Status);
        const QModelIndex status = shown.view->rows()->index(0, TaskListModel::Status);
        QVERIFY(shown.view->table()->indexWidget(status));
        shown.view->tapCell(1, TaskListModel::Status);
        QVERIFY(!shown.view->table()->indexWidget(status));
        QVERIFY(
            shown.view->table()->indexWidget(shown.view->rows()->index(1, TaskListModel::Status)));
        shown.view->editors()->dismiss(board::TaskCellEditors::Column::Status);
        QVERIFY(
            !shown.view->table()->indexWidget(shown.view->rows()->index(1, TaskListModel::Status)));
    }

    // A screen reader walking the table meets the headings, then each row's cells; an editor
    // opened by a click stands in its cell's place, named, with what it holds inside, and the
    // cell comes back once it closes by the keyboard or its own button.
    void inPlaceEditorsAreTheTablesChildren_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("inside");
        // The names come from the first row, task "Cherry" with status "s1". The two choice
        // editors list nothing to look for inside, so the loop over the parts is skipped for them.
        QTest::newRow("status") << int(TaskListModel::Status) << int(QAccessible::Button)
                                << "Status: To Do" << QStringList{};
        QTest::newRow("project") << int(TaskListModel::Project) << int(QAccessible::Button)
                                 << "Project: Apollo" << QStringList{};
        QTest::newRow("assignee") << int(TaskListModel::Assignee) << int(QAccessible::Grouping)
                                  << "Assignees"
                                  << QStringList{
                                         "Ann Lee", "Search user", "Save Assignees", "Cancel"};
    }
    void inPlaceEditorsAreTheTablesChildren()
    {
        QFETCH(int, column);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QStringList, inside);
        BoardViewsFixture f(threeTasks());
        Shown shown(f);
        QVERIFY(QTest::qWaitFor([&] { return shown.view->rows()->rowCount() == 3; }, 5000));
        QVERIFY(f.settled());
        QTableView *table = shown.view->table();
        // The table's accessible interface is asked for once and used before, during and after
        // editing, so the test also shows that its children are kept up to date.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(table);
        QVERIFY(face);
        // Qt's numbering, which the table's own events use: the corner and the column headers,
        // then each row's header and cells.
        const int columns = TaskListModel::ColumnCount + 1;
        // With eight columns, columns is 9 and three rows give (1 + 3) * 9 = 36 children. The
        // count must stay the same while an editor is open, since the editor replaces a cell and
        // is not added beside it.
        QCOMPARE(face->childCount(), (1 + 3) * columns);
        QCOMPARE(testing::accessibleChildNames(table).mid(1, columns - 1), TaskListModel::headings);
        // The first row: "Cherry", "To Do".
        const QModelIndex index = shown.view->rows()->index(0, column);
        // Skips the header line (9 children) and the first row's own header (1): column 4 of row 0
        // is child 9 + 1 + 4 = 14.
        const int place = columns + 1 + column;
        QCOMPARE(face->child(place)->role(), QAccessible::Cell);
        // Kept to compare at the end: the editor is closed without a choice, so the cell must come
        // back under the same name.
        const QString cellName = face->child(place)->text(QAccessible::Name);
        QCOMPARE(cellName, index.data(Qt::AccessibleTextRole).toString());

        // visualRect is in the viewport's coordinates, so the click goes to the viewport and not
        // to the table itself.
        testing::clickOn(table->viewport(), table->visualRect(index).center());
        QWidget *editor = nullptr;
        // The assignment is part of the retried condition, so editor is looked up anew on each try
        // and holds the visible widget afterwards.
        QTRY_VERIFY((editor = table->indexWidget(index)) && editor->isVisible());
        QCOMPARE(face->childCount(), (1 + 3) * columns);
        QAccessibleInterface *child = face->child(place);
        QVERIFY(child);
        // An editor is a real widget and has an object, unlike a plain cell, whose object is null.
        // That tells the two apart at the same place.
        QCOMPARE(child->object(), editor);
        QCOMPARE(int(child->role()), role);
        QCOMPARE(child->text(QAccessible::Name), name);
        // Parent and index must agree with child(place), so that a reader can walk from the table
        // to the editor and back.
        QCOMPARE(child->parent(), face);
        QCOMPARE(face->indexOfChild(child), place);
        for (const QString &part : inside) {
            QAccessibleInterface *found =
                testing::findAccessible(child, [&](QAccessibleInterface *in) {
                    return in->text(QAccessible::Name) == part;
                });
            QVERIFY2(found, qPrintable(part + QStringLiteral(" is not inside")));
            // A matching name is not enough: the part found must belong to a widget that lies
            // within this editor.
            QVERIFY(found->object()
                    && editor->isAncestorOf(qobject_cast<QWidget *>(found->object())));
        }

        // The assignee editor holds several controls and is closed with its own Cancel button; the
        // choice editors are closed by the keyboard.
        if (auto *assignees = qobject_cast<board::AssigneeCellEditor *>(editor)) {
            testing::clickOn(assignees->cancelButton());
        } else {
            // Space opens the choices, Escape closes them and the editor with them.
            QTRY_VERIFY(editor->hasFocus());
            testing::tapKey(Qt::Key_Space);
            QTRY_VERIFY(QApplication::activePopupWidget());
            // The open menu takes the keys, as the window system hands them to it.
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        }
        // Closing may take a turn of the event loop, so the removal is waited for before the
        // children are read again.
        QTRY_VERIFY(!table->indexWidget(index));
        QCOMPARE(face->childCount(), (1 + 3) * columns);
        child = face->child(place);
        QCOMPARE(child->role(), QAccessible::Cell);
        QCOMPARE(child->object(), nullptr);
        QCOMPARE(child->text(QAccessible::Name), cellName);
    }

    // A choice editor opened on a cell, by Enter or by a click, is the one control a reader
    // hears as focused, in the cell's place: the table's focused child, told by a Focus event,
    // while the table and its other children read unfocused.
    void openChoiceEditorReadsFocusedInTheCellsPlace_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        // Both ways of opening must end in the same state, so one test body serves the two rows.
        QTest::newRow("Enter") << true;
        QTest::newRow("click") << false;
    }
    void openChoiceEditorReadsFocusedInTheCellsPlace()
    {
        QFETCH(bool, byKeyboard);
        BoardViewsFixture f(threeTasks());
        Shown shown(f);
        QVERIFY(QTest::qWaitFor([&] { return shown.view->rows()->rowCount() == 3; }, 5000));
        QVERIFY(f.settled());
        // Qt gives keyboard focus only within the active window, so without this wait the focus
        // checks below could fail.
        QVERIFY(QTest::qWaitForWindowActive(&shown.frame));
        QTableView *table = shown.view->table();
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(table);
        QVERIFY(face);
        const QModelIndex index = shown.view->rows()->index(1, TaskListModel::Status);
        // Skips the header line and row 0, nine children each, then row 1's own header: for column
        // 4 that is 2 * 9 + 1 + 4 = 23.
        const int place = (1 + 1) * (TaskListModel::ColumnCount + 1) + 1 + TaskListModel::Status;
        // Both objects are set up before the editor is opened, so that the Focus event sent on
        // opening is heard.
        testing::ReaderListening listening;
        testing::HeardEvents heard;
        if (byKeyboard) {
            table->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(table->hasFocus());
            // Return acts on the current cell, so the cell is made current before the key is
            // pressed.
            table->setCurrentIndex(index);
            testing::tapKey(Qt::Key_Return);
        } else {
            testing::clickOn(table->viewport(), table->visualRect(index).center());
        }
        QWidget *editor = nullptr;
        QTRY_VERIFY((editor = table->indexWidget(index)) && editor->isVisible());
        // Being visible is not yet being focused; the accessible state is read only after the
        // keyboard has moved to the editor.
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        QAccessibleInterface *inPlace = face->child(place);
        QVERIFY(inPlace);
        QCOMPARE(inPlace->object(), editor);
        QVERIFY(inPlace->state().focused);
        QCOMPARE(face->focusChild(), inPlace);
        // The table had the focus itself in the Enter case and must give it up, or a reader would
        // find two focused controls.
        QVERIFY(!face->state().focused);
        // Goes through all the children and not just the cells, so a header that reads focused
        // fails as well. A null child is let through.
        for (int i = 0; i < face->childCount(); ++i) {
            QAccessibleInterface *child = face->child(i);
            QVERIFY2(i == place || !child || !child->state().focused,
                     qPrintable(QStringLiteral("child %1 reads focused too").arg(i)));
        }
        // The reader is told as the editor takes the keyboard, of an editor it can read then.
        QVERIFY2(heard.toldFocused(editor, place),
                 "no Focus event told the reader of the editor in the cell's place");
    }

    // A reader finds each cell's column by the table's column headers: every column's heading in
    // the model's order, as the table's own events count the columns (a hidden or moved column
    // too), the one Qt lists among the table's children, whose press sorts the table as a click
    // on the heading does.
    void columnHeadersReadAsShown_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("allShown") << QString();
        QTest::newRow("sprintHidden") << "hideSprint";
        QTest::newRow("statusMovedFirst") << "moveStatus";
    }
    void columnHeadersReadAsShown()
    {
        QFETCH(QString, change);
        const QStringList headers = TaskListModel::headings;
        BoardViewsFixture f(threeTasks());
        Shown shown(f);
        QVERIFY(QTest::qWaitFor([&] { return shown.view->rows()->rowCount() == 3; }, 5000));
        QVERIFY(f.settled());
        QTableView *table = shown.view->table();
        QHeaderView *header = table->horizontalHeader();
        // Hiding keeps the column's logical index, and moving changes only its visual one.
        // moveSection takes visual positions, hence the call to visualIndex.
        if (change == u"hideSprint")
            table->setColumnHidden(TaskListModel::Sprint, true);
        else if (change == u"moveStatus")
            header->moveSection(header->visualIndex(TaskListModel::Status), 0);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(table);
        QVERIFY(face && face->tableInterface());
        QAccessibleTableInterface *grid = face->tableInterface();
        // The count takes in a hidden column too, so it equals the number of headings in each of
        // the three cases.
        QCOMPARE(grid->columnCount(), headers.size());
        QAccessibleInterface *statusHeader = nullptr;
        // Here column is the logical index, which follows the model. With Status moved to the
        // front, its heading is still expected at its model position.
        for (int column = 0; column < grid->columnCount(); ++column) {
            QCOMPARE(grid->columnDescription(column), headers.at(column));
            QAccessibleInterface *cell = grid->cellAt(0, column);
            QVERIFY(cell && cell->tableCellInterface());
            // The cell must report the same column it was asked for by, otherwise a reader would
            // pair it with another heading.
            QCOMPARE(cell->tableCellInterface()->columnIndex(), column);
            const QList<QAccessibleInterface *> above =
                cell->tableCellInterface()->columnHeaderCells();
            QCOMPARE(above.size(), 1);
            QAccessibleInterface *heading = above.constFirst();
            QCOMPARE(heading->role(), QAccessible::ColumnHeader);
            QCOMPARE(heading->text(QAccessible::Name), headers.at(column));
            QCOMPARE(heading->parent(), face);
            // After the corner.
            QCOMPARE(face->child(column + 1), heading);
            // Shown with the table: a reader that skips what does not show still meets it.
            QVERIFY(!heading->state().invisible);
            // A hidden column has no area to show, so its heading has an empty rectangle although
            // it is not marked invisible.
            QCOMPARE(heading->rect().isEmpty(), table->isColumnHidden(column));
            if (headers.at(column) == u"Status")
                statusHeader = heading;
        }

        QVERIFY(statusHeader && statusHeader->actionInterface());
        QAccessibleActionInterface *actions = statusHeader->actionInterface();
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        // Goes through the accessible action and not the mouse, as a reader would do it.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(shownIds(*shown.view), (QStringList{"b", "c", "a"}));
        // The title order at the start is b, c, a as well, so the order alone does not show that
        // the press did anything. The description does; the second press then turns the rows to a,
        // c, b.
        QCOMPARE(statusHeader->text(QAccessible::Description), QStringLiteral("Sorted ascending"));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(shownIds(*shown.view), (QStringList{"a", "c", "b"}));
        QCOMPARE(statusHeader->text(QAccessible::Description), QStringLiteral("Sorted descending"));
    }

    // A reader that kept a column's header finds no press on it once the column is hidden: a
    // click at its place would sort the column beside it.
    void hiddenColumnsHeaderPressesNothing()
    {
        BoardViewsFixture f(threeTasks());
        Shown shown(f);
        QVERIFY(QTest::qWaitFor([&] { return shown.view->rows()->rowCount() == 3; }, 5000));
        QVERIFY(f.settled());
        QTableView *table = shown.view->table();
        QHeaderView *header = table->horizontalHeader();
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(table);
        QVERIFY(face && face->tableInterface());
        // The heading is looked up by name while the column is still shown, which is the moment a
        // reader would have picked it up.
        QAccessibleInterface *statusHeader = nullptr;
        for (int column = 0; column < face->tableInterface()->columnCount(); ++column) {
            QAccessibleInterface *heading = face->child(column + 1);
            if (heading && heading->text(QAccessible::Name) == u"Status")
                statusHeader = heading;
        }
        QVERIFY(statusHeader && statusHeader->actionInterface());
        // The rows and the header's sort indicator are both kept: two columns can give the same
        // order, so equal rows alone would not show that nothing was sorted.
        const QStringList before = shownIds(*shown.view);
        const int sortedBy = header->sortIndicatorSection();
        const Qt::SortOrder order = header->sortIndicatorOrder();

        // The id is taken before the column is hidden and turned back into an interface
        // afterwards, so the interface pointer from before is not relied on.
        const QAccessible::Id kept = QAccessible::uniqueId(statusHeader);
        table->setColumnHidden(TaskListModel::Status, true);
        // The reader asks the header it kept.
        statusHeader = QAccessible::accessibleInterface(kept);
        QVERIFY(statusHeader && statusHeader->actionInterface());
        QAccessibleActionInterface *actions = statusHeader->actionInterface();
        QVERIFY(actions->actionNames().isEmpty());
        // The action is called although it is no longer listed, since a reader may still try it.
        // It must do nothing.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(shownIds(*shown.view), before);
        QCOMPARE(header->sortIndicatorSection(), sortedBy);
        QCOMPARE(header->sortIndicatorOrder(), order);

        // Shown again, it presses its own column.
        table->setColumnHidden(TaskListModel::Status, false);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        // Uses the action interface obtained while the column was hidden, so the list of actions
        // has to follow the column's present state.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(header->sortIndicatorSection(), int(TaskListModel::Status));
    }

    void deleteConfirmation_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelDeletesNothing") << false;
        QTest::newRow("deleteSendsAndAnnounces") << true;
    }
    void deleteConfirmation()
    {
        QFETCH(bool, confirm);
        BoardViewsFixture f(threeTasks());
        Shown shown(f);
        QVERIFY(QTest::qWaitFor([&] { return shown.view->rows()->rowCount() == 3; }, 5000));
        QTest::keyClick(shown.view->table(), Qt::Key_Home);
        // Row 0 in the starting order is task b, "Cherry", which the question, the request path
        // and the message below all name.
        shown.view->table()->setCurrentIndex(shown.view->rows()->index(0, 0));
        QTest::keyClick(shown.view->table(), Qt::Key_Delete);
        global::ConfirmDialog *dialog = nullptr;
        // The dialog is stored by the polled lambda, so the pointer is set once the wait succeeds;
        // after a failed wait QVERIFY leaves the test before it is used.
        QVERIFY(QTest::qWaitFor(
            [&] { return (dialog = testing::shownDialog<global::ConfirmDialog>()) != nullptr; },
            3000));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Delete Task"));
        QVERIFY(!dialog->findChildren<QLabel *>().isEmpty());
        bool hasQuestion = false;
        // The question may be in any of the dialog's labels, so one match among them is enough.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            hasQuestion =
                hasQuestion
                || label->text()
                       == QStringLiteral("Are you sure you want to delete task \"Cherry\"?");
        QVERIFY(hasQuestion);
        QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(),
                          Qt::LeftButton);
        if (confirm) {
            // The request is waited for before the message, which keeps a missing request apart
            // from a missing announcement when the test fails.
            QVERIFY(f.waitForRequests("DELETE", "/board/tasks/b/"));
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return shown.frame.currentMessage()
                           == QStringLiteral("Task \"Cherry\" deleted");
                },
                3000));
        } else {
            // An absent request can only be judged after pending work is done; checking at once
            // would pass even if the request were still to come.
            QVERIFY(f.settled());
            QVERIFY(f.env.backend.requestsTo("DELETE", "/board/tasks/b/").isEmpty());
        }
    }

    void failedDeletionShowsTheServiceText()
    {
        BoardViewsFixture f(threeTasks());
        // The reply's body, "locked", is expected at the end of the message shown in the frame.
        f.env.backend.on("DELETE", "/board/tasks/b/", Reply::raw(500, "locked"));
        Shown shown(f);
        QVERIFY(QTest::qWaitFor([&] { return shown.view->rows()->rowCount() == 3; }, 5000));
        shown.view->table()->setCurrentIndex(shown.view->rows()->index(0, 0));
        QTest::keyClick(shown.view->table(), Qt::Key_Delete);
        global::ConfirmDialog *dialog = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] { return (dialog = testing::shownDialog<global::ConfirmDialog>()) != nullptr; },
            3000));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return shown.frame.currentMessage()
                       == QStringLiteral("Failed to delete task: locked");
            },
            3000));
        // The rows are counted after the message, when the failure has been handled: the task must
        // still be listed.
        QCOMPARE(shown.view->rows()->rowCount(), 3);
    }

    void oneFeedSubscriptionForTheBoardAtStart()
    {
        BoardViewsFixture f(threeTasks());
        Shown shown(f);
        // The subscription exists as soon as the view is shown, while the connection to the
        // backend comes later and is waited for.
        QVERIFY(shown.view->hasFeedSubscription());
        QVERIFY(QTest::qWaitFor([&] { return f.env.backend.connectedFeeds().size() == 1; }, 5000));
        f.env.container->notifier(board::selectedBoardIdProvider).setState(QStringLiteral("b2"));
        QVERIFY(f.settled());
        // Selecting "b2" must not open a second feed next to the first, so the count stays 1 after
        // things have settled.
        QCOMPARE(f.env.backend.connectedFeeds().size(), 1);
    }

    void noBoardNoSubscription()
    {
        BoardViewsFixture f;
        // The selection is cleared before the view is built, because the view decides on its
        // subscription at the start.
        f.env.container->notifier(board::selectedBoardIdProvider).setState(std::nullopt);
        Shown shown(f);
        QVERIFY(!shown.view->hasFeedSubscription());
    }
};

QTEST_MAIN(TableViewTest)
#include "table_view_test.moc"
