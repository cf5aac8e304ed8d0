/*
 * Runs the whole board application over a fake backend and checks its home page: loading, empty
 * and error states, which board is selected and stored, the view bar, the layout width and the
 * create menu. serveBoards prepares the replies, Screen then builds and shows the application, and
 * waitFor holds the test until the page has reached a state. Widgets and tests share the
 * environment's container and settings, so a test can set a selection beforehand and read the
 * outcome directly. The last test works at window level, with wheel events and real positions.
 */
#include "board/screens/task_board_home.h"

#include "board/screens/kanban_view.h"
#include "board/screens/task_board_app.h"
#include "board/services/board_providers.h"
#include "board/widgets/board_dialog.h"
#include "board/widgets/board_dropdown.h"
#include "board/widgets/create_menu_bottom_sheet.h"
#include "board/widgets/kanban_column.h"
#include "board/widgets/kanban_task_list.h"
#include "board/widgets/task_card_delegate.h"
#include "global/services/settings_keys.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/sheet_option_button.h"
#include "global/widgets/shimmer_add_button.h"
#include "global/widgets/theme.h"
#include "platform/boxes/box.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/support/shown_dialog.h"
#include "tests/support/test_environment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace pelorin;
using board::TaskBoardHome;
using testing::Reply;
using testing::TestEnvironment;

namespace {

// The ids are mixed on purpose: the number 7 must be read as the text "7". Board "8" has no name
// and is listed as "Unnamed Board".
const QByteArray threeBoards = R"([{"id":7,"name":"Alpha"},{"id":"8"},{"id":"9","name":"Gamma"}])";

// An environment whose Corvale "c1" answers its board list with status and body.
void serveBoards(TestEnvironment &env, int status, const QByteArray &body)
{
    // Token and workspace are set before a Screen is built. Without the workspace the page goes to
    // its empty state and asks the backend for nothing.
    env.storeToken("tok");
    env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
    env.backend.on(
        "GET", "/board/boards/corvale/c1/", Reply::raw(status, body, "application/json"));
    // Other GETs answer with an empty list even when the board list fails. The tests rely on the
    // exact board path above taking precedence over these patterns.
    env.backend.on("GET", "*", Reply::raw(200, "[]", "application/json"));
    env.backend.on("GET", "/board/*/", Reply::raw(200, "[]", "application/json"));
    env.backend.on("GET", "/board/boards/*/members/", Reply::raw(200, "[]", "application/json"));
}

// Uses the environment's container, so the environment has to be declared before it and outlive
// it. Several screens can be built one after another on the same environment.
struct Screen
{
    std::unique_ptr<board::TaskBoardApp> app;

    Screen(TestEnvironment &env, int width = 1000)
        : app(std::make_unique<board::TaskBoardApp>(*env.container))
    {
        app->resize(width, 700);
        app->show();
    }

    TaskBoardHome *home() const { return app->home(); }

    // Gives up after five seconds and returns false, so callers wrap it in QVERIFY to stop there
    // and not go on with a half-loaded page.
    bool waitFor(TaskBoardHome::PageState state) const
    {
        return QTest::qWaitFor([&] { return home()->pageState() == state; }, 5000);
    }
};

// An empty optional means that no board is selected, which differs from a selection holding an
// empty text.
std::optional<QString> selection(TestEnvironment &env)
{
    return env.container->read(board::selectedBoardIdProvider);
}

// The board dialog open over window, or null.
board::BoardDialog *openForm(QWidget *window)
{
    for (auto *dialog : window->findChildren<board::BoardDialog *>()) {
        // A closing dialog can still be visible for a while, so it is passed over; otherwise a
        // form on its way out could be taken for the open one.
        if (dialog->isVisible() && !dialog->isClosing())
            return dialog;
    }
    return nullptr;
}

} // namespace

