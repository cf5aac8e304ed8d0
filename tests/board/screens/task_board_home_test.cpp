#include "board/screens/task_board_home.h"

#include "board/screens/task_board_app.h"
#include "board/services/board_providers.h"
#include "board/widgets/board_dialog.h"
#include "board/widgets/board_dropdown.h"
#include "board/widgets/create_menu_bottom_sheet.h"
#include "global/services/settings_keys.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/shimmer_add_button.h"
#include "platform/boxes/box.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using board::TaskBoardHome;
using testing::Reply;
using testing::TestEnvironment;

namespace {

const QByteArray threeBoards = R"([{"id":7,"name":"Alpha"},{"id":"8"},{"id":"9","name":"Gamma"}])";

// An environment whose Corvale "c1" answers its board list with status and body.
void serveBoards(TestEnvironment &env, int status, const QByteArray &body)
{
    env.storeToken("tok");
    env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
    env.backend.on(
        "GET", "/board/boards/corvale/c1/", Reply::raw(status, body, "application/json"));
    env.backend.on("GET", "*", Reply::raw(200, "[]", "application/json"));
    env.backend.on("GET", "/board/*/", Reply::raw(200, "[]", "application/json"));
    env.backend.on("GET", "/board/boards/*/members/", Reply::raw(200, "[]", "application/json"));
}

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

    bool waitFor(TaskBoardHome::PageState state) const
    {
        return QTest::qWaitFor([&] { return home()->pageState() == state; }, 5000);
    }
};

std::optional<QString> selection(TestEnvironment &env)
{
    return env.container->read(board::selectedBoardIdProvider);
}

// The board dialog open over window, or null.
board::BoardDialog *openForm(QWidget *window)
{
    for (auto *dialog : window->findChildren<board::BoardDialog *>()) {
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
        QCOMPARE(screen.home()->pageState(), TaskBoardHome::PageState::Loading);
        QVERIFY(screen.waitFor(TaskBoardHome::PageState(state)));
        QCOMPARE(screen.home()->errorText(), error);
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
        QTest::newRow("emptyText") << true;
    }

    void firstBoardChosenWithoutStoring()
    {
        QFETCH(bool, emptyText);
        TestEnvironment env;
        serveBoards(env, 200, threeBoards);
        if (emptyText)
            env.container->notifier(board::selectedBoardIdProvider).setState(QString());
        Screen screen(env);
        QVERIFY(screen.waitFor(TaskBoardHome::PageState::Boards));
        QCOMPARE(selection(env), std::optional<QString>("7"));
        QTest::qWait(0);
        QVERIFY(!env.settings().contains(global::SettingsKeys::selectedBoardId));
        QCOMPARE(screen.home()->picker()->comboBox()->currentText(), QStringLiteral("Alpha"));
    }

    void staleStoredSelectionResetAfterTheFirstFrame()
    {
        TestEnvironment env;
        serveBoards(env, 200, threeBoards);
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
        combo->setCurrentIndex(2);
        emit combo->activated(2);
        QCOMPARE(selection(env), std::optional<QString>("9"));
        QCOMPARE(env.settings().value(global::SettingsKeys::selectedBoardId).toString(),
                 QStringLiteral("9"));
        QCOMPARE(screen.home()->currentViewWidget()->objectName(), QStringLiteral("TableView"));
    }

    void pickerStoresTheFirstBoardWithoutAnySelection()
    {
        TestEnvironment env;
        serveBoards(env, 200, threeBoards);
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
            Screen screen(env);
            QVERIFY(screen.waitFor(TaskBoardHome::PageState::Boards));
            QCOMPARE(screen.home()->currentViewWidget()->objectName(),
                     QStringLiteral("KanbanView"));
            QStringList labels;
            for (int i = 0; i < 7; ++i)
                labels.append(screen.home()->viewButton(i)->text());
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
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        } else {
            // An accessible "toggle" checks the button without a click.
            button->toggle();
        }
        QCOMPARE(env.container->read(board::appStateProvider), view);
        QCOMPARE(screen.home()->currentViewWidget()->objectName(), widget);
        QVERIFY(button->isChecked());
    }

    void layoutSwitchesAt600_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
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
        QVERIFY(QTest::qWaitForWindowExposed(screen.app.get()));
        QCOMPARE(screen.home()->header()->isWide(), wide);
        QCOMPARE(screen.home()->header()->filterButton()->isVisible(), !wide);
    }

    void createMenuClosesThenOpensTheForm_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("form");
        QTest::newRow("task") << "New Task"
                              << "TaskForm";
        QTest::newRow("project") << "New Project"
                                 << "ProjectForm";
        QTest::newRow("sprint") << "New Sprint"
                                << "SprintForm";
        QTest::newRow("board") << "New Board"
                               << "BoardForm";
    }

    void createMenuClosesThenOpensTheForm()
    {
        QFETCH(QString, row);
        QFETCH(QString, form);
        TestEnvironment env;
        serveBoards(env, 200, threeBoards);
        Screen screen(env);
        QVERIFY(screen.waitFor(TaskBoardHome::PageState::Boards));
        QVERIFY(screen.home()->addButton()->isShimmering());
        QTest::mouseClick(screen.home()->addButton(), Qt::LeftButton);
        auto *menu = screen.app->findChild<board::CreateMenuBottomSheet *>();
        QVERIFY(menu);
        QTest::mouseClick(menu->row(row), Qt::LeftButton);
        QVERIFY(global::BottomSheet::of(menu)->isClosing());
        auto *dialog = openForm(screen.app->window());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), form);
    }
};

QTEST_MAIN(TaskBoardHomeTest)
#include "task_board_home_test.moc"
