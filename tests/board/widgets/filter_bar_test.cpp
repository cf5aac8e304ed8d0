/*
 * Checks how board filters are chosen: in a wide window through the header's facet fields, in a
 * narrow one through a bottom sheet. What the tests share with the widgets is the set of providers
 * in the environment's container, which they write to set a filter and read to see what was
 * applied. serveBoard() has to run before a Screen is built, because the Screen constructor shows
 * the app and waits for its boards page. The due date tests mostly build a DueDateFilterDropdown
 * on its own, with no app and no scripted replies.
 */
#include "board/screens/task_board_app.h"
#include "board/screens/task_board_home.h"
#include "board/services/board_providers.h"
#include "board/services/task_filter_providers.h"
#include "board/widgets/board_filter_sheet.h"
#include "board/widgets/board_header.h"
#include "board/widgets/due_date_filter_dropdown.h"
#include "board/widgets/inline_multi_select.h"
#include "global/services/settings_keys.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/date_range_picker_dialog.h"
#include "global/widgets/focus_rules.h"
#include "platform/boxes/box.h"
#include "platform/date_format/fixed_clock.h"
#include "tests/support/test_environment.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace pelorin;
using board::BoardHeader;
using board::TaskBoardHome;
using testing::Reply;
using testing::TestEnvironment;
using Facet = BoardHeader::Facet;

namespace {

// The ids have to agree with each other: the stored workspace "c1" is part of the boards path, and
// the board "b1" served there is part of the members path.
void serveBoard(TestEnvironment &env)
{
    env.storeToken("tok");
    env.settings().put(global::SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
    env.backend.on("GET",
                   "/board/boards/corvale/c1/",
                   Reply::raw(200, R"([{"id":"b1","name":"One"}])", "application/json"));
    env.backend.on("GET",
                   "/board/projects/",
                   Reply::raw(200,
                              R"([{"id":"p1","name":"Apollo"},{"id":"p2","name":"Zephyr"}])",
                              "application/json"));
    // The two statuses differ in type, which lets facetOptions show that the Status field offers
    // both.
    env.backend.on("GET",
                   "/board/statuses/",
                   Reply::raw(200,
                              R"([{"id":"s1","name":"To Do","type":"task"},)"
                              R"({"id":"s2","name":"Active","type":"project"}])",
                              "application/json"));
    // One member has only an email and the other only a full name, so the Assignee field must fall
    // back to the email for the first. The ids are numbers here but are selected as text, "3" and
    // "4".
    env.backend.on("GET",
                   "/board/boards/b1/members/",
                   Reply::raw(200,
                              R"([{"id":3,"email":"kim@x.io"},{"id":4,"full_name":"Ann"}])",
                              "application/json"));
    // Gives an empty list to the board paths that have no reply of their own above.
    env.backend.on("GET", "/board/*/", Reply::raw(200, "[]", "application/json"));
}

// Shows the whole app at a given width, which decides how the filters are offered: the tests use
// 1200 for the row of fields and 500 for the filter button and its sheet.
struct Screen
{
    std::unique_ptr<board::TaskBoardApp> app;

    Screen(TestEnvironment &env, int width)
        : app(std::make_unique<board::TaskBoardApp>(*env.container))
    {
        app->resize(width, 700);
        app->show();
        // Waits up to five seconds for the boards page. A timeout does not stop the test here; it
        // shows in the checks the test makes afterwards.
        const bool loaded = QTest::qWaitFor(
            [&] { return home()->pageState() == TaskBoardHome::PageState::Boards; }, 5000);
        Q_UNUSED(loaded);
    }

    TaskBoardHome *home() const { return app->home(); }
};

// Splits the box text at the comma and space, so it suits only names without that pair. With
// nothing chosen, the result is one entry, the field's label.
QStringList namesOf(board::InlineMultiSelect *field)
{
    return field->boxText().split(QStringLiteral(", "));
}

} // namespace

class FilterBarTest : public QObject
{
    Q_OBJECT

private slots:
    void desktopRowAppliesAtOnce()
    {
        TestEnvironment env;
        serveBoard(env);
        Screen screen(env, 1200);
        board::InlineMultiSelect *projects = screen.home()->header()->field(Facet::Project);
        // With nothing chosen the box shows the facet's own label.
        QVERIFY(QTest::qWaitFor([&] { return projects->boxText() == "Project"; }, 5000));
        projects->togglePanel();
        auto *model = projects->optionList()->model();
        // The options come from the backend, so the rows must be there before they are ticked;
        // index() for a missing row would be invalid and the tick lost.
        QVERIFY(QTest::qWaitFor([&] { return model->rowCount() == 2; }, 5000));
        // Setting the check role does what ticking the row's box does. Each tick goes straight to
        // the provider, with no apply step as in the sheet.
        model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole);
        QCOMPARE(env.container->read(board::selectedProjectIdsProvider), (QStringList{"p1", "p2"}));
        QCOMPARE(projects->boxText(), QStringLiteral("Apollo, Zephyr"));
    }