class TaskBoardHomeTest : public QObject
{
    Q_OBJECT

private slots:
    // Keys reach the controls as in the program, whose theme makes Enter press a focused button.
    void initTestCase()
    {
        // Applied once, before the first test. The keyboard rows of the create menu test press
        // Return on a focused row and depend on it.
        pelorin::global::Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    void frameIsTitledTaskBoard()
    {
        TestEnvironment env;
        serveBoards(env, 200, threeBoards);
        Screen screen(env);
        QCOMPARE(screen.app->title(), QStringLiteral("Task Board"));
        QCOMPARE(screen.app->content(), screen.home());
    }

    void states_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("error");
        QTest::newRow("boards") << 200 << threeBoards << int(TaskBoardHome::PageState::Boards)
                                << "";
        QTest::newRow("empty") << 200 << QByteArray("[]") << int(TaskBoardHome::PageState::Empty)
                               << "";
        // The error is built up in layers: the page's prefix, then the service's prefix, then the
        // reply's body "broken".
        QTest::newRow("error") << 500 << QByteArray("broken")
                               << int(TaskBoardHome::PageState::Error)
                               << "Error loading boards: Failed to fetch boards: broken";
    }

    void states()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, state);
        QFETCH(QString, error);
        TestEnvironment env;
        serveBoards(env, status, body);
        Screen screen(env);
        // Checked before the event loop has run, so no reply can have arrived and the page must
        // still be loading.
        QCOMPARE(screen.home()->pageState(), TaskBoardHome::PageState::Loading);
        // The state travels as an int through the data table and is turned back into the enum
        // here.
        QVERIFY(screen.waitFor(TaskBoardHome::PageState(state)));
        QCOMPARE(screen.home()->errorText(), error);
        // The add button and the picker make sense only with boards to act on, so they stay hidden
        // in both the empty and the error state.
        const bool boards = state == int(TaskBoardHome::PageState::Boards);
        QCOMPARE(screen.home()->addButton()->isVisible(), boards);
        QCOMPARE(screen.home()->picker()->isVisible(), boards);
    }

    void noCorvaleShowsTheEmptyState()
    {
        TestEnvironment env;
        env.storeToken("tok");
        Screen screen(env);
        QVERIFY(screen.waitFor(TaskBoardHome::PageState::Empty));
        // Shows that the empty state comes from the missing workspace and not from an empty reply:
        // no request was sent.
        QVERIFY(env.backend.requests().isEmpty());
        QTest::mouseClick(screen.home()->createFirstBoardButton(), Qt::LeftButton);
        auto *form = openForm(screen.app->window());
        QVERIFY(form);
        QCOMPARE(form->objectName(), QStringLiteral("BoardForm"));
    }

    void firstBoardChosenWithoutStoring_data()
    {
        QTest::addColumn<bool>("emptyText");
        QTest::newRow("none") << false;
        // An empty text in the selection must count as no selection, so both rows expect the first
        // board.
        QTest::newRow("emptyText") << true;
    }

    void firstBoardChosenWithoutStoring()
    {
        QFETCH(bool, emptyText);
        TestEnvironment env;
        serveBoards(env, 200, threeBoards);
        // Set before the screen is built, so the page finds the empty text when its boards arrive.
        if (emptyText)
            env.container->notifier(board::selectedBoardIdProvider).setState(QString());
        Screen screen(env);
        QVERIFY(screen.waitFor(TaskBoardHome::PageState::Boards));
        QCOMPARE(selection(env), std::optional<QString>("7"));
        // Runs the events already queued, so that a store put off to the next turn of the loop
        // would show up in the check below.
        QTest::qWait(0);
        // The page's own pick stays in memory; the settings are left for a choice the user makes.
        QVERIFY(!env.settings().contains(global::SettingsKeys::selectedBoardId));
        QCOMPARE(screen.home()->picker()->comboBox()->currentText(), QStringLiteral("Alpha"));
    }

    void staleStoredSelectionResetAfterTheFirstFrame()
    {
        TestEnvironment env;
        serveBoards(env, 200, threeBoards);
        // "gone" is in none of the served boards. The selection must move to the first one, "7",
        // while the stored text stays as it was.
        env.settings().put(global::SettingsKeys::selectedBoardId, QStringLiteral("gone"));
        Screen screen(env);
        QVERIFY(
            QTest::qWaitFor([&] { return selection(env) == std::optional<QString>("7"); }, 5000));
        QCOMPARE(env.settings().value(global::SettingsKeys::selectedBoardId).toString(),
                 QStringLiteral("gone"));
    }

    void pickerListsAndStoresTheChoice()
    {
        TestEnvironment env;
        serveBoards(env, 200, threeBoards);
        Screen screen(env);
        QVERIFY(screen.waitFor(TaskBoardHome::PageState::Boards));
        QComboBox *combo = screen.home()->picker()->comboBox();
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(1), QStringLiteral("Unnamed Board"));
        env.container->notifier(board::appStateProvider).setCurrentView("table");
        // Changing the index from code does not emit activated, which Qt keeps for the user's
        // choice. The test therefore emits it, as the storing hangs on that signal.
        combo->setCurrentIndex(2);
        emit combo->activated(2);
        QCOMPARE(selection(env), std::optional<QString>("9"));
        QCOMPARE(env.settings().value(global::SettingsKeys::selectedBoardId).toString(),
                 QStringLiteral("9"));
        // Choosing another board must keep the current view, which was switched to the table
        // before the choice.
        QCOMPARE(screen.home()->currentViewWidget()->objectName(), QStringLiteral("TableView"));
    }

    void pickerStoresTheFirstBoardWithoutAnySelection()
    {
        TestEnvironment env;
        serveBoards(env, 200, threeBoards);
        // The picker stands alone here, with no home page to select a board first. In that case it
        // picks the first one itself and, unlike the page, stores it.
        board::BoardDropdown picker(*env.container);
        picker.show();
        QVERIFY(QTest::qWaitFor([&] { return picker.comboBox()->count() == 3; }, 5000));
        QVERIFY(QTest::qWaitFor(
            [&] { return env.settings().contains(global::SettingsKeys::selectedBoardId); }, 5000));
        QCOMPARE(env.settings().value(global::SettingsKeys::selectedBoardId).toString(),
                 QStringLiteral("7"));
    }

    void pickerMessages_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << 200 << QByteArray("[]") << "No boards available for this corvale";
        // The picker shows the same error text as the page does, with the reply's body "x" at its
        // end.
        QTest::newRow("error") << 500 << QByteArray("x")
                               << "Error loading boards: Failed to fetch boards: x";
    }

    void pickerMessages()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        TestEnvironment env;
        serveBoards(env, status, body);
        board::BoardDropdown picker(*env.container);
        picker.show();
        QVERIFY(QTest::qWaitFor([&] { return picker.messageText() == message; }, 5000));
    }

    void viewBarChoosesTheViewAndItSurvives()
    {
        TestEnvironment env;
        serveBoards(env, 200, threeBoards);
        {
            // This screen lives in an inner block, so it is destroyed before the next one is
            // built. What survives must therefore be held outside the widgets.
            Screen screen(env);
            QVERIFY(screen.waitFor(TaskBoardHome::PageState::Boards));
            QCOMPARE(screen.home()->currentViewWidget()->objectName(),
                     QStringLiteral("KanbanView"));
            QStringList labels;
            for (int i = 0; i < 7; ++i)
                labels.append(screen.home()->viewButton(i)->text());
            // The order counts: other tests reach a view by its index, with Table at 1 and
            // Projects, Sprints and Config at 4 to 6.
            QCOMPARE(
                labels,
                (QStringList{
                    "Kanban", "Table", "Timeline", "Calendar", "Projects", "Sprints", "Config"}));
            QTest::mouseClick(screen.home()->viewButton(1), Qt::LeftButton);
            QCOMPARE(env.container->read(board::appStateProvider), QStringLiteral("table"));
            QCOMPARE(screen.home()->currentViewWidget()->objectName(), QStringLiteral("TableView"));
        }
        Screen again(env);
        QVERIFY(again.waitFor(TaskBoardHome::PageState::Boards));
        QCOMPARE(again.home()->currentViewWidget()->objectName(), QStringLiteral("TableView"));
        QVERIFY(again.home()->viewButton(1)->isChecked());
        // A view name that is not known falls back to the Kanban view and must not leave the page
        // without a view.
        env.container->notifier(board::appStateProvider).setCurrentView("unknown");
        QCOMPARE(again.home()->currentViewWidget()->objectName(), QStringLiteral("KanbanView"));
    }

    void everyViewIsReachedByClickKeyAndToggle_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("widget");
        const QList<std::pair<QString, QString>> views{
            {"projects", "ProjectView"}, {"sprints", "SprintView"}, {"config", "BoardConfigView"}};
        // Three views times three ways give nine rows, named like "projects-click". The button
        // index is 4 + i, so Config, at i = 2, is button 6.
        for (int i = 0; i < views.size(); ++i) {
            for (const char *how : {"click", "key", "toggle"})
                QTest::addRow("%s-%s", qPrintable(views.at(i).first), how)
                    << 4 + i << QString::fromLatin1(how) << views.at(i).first << views.at(i).second;
        }
    }

    void everyViewIsReachedByClickKeyAndToggle()
    {
        QFETCH(int, index);
        QFETCH(QString, how);
        QFETCH(QString, view);
        QFETCH(QString, widget);
        TestEnvironment env;
        serveBoards(env, 200, threeBoards);
        Screen screen(env);
        QVERIFY(screen.waitFor(TaskBoardHome::PageState::Boards));
        QToolButton *button = screen.home()->viewButton(index);
        if (how == u"click") {
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (how == u"key") {
            // Space presses the focused button, so the focus is set before the key is sent.
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        } else {
            // An accessible "toggle" checks the button without a click.
            button->toggle();
        }
        // The stored view name, the widget shown and the checked button are compared together, so
        // a way that updates only some of them fails.
        QCOMPARE(env.container->read(board::appStateProvider), view);
        QCOMPARE(screen.home()->currentViewWidget()->objectName(), widget);
        QVERIFY(button->isChecked());
    }

    void layoutSwitchesAt600_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The limit belongs to the wide side: 600 is wide and 599 is not.
        QTest::newRow("600") << 600 << true;
        QTest::newRow("599") << 599 << false;
    }

    void layoutSwitchesAt600()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        TestEnvironment env;
        serveBoards(env, 200, threeBoards);
        Screen screen(env, width);
        QVERIFY(screen.waitFor(TaskBoardHome::PageState::Boards));
        // The width is final only once the window is on screen, so the layout is read after that.
        QVERIFY(QTest::qWaitForWindowExposed(screen.app.get()));
        QCOMPARE(screen.home()->header()->isWide(), wide);
        // The filter button is shown only in the narrow header.
        QCOMPARE(screen.home()->header()->filterButton()->isVisible(), !wide);
    }

    void createMenuClosesThenOpensTheForm_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("task") << "New Task"
                              << "TaskForm" << false;
        QTest::newRow("project") << "New Project"
                                 << "ProjectForm" << false;
        QTest::newRow("sprint") << "New Sprint"
                                << "SprintForm" << false;
        QTest::newRow("board") << "New Board"
                               << "BoardForm" << false;
        // Tab to the row, then Enter, as in any menu.
        QTest::newRow("task by keyboard") << "New Task"
                                          << "TaskForm" << true;
        QTest::newRow("board by keyboard") << "New Board"
                                           << "BoardForm" << true;
    }

    void createMenuClosesThenOpensTheForm()
    {
        QFETCH(QString, row);
        QFETCH(QString, form);
        QFETCH(bool, byKeyboard);
        TestEnvironment env;
        serveBoards(env, 200, threeBoards);
        Screen screen(env);
        QVERIFY(screen.waitFor(TaskBoardHome::PageState::Boards));
        QVERIFY(screen.home()->addButton()->isShimmering());
        QTest::mouseClick(screen.home()->addButton(), Qt::LeftButton);
        auto *menu = screen.app->findChild<board::CreateMenuBottomSheet *>();
        QVERIFY(menu);
        if (byKeyboard) {
            QAbstractButton *target = menu->row(row);
            // A widget that is not visible cannot take the focus, so the row has to show before
            // Tab is pressed.
            QVERIFY(QTest::qWaitFor([&] { return target->isVisible(); }, 5000));
            // Each Tab goes to the widget that has the focus at that moment, as from a real
            // keyboard. Ten presses are the limit, so a row that cannot be reached fails the
            // comparison below and does not loop for ever.
            for (int presses = 0; presses < 10 && QApplication::focusWidget() != target;
                 ++presses) {
                QWidget *focused = QApplication::focusWidget();
                QVERIFY(focused);
                QTest::keyClick(focused, Qt::Key_Tab);
            }
            QCOMPARE(QApplication::focusWidget(), target);
            QTest::keyClick(target, Qt::Key_Return);
        } else {
            QTest::mouseClick(menu->row(row), Qt::LeftButton);
        }
        // Neither the closing sheet nor the form is waited for: both must follow from the press
        // itself.
        QVERIFY(global::BottomSheet::of(menu)->isClosing());
        auto *dialog = openForm(screen.app->window());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), form);
    }

    // The create menu's rows are the rows of the documents' new-item sheet: the kit's sheet
    // option, its title over its subtitle, as tall as the documents' rows.
    void createMenuRowsAreTheKitSheetRows()
    {
        TestEnvironment env;
        serveBoards(env, 200, threeBoards);
        Screen screen(env);
        QVERIFY(screen.waitFor(TaskBoardHome::PageState::Boards));
        QTest::mouseClick(screen.home()->addButton(), Qt::LeftButton);
        auto *menu = screen.app->findChild<board::CreateMenuBottomSheet *>();
        QVERIFY(menu);
        // Never shown; it only provides the height that such a row asks for, so the test needs no
        // fixed number of pixels.
        const global::SheetOptionButton documentRow(
            QStringLiteral("note"), QStringLiteral("Document"), QStringLiteral("Rich text"));
        const QList<std::pair<QString, QString>> rows{{"New Task", "Create new task"},
                                                      {"New Project", "Create new project"},
                                                      {"New Sprint", "Create new sprint"},
                                                      {"New Board", "Create new board"}};
        int bottom = -1;
        for (const auto &[title, subtitle] : rows) {
            // The cast gives null for a row of another class, and the check that follows then
            // names the title.
            auto *row = qobject_cast<global::SheetOptionButton *>(menu->row(title));
            QVERIFY2(row, qPrintable(title));
            QCOMPARE(row->title(), title);
            QCOMPARE(row->subtitle(), subtitle);
            QVERIFY(QTest::qWaitFor([&] { return row->isVisible(); }, 5000));
            QCOMPARE(row->height(), documentRow.sizeHint().height());
            // One under the other, in the table's order.
            QVERIFY(row->y() > bottom);
            bottom = row->geometry().bottom();
        }
    }

    // At 800x600 the add button floats over the lower end of a column: scrolled to its end, the
    // column's last card stands clear of the button, and a click on its delete mark asks to
    // delete the task.
    void lastCardIsClearOfTheAddButton()
    {
        QJsonArray tasks;
        // Twelve cards are meant to overflow the column at this window height; without a scroll
        // range there would be no lower end to test.
        for (int i = 0; i < 12; ++i) {
            tasks.append(testing::BoardViewsFixture::task(
                QStringLiteral("t%1").arg(i), QStringLiteral("Task %1").arg(i), "s4", i));
        }
        testing::BoardViewsFixture f(tasks);
        f.env.backend.on("GET",
                         "/board/boards/corvale/c1/",
                         Reply::raw(200, R"([{"id":"b1","name":"Main"}])", "application/json"));
        // A third column, the one the row turns to.
        f.env.backend.on(
            "GET",
            "/board/statuses/",
            Reply::raw(
                200,
                R"([{"id":"s1","name":"To Do","type":"task","color":"#2196f3","position":1},)"
                R"({"id":"s2","name":"Done","type":"task","color":"#4caf50","position":0},)"
                R"({"id":"s4","name":"Review","type":"task","color":"#ff9800","position":2}])",
                "application/json"));
        board::TaskBoardApp app(*f.env.container);
        app.resize(800, 600);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        QVERIFY(QTest::qWaitFor(
            [&] { return app.home()->pageState() == TaskBoardHome::PageState::Boards; }, 5000));
        auto *kanban = qobject_cast<board::KanbanView *>(app.home()->currentViewWidget());
        QVERIFY(kanban);
        board::KanbanColumn *column = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Both conditions are needed: the column can exist before its tasks have arrived,
                // and the last card is later taken as row 11.
                for (board::KanbanColumn *each : kanban->columns()) {
                    if (each->statusId() == u"s4" && each->taskIds().size() == 12)
                        column = each;
                }
                return column != nullptr;
            },
            5000));
        board::KanbanTaskList *list = column->list();
        QWidget *button = app.home()->addButton();
        // The list, the row and the button each have their own coordinates, so points are brought
        // into the window's before they are compared.
        const auto inWindow = [&](QWidget *widget, QPoint point) {
            return widget->mapTo(&app, point);
        };
        // The row turned sideways until the column's delete marks line up with the button.
        const QRect firstCard = list->visualRect(list->model()->index(0, 0));
        // The distance from the button's centre to the delete mark's centre: a mark at x 900 and a
        // button at 740 give 160, and the row has to move left by that much.
        const int shift =
            inWindow(list->viewport(), board::TaskCardDelegate::deleteRect(firstCard).center()).x()
            - inWindow(button, button->rect().center()).x();
        // A positive distance means that the column lies to the right of the button, so that
        // turning the row can bring it underneath.
        QVERIFY(shift > 0);
        QWidget *rowViewport = kanban->row()->viewport();
        // The distance is given as the pixel delta as well as the angle delta, negative to move
        // the content left.
        QWheelEvent sideways(QPointF(10, 10),
                             rowViewport->mapToGlobal(QPointF(10, 10)),
                             QPoint(-shift, 0),
                             QPoint(-shift, 0),
                             Qt::NoButton,
                             Qt::NoModifier,
                             Qt::NoScrollPhase,
                             false);
        // sendEvent delivers at once, so the row has handled the wheel before the next positions
        // are read.
        QApplication::sendEvent(rowViewport, &sideways);
        // The column scrolled to its end with the wheel.
        QScrollBar *bar = list->verticalScrollBar();
        // The range is 0 until the list has been laid out; without this wait the loop below would
        // end at once and the test would look at an unscrolled list.
        QVERIFY(QTest::qWaitFor([&] { return bar->maximum() > 0; }, 5000));
        // Each turn is one wheel notch, 120 units. The limit of 100 ends the loop if the list does
        // not move, and the comparison after it then fails.
        for (int turn = 0; turn < 100 && bar->value() < bar->maximum(); ++turn) {
            QWheelEvent down(QPointF(20, 20),
                             list->viewport()->mapToGlobal(QPointF(20, 20)),
                             QPoint(0, -120),
                             QPoint(0, -120),
                             Qt::NoButton,
                             Qt::NoModifier,
                             Qt::NoScrollPhase,
                             false);
            QApplication::sendEvent(list->viewport(), &down);
        }
        QCOMPARE(bar->value(), bar->maximum());
        // visualRect depends on the scroll position, so the last card is measured only now.
        const QRect lastCard = list->visualRect(list->model()->index(11, 0));
        const QPoint mark =
            inWindow(list->viewport(), board::TaskCardDelegate::deleteRect(lastCard).center());
        // The mark must lie in the visible part of the row; otherwise it would be clear of the
        // button merely by being out of view.
        QVERIFY(rowViewport->rect().contains(rowViewport->mapFrom(&app, mark)));
        QVERIFY(!QRect(inWindow(button, QPoint(0, 0)), button->size()).contains(mark));
        // Asks which widget is really on top at that point. Anything laid over the list, not just
        // the button's own rectangle, would be found here.
        QWidget *target = app.childAt(mark);
        QVERIFY(target);
        QCOMPARE(target, list->viewport());
        // The click goes to the widget found at that point, in its own coordinates, as the window
        // system would deliver it.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&app, mark));
        // The dialog is proof that the click met the delete mark and not the card around it or the
        // button.
        QTRY_VERIFY_WITH_TIMEOUT(testing::shownDialog<global::ConfirmDialog>(), 3000);
    }
};

QTEST_MAIN(TaskBoardHomeTest)
#include "task_board_home_test.moc"