    // Each facet field reads as a button, whose press opens and closes its options as a click
    // does; no stop of the filter bar reads as a bare filler.
    void facetFieldsReadAsButtons()
    {
        TestEnvironment env;
        serveBoard(env);
        Screen screen(env, 1200);
        BoardHeader *header = screen.home()->header();
        for (const Facet facet : {Facet::Project,
                                  Facet::Sprint,
                                  Facet::Label,
                                  Facet::Status,
                                  Facet::Priority,
                                  Facet::Assignee}) {
            board::InlineMultiSelect *field = header->field(facet);
            // Qt's accessibility cache owns the returned interface, so it is not deleted here.
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(field);
            QVERIFY(face);
            QCOMPARE(face->role(), QAccessible::Button);
            QVERIFY(!face->text(QAccessible::Name).isEmpty());
            QAccessibleActionInterface *actions = face->actionInterface();
            QVERIFY(actions);
            QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
            // The first press opens the panel and the second closes it, so no panel is left open
            // when the loop moves to the next field.
            actions->doAction(QAccessibleActionInterface::pressAction());
            QVERIFY(field->isPanelOpen());
            actions->doAction(QAccessibleActionInterface::pressAction());
            QVERIFY(!field->isPanelOpen());
        }
        for (QWidget *stop : global::FocusRules::tabStops(header)) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(stop);
            // Client is the role Qt gives a plain QWidget that declares nothing better, so a tab
            // stop with it tells a screen reader nothing useful. On failure the message gives the
            // widget's class and accessible name.
            QVERIFY2(face && face->role() != QAccessible::Client,
                     qPrintable(stop->metaObject()->className() + QStringLiteral(" ")
                                + stop->accessibleName()));
        }
    }

    void facetOptions()
    {
        TestEnvironment env;
        serveBoard(env);
        Screen screen(env, 1200);
        BoardHeader *header = screen.home()->header();
        env.container->set(board::selectedAssigneeIdsProvider, QStringList{"3", "4"});
        env.container->set(board::selectedStatusIdsProvider, QStringList{"s1", "s2"});
        env.container->set(board::selectedPriorityIdsProvider, QStringList{"Low", "Critical"});
        QVERIFY(QTest::qWaitFor(
            [&] { return header->field(Facet::Assignee)->boxText() == "kim@x.io, Ann"; }, 5000));
        // Every status of the board is an option, whatever its type.
        QVERIFY(QTest::qWaitFor(
            [&] { return header->field(Facet::Status)->boxText() == "To Do, Active"; }, 5000));
        // The choice was set as Low, Critical but reads Critical, Low: the box follows the order
        // of the options, not that of the selection.
        QCOMPARE(namesOf(header->field(Facet::Priority)), (QStringList{"Critical", "Low"}));
        // No sprint is chosen, so the box keeps its label.
        QCOMPARE(header->field(Facet::Sprint)->boxText(), QStringLiteral("Sprint"));
    }

    void sheetStagesUntilApply_data()
    {
        QTest::addColumn<bool>("apply");
        QTest::newRow("applied") << true;
        QTest::newRow("dismissed") << false;
    }

    void sheetStagesUntilApply()
    {
        QFETCH(bool, apply);
        TestEnvironment env;
        serveBoard(env);
        Screen screen(env, 500);
        QVERIFY(QTest::qWaitForWindowExposed(screen.app.get()));
        QTest::mouseClick(screen.home()->header()->filterButton(), Qt::LeftButton);
        board::BoardFilterSheet *sheet = screen.home()->filterSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->heightFraction(), 0.85);
        // Heights are fractions kept between 0.40 and 0.95: 0.99 is cut to 0.95 and 0.1 is raised
        // to 0.40.
        sheet->setHeightFraction(0.99);
        QCOMPARE(sheet->heightFraction(), 0.95);
        sheet->setHeightFraction(0.1);
        QCOMPARE(sheet->heightFraction(), 0.40);

        // The backend serves no labels, so there is no row "l1" to tick. The signals are emitted
        // in the fields' place, which tests the staging without the panels.
        emit sheet->field(Facet::Label)->selectionChanged({"l1"});
        emit sheet->field(Facet::Priority)->selectionChanged({"High"});
        QCOMPARE(sheet->staged(Facet::Label), QStringList{"l1"});
        // The staged label must not have reached the provider yet; only the apply button may write
        // it.
        QCOMPARE(env.container->read(board::selectedLabelIdsProvider), QStringList());
        // The due date is not staged.
        QCoro::waitFor(sheet->dueDateSelector()->choose("Today"));
        QCOMPARE(env.container->read(board::selectedDueDateFilterProvider),
                 std::optional<QString>("Today"));

        global::BottomSheet *holder = global::BottomSheet::of(sheet);
        if (apply)
            QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
        else
            holder->dismiss();
        QVERIFY(holder->isClosing());
        // Both ways close the sheet, but only applying writes the staged choices; dismissing
        // leaves the providers empty as they were.
        QCOMPARE(env.container->read(board::selectedLabelIdsProvider),
                 apply ? QStringList{"l1"} : QStringList());
        QCOMPARE(env.container->read(board::selectedPriorityIdsProvider),
                 apply ? QStringList{"High"} : QStringList());
    }

    void dueDateSelector_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<bool>("hasRange");
        QTest::addColumn<QString>("shown");
        // The empty preset means that the test leaves the provider unset.
        QTest::newRow("none") << "" << false << "Due Date";
        QTest::newRow("preset") << "This Week" << false << "This Week";
        // A custom range shows its dates when there are any, and its own name when the range is
        // missing.
        QTest::newRow("customRange") << "Custom Range" << true << "Mar 3 - Mar 9";
        QTest::newRow("customWithoutRange") << "Custom Range" << false << "Custom Range";
        // A stored text that is not among dueDateChoices is treated as no choice, so the label is
        // shown.
        QTest::newRow("notAChoice") << "Someday" << false << "Due Date";
    }

    void dueDateSelector()
    {
        QFETCH(QString, preset);
        QFETCH(bool, hasRange);
        QFETCH(QString, shown);
        TestEnvironment env;
        board::DueDateFilterDropdown selector(*env.container, TaskBoardHome::dueDateChoices);
        if (!preset.isEmpty())
            env.container->set(board::selectedDueDateFilterProvider,
                               std::optional<QString>(preset));
        // QDateTime takes a valid date with a null QTime as midnight, so the range runs from the
        // start of March 3 to the start of March 9.
        if (hasRange) {
            env.container->set(
                board::selectedDueRangeProvider,
                std::optional<board::DueDateRange>(board::DueDateRange{
                    QDateTime(QDate(2025, 3, 3), QTime()), QDateTime(QDate(2025, 3, 9), QTime())}));
        }
        QCOMPARE(selector.shownText(), shown);
        // Clearing has to work from each data row's state, including those with nothing set, and
        // must drop the range along with the preset.
        QCoro::waitFor(selector.choose("Clear"));
        QCOMPARE(selector.shownText(), QStringLiteral("Due Date"));
        QCOMPARE(env.container->read(board::selectedDueRangeProvider), std::nullopt);
    }

    void customRangePicker_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }

    void customRangePicker()
    {
        QFETCH(bool, confirm);
        TestEnvironment env;
        // A fixed today makes the picker's starting range predictable: March 3 plus seven days
        // gives March 10.
        platform::FixedClock clock(QDateTime(QDate(2025, 3, 3), QTime(9, 0)));
        platform::Clock::setCurrent(&clock);
        QWidget window;
        // The window owns the selector. It is declared after env, so both are destroyed before the
        // container.
        auto *selector = new board::DueDateFilterDropdown(
            *env.container, TaskBoardHome::dueDateChoices, &window);
        // The picker is drawn inside the window: the window has room for it.
        window.resize(800, 600);
        window.show();
        env.container->set(board::selectedDueDateFilterProvider, std::optional<QString>("Today"));
        // The task is kept, not waited for: choose() cannot finish until the picker is answered,
        // and the test has to answer it first.
        QCoro::Task<> choice = selector->choose("Custom Range");
        global::DateRangePickerDialog *picker = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] { return (picker = window.findChild<global::DateRangePickerDialog *>()); }, 5000));
        // It starts on now and seven days later, between 2000 and 2100.
        QCOMPARE(picker->selectedRange(),
                 global::DateRangePickerDialog::Range(QDate(2025, 3, 3), QDate(2025, 3, 10)));
        QCOMPARE(picker->startCalendar()->minimumDate(), QDate(2000, 1, 1));
        QCOMPARE(picker->endCalendar()->maximumDate(), QDate(2100, 1, 1));
        // Moves the end from the default March 10 to March 9, so the text checked at the end
        // proves that the picked date was used.
        picker->endCalendar()->setSelectedDate(QDate(2025, 3, 9));
        QTest::mouseClick(confirm ? picker->saveButton() : picker->cancelButton(), Qt::LeftButton);
        // Only once the coroutine has ended are the providers sure to hold the outcome of the
        // picker.
        QCoro::waitFor(std::move(choice));
        // The current clock is process-wide and points to a local object here, so it is reset
        // before the checks below can return from the test.
        platform::Clock::setCurrent(nullptr);
        if (!confirm) {
            // Cancelling must keep the earlier preset: "Custom Range" may be stored only after a
            // range is confirmed.
            QCOMPARE(env.container->read(board::selectedDueDateFilterProvider),
                     std::optional<QString>("Today"));
            QCOMPARE(selector->shownText(), QStringLiteral("Today"));
            return;
        }
        QCOMPARE(env.container->read(board::selectedDueDateFilterProvider),
                 std::optional<QString>("Custom Range"));
        QCOMPARE(selector->shownText(), QStringLiteral("Mar 3 - Mar 9"));
    }

    void choosingAPresetDropsTheRange()
    {
        TestEnvironment env;
        board::DueDateFilterDropdown selector(*env.container, TaskBoardHome::dueDateChoices);
        // An empty range is enough, since only its presence matters: a leftover range must not
        // outlive the choice of a preset.
        env.container->set(board::selectedDueRangeProvider,
                           std::optional<board::DueDateRange>(board::DueDateRange{}));
        QCoro::waitFor(selector.choose("Tomorrow"));
        QCOMPARE(env.container->read(board::selectedDueDateFilterProvider),
                 std::optional<QString>("Tomorrow"));
        QCOMPARE(env.container->read(board::selectedDueRangeProvider), std::nullopt);
        // The date text has no year and no leading zero in the day.
        QCOMPARE(board::DueDateFilterDropdown::formatDate(QDate(2025, 3, 3)),
                 QStringLiteral("Mar 3"));
    }
};

QTEST_MAIN(FilterBarTest)
#include "filter_bar_test.moc"
