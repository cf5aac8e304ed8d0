/*
 * Builds the test program's table of screens and the helpers that bring each one up. A row pairs a
 * name and a route with an opener, a function that takes the running program, opens a dialog or
 * switches a view and returns false when it can't; a row with {} has no opener, as the page at its
 * route is the screen. The caller goes to the route first, lets the page settle and then runs the
 * opener, because openers read the current page and its data at that moment. Rows share one
 * window, so an editor, folder, section or view mode left by one row is still there for a later
 * one. That is why several helpers first put their page back into a known state, and why
 * closeDialogs clears the window between rows.
 */
#include "screen_table.h"

#include "app_router/app_router.h"
#include "board/screens/board_form.h"
#include "board/screens/board_item_manager.h"
#include "board/screens/label_form.h"
#include "board/screens/project_form.h"
#include "board/screens/sprint_form.h"
#include "board/screens/status_form.h"
#include "board/screens/task_form.h"
#include "board/widgets/board_item_list_model.h"
#include "calendar/screens/best_availability_dialog.h"
#include "calendar/screens/unified_calendar_screen.h"
#include "convo/screens/chats_home.h"
#include "convo/screens/huddle_history_modal.h"
#include "convo/screens/image_preview_dialog.h"
#include "convo/screens/manage_team_members_dialog.h"
#include "convo/screens/message_text_dialog.h"
#include "convo/screens/new_chat_page.h"
#include "convo/screens/profile_modal_enhanced.h"
#include "convo/screens/team_form.h"
#include "convo/services/chat_providers.h"
#include "core/screens/manage_corvale_screen.h"
#include "doc/screens/doc_entry_page.h"
#include "doc/screens/spreadsheet_editor_screen.h"
#include "doc/widgets/document_list_model.h"
#include "drive/screens/drive_module.h"
#include "drive/widgets/drive_item_list_model.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/date_picker_dialog.h"
#include "global/widgets/date_range_picker_dialog.h"
#include "global/widgets/dialog_backdrop.h"
#include "global/widgets/long_text_dialog.h"
#include "global/widgets/overlay_frame.h"
#include "global/widgets/theme.h"
#include "mail/screens/unified_mail_screen.h"
#include "meetings/screens/edit_room_settings_form.h"
#include "meetings/screens/meeting_insights_page.h"
#include "meetings/screens/participant_list.h"
#include "meetings/screens/recording_list.h"
#include "meetings/screens/recording_player_screen.h"
#include "meetings/screens/room_access_dialog.h"
#include "meetings/screens/schedule_meeting_form.h"
#include "meetings/widgets/meeting_page_loader.h"
#include "meetings/widgets/meeting_sheets.h"
#include "meetings/widgets/recording_player_loader.h"
#include "meetings/widgets/time_picker_dialog.h"
#include "platform/boxes/box.h"
#include "platform/router/router.h"
#include "platform/state/provider_container.h"
#include "shell/side_nav/workspace_sidebar.h"
#include "slot/screens/event_type_screen.h"
#include "tests/backend/demo_data.h"
#include "tests/core/screens/screen_harness.h"
#include "tests/core/screens/sign_in_steps.h"
#include "tests/meetings/widgets/fake_meeting_page_plugin.h"
#include "tests/meetings/widgets/fake_recording_player_plugin.h"
#include "tests/support/settle.h"
#include "tests/support/shown_dialog.h"
#include "workflow/screens/workflow_builder_screen.h"
#include "workflow/screens/workflow_dashboard.h"
#include "workflow/screens/workflow_editor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace pelorin::testing {

// Returns the first match in the order of the window's child tree, or null when there is none. The
// comparison is exact, case included, and a button's text still holds any "&" of its mnemonic.
// Callers that expect a control to come later poll this, as clickNamed does.
QWidget *findNamed(QWidget *window, const QString &name)
{
    // A plain QWidget search, since the accessible name can sit on any kind of control. The window
    // itself isn't among its own children, so its name never matches.
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // Skips controls on pages that are built but not shown, which may carry the same name as
        // the one wanted. Qt counts a widget covered by another as visible, so a control beneath a
        // dialog can still be found.
        if (!widget->isVisible())
            continue;
        const auto *button = qobject_cast<QAbstractButton *>(widget);
        if (widget->accessibleName() == name || (button && button->text() == name))
            return widget;
    }
    return nullptr;
}

// Nothing is searched for when the row is built: the name is captured by value and looked up when
// the opener runs, by which time the page has its controls. True means that the control was found
// and activated, not that a dialog has opened, so the caller still has to wait for the result.
Opener clickNamed(const QString &name)
{
    return [name](Program &program) {
        // A control can show a little after the page settles (a list decoded on a worker).
        QWidget *widget = nullptr;
        // The assignment inside the predicate is intended: each poll stores what it found, and a
        // null pointer counts as "not yet". After a successful wait widget is therefore set. The
        // wait runs the event loop, which lets a late list arrive, and gives up after 5 seconds.
        if (!QTest::qWaitFor([&] { return (widget = findNamed(program.window(), name)); }, 5000))
            return false;
        // click() needs no mouse position, so it also works on a button that is scrolled out of
        // view or covered. It does nothing on a disabled button.
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            button->click();
        } else {
            // A control that isn't a button has no click() to call, so it gets the focus and then
            // Enter, as from the keyboard.
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Return);
        }
        return true;
    };
}

// Closes whatever dialog, sheet or overlay is open, so the next row starts on its page alone.
void closeDialogs(QWidget *window)
{
    // Dialogs are rejected rather than accepted, so nothing filled in by the row is confirmed.
    // Hidden ones are passed over: they are not in the way of the next row, and rejecting them
    // would send their signals again.
    for (QDialog *dialog : window->findChildren<QDialog *>()) {
        if (dialog->isVisible())
            dialog->reject();
    }
    // Sheets and overlays are deleted at once instead of being asked to close. None is then left
    // in its closing state over the page of the next row.
    for (global::BottomSheet *sheet : window->findChildren<global::BottomSheet *>())
        delete sheet;
    for (global::OverlayFrame *overlay : window->findChildren<global::OverlayFrame *>())
        delete overlay;
    // Objects released with deleteLater would otherwise live on until control is back in the event
    // loop, and a search of the window's children would still find them. This carries out the
    // pending deletions before the function returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Looks at bottom sheets and overlay frames. A QDialog that is neither of them, nor shown in one,
// doesn't count here, although closeDialogs would reject it.
bool dialogShows(QWidget *window)
{
    for (auto *sheet : window->findChildren<global::BottomSheet *>()) {
        // A sheet that has begun to close counts as gone even while it is still visible. A wait
        // for this function to turn false can therefore end before the widget has disappeared, so
        // a test that needs the page at rest has to let the window settle afterwards.
        if (sheet->isVisible() && !sheet->isClosing())
            return true;
    }
    for (auto *overlay : window->findChildren<global::OverlayFrame *>()) {
        if (overlay->isVisible() && !overlay->isClosing())
            return true;
    }
    return false;
}

// The module a row of the table belongs to: its CTest part.
QString partOf(const QString &route)
{
    // The leading slash makes section 0 empty, so section 1 is the first word of the route:
    // "/new/corvale" gives "new" and "/chat" gives "chat". A route without the leading slash would
    // lose its first word here.
    const QString module = route.section(QLatin1Char('/'), 1, 1);
    // Modules with a part of their own. A module added here also needs a test run that asks for
    // its name, or its rows are run only when no part is asked for.
    static const QStringList own = {QStringLiteral("chat"),
                                    QStringLiteral("meet"),
                                    QStringLiteral("board"),
                                    QStringLiteral("doc"),
                                    QStringLiteral("drive")};
    if (own.contains(module))
        return module;
    // The remaining routes share two parts: "/new/corvale" goes to "account", while "/mail",
    // "/calendar" and "/join/482913650174" go to "desk". An unknown module also lands in "desk",
    // so no row is without a part.
    return module == u"new" ? QStringLiteral("account") : QStringLiteral("desk");
}

// True when the rows of part run in this process (all of them without a part asked for).
bool runsPart(const QString &part)
{
    // An unset variable and an empty one both read as an empty string, which selects every part.
    // The comparison is exact, so a misspelt part matches no rows at all.
    const QString asked = qEnvironmentVariable("PELORIN_TEST_PART");
    return asked.isEmpty() || asked == part;
}

namespace {

// Opens the access dialog or the settings form of a room of the demo account.
Opener openRoomDialog(bool access, const QString &roomId)
{
    // The room is put together here rather than read from the account, and only its id varies.
    // Both ids used in the table thus come with the same name and password setting, so a
    // difference between the dialogs has to come from what the program knows about the id.
    return [access, roomId](Program &program) {
        meetings::MeetingRoom room;
        room.id = roomId;
        room.name = QStringLiteral("Boardroom");
        room.requirePassword = true;
        room.defaultPassword = QStringLiteral("letmein");
        // Read when the opener runs, not when the table is built: the dialog has to be opened over
        // the page the router shows by then. Running the opener before the move to its route would
        // open it over the wrong page.
        QWidget *page = program.harness.view->currentPage();
        platform::ProviderContainer &container = *program.harness.env.container;
        if (access)
            return meetings::RoomAccessDialog::open(page, container, room) != nullptr;
        return meetings::EditRoomSettingsForm::open(page, container, room) != nullptr;
    };
}

// Opens a board dialog over the board page.
Opener boardForm(std::function<bool(QWidget *, platform::ProviderContainer &)> open)
{
    // Hands over the page and the container as they are at the time of the call, and passes the
    // form's own verdict on. The generic lambdas in the table are fixed to these parameter types
    // by the std::function.
    return [open](Program &program) {
        return open(program.harness.view->currentPage(), *program.harness.env.container);
    };
}

// The first demo channel that is a team (or else a direct one).
std::optional<convo::Chat> demoChannel(Program &program, bool team)
{
    // Takes the provider's state as it is, without waiting. While the teams are still loading, or
    // when loading them failed, there is no value and the result is nullopt, which is why the chat
    // page has to settle before a row asks for a channel.
    const auto state = program.harness.env.container->read(convo::getTeamsProvider);
    if (!state.hasValue())
        return std::nullopt;
    for (const convo::Chat &chat : state.value()) {
        // Chats that belong to a meeting are left out whichever kind is asked for, so a row can't
        // open a profile or a member list on one of them by accident.
        if (chat.isGroup() == team && !chat.isMeeting())
            return chat;
    }
    return std::nullopt;
}

// Opens a chat dialog over the chat page, given the page, the container and a channel.
Opener chatDialog(bool team,
                  std::function<void(QWidget *, platform::ProviderContainer &, convo::Chat)> open)
{
    return [team, open](Program &program) {
        // The channel is looked up anew on each run. Without one of the wanted kind the row fails
        // here. Otherwise the answer is true whatever open did, since open returns nothing.
        const std::optional<convo::Chat> chat = demoChannel(program, team);
        if (!chat)
            return false;
        open(program.harness.view->currentPage(), *program.harness.env.container, *chat);
        return true;
    };
}

// Acts on the documents home of "/doc", its editor closed first; false while its list holds
// fewer than rowsNeeded documents.
Opener docHome(std::function<void(doc::DocumentModule *)> act, int rowsNeeded = 0)
{
    // act is called only after the checks below, so it may use the home without a null test and
    // may read as many records as rowsNeeded promises.
    return [act, rowsNeeded](Program &program) {
        auto *page = program.window()->findChild<doc::DocEntryPage *>();
        if (!page)
            return false;
        // The spreadsheet and document rows leave their editor open on the same page. Without this
        // step a row for the documents home would start with that editor still in place.
        page->closeEditor();
        // Guards recordAt in the rows: those that take record 0 pass 1, so an empty list fails the
        // row before the record is read. The default of 0 lets an empty list through, for actions
        // that need no document.
        if (page->home()->model()->rowCount() < rowsNeeded)
            return false;
        act(page->home());
        return true;
    };
}

// Acts on the drive of "/drive", back on its home first and on section when given; false while
// the list shown holds fewer than rowsNeeded items (a crawl may have deleted them).
Opener driveHome(std::function<void(drive::DriveModule *)> act,
                 const QString &section = {},
                 int rowsNeeded = 0)
{
    // The steps depend on their order: leave the folder, settle, choose the section, count and
    // only then act. Counting earlier would measure a list other than the one act works on.
    return [act, section, rowsNeeded](Program &program) {
        auto *module = program.window()->findChild<drive::DriveModule *>();
        if (!module)
            return false;
        // A row such as driveFolder can leave a folder open. Its own back button is used, so the
        // module leaves the folder in the way a user would.
        if (module->folderView())
            module->folderView()->backButton()->click();
        if (!testing::waitUntilSettled(program.window(), *program.harness.env.container))
            return false;
        // An empty section selects nothing, so the row works on whichever section is current,
        // possibly one that an earlier row chose. Rows that depend on particular items name their
        // section.
        if (!section.isEmpty())
            module->selectSection(section);
        // rowsNeeded has to be one more than the highest index that act reads. The item menu uses
        // record 1 and passes 2, so with a single item in the list the row fails here instead of
        // reading past the end.
        if (module->model()->rowCount() < rowsNeeded)
            return false;
        act(module);
        return true;
    };
}

// Opens the board settings on one of their tabs.
Opener boardConfigTab(int tab)
{
    // tab counts from 0, as QTabBar does: the table uses 1 for the labels and 4 for the task
    // statuses. Moving a tab in the settings means changing these numbers.
    return [tab](Program &program) {
        // Builds the opener and runs it on the spot, so this also has clickNamed's wait of up to 5
        // seconds for the button.
        if (!clickNamed(QStringLiteral("Config"))(program))
            return false;
        // Looked up by object name, because a search by type alone could return some other tab bar
        // of the window.
        auto *tabs = program.window()->findChild<QTabBar *>(QStringLiteral("configTabs"));
        if (!tabs)
            return false;
        // QTabBar ignores an index it doesn't have, so the opener would still return true, with
        // the tab that was current left showing.
        tabs->setCurrentIndex(tab);
        return true;
    };
}

// Acts on the first widget of type Page in the window, or fails when there is none.
template <typename Page>
Opener onPage(std::function<void(Page *)> act)
{
    // Page can't be deduced from a lambda, so the rows name it, as in
    // onPage<mail::UnifiedMailScreen>. The search takes the first widget of that type whether or
    // not it is visible, which is one more reason to go to the row's route first.
    return [act](Program &program) {
        auto *page = program.window()->findChild<Page *>();
        if (!page)
            return false;
        act(page);
        return true;
    };
}

// Opens the spreadsheet editor of "/doc" (it stays open from the row before), then acts on it.
Opener onSpreadsheet(std::function<void(doc::SpreadsheetEditorScreen *)> act)
{
    return [act](Program &program) {
        auto *page = program.window()->findChild<doc::DocEntryPage *>();
        if (!page)
            return false;
        // The cast gives null both when no editor is open and when another kind is, such as the
        // document editor. In either case the spreadsheet is opened; one already open is kept,
        // with whatever earlier rows did to it.
        if (!qobject_cast<doc::SpreadsheetEditorScreen *>(page->editor()))
            page->openSpreadsheet();
        // The editor is asked for again, since openSpreadsheet may just have replaced it. It has
        // to settle before act runs, because the dialogs are opened on a sheet that should have
        // finished loading.
        auto *editor = qobject_cast<doc::SpreadsheetEditorScreen *>(page->editor());
        if (!editor || !testing::waitUntilSettled(program.window(), *program.harness.env.container))
            return false;
        act(editor);
        return true;
    };
}

// Opens the booking tab's event types, then acts on them.
Opener onEventTypes(std::function<void(slot::EventTypeScreen *)> act)
{
    // Works whether or not an earlier row has already been to the event types: a screen that
    // exists is used directly, and otherwise its tab is selected first.
    return [act](Program &program) {
        auto *screen = program.window()->findChild<slot::EventTypeScreen *>();
        if (!screen) {
            // The module's tab bar: bookings, event types, contacts.
            for (QTabBar *tabs : program.window()->findChildren<QTabBar *>()) {
                // This tab bar is recognised by its shape: visible, three tabs, and no text on the
                // first. Giving that tab a text or adding a fourth would stop the match, and the
                // opener would then return false. Index 1 is the event types.
                if (tabs->isVisible() && tabs->count() == 3 && tabs->tabText(0).isEmpty())
                    tabs->setCurrentIndex(1);
            }
            if (!testing::waitUntilSettled(program.window(), *program.harness.env.container))
                return false;
            // A second search is needed because the first came back empty: the screen is expected
            // only once its tab has been selected and the window has settled.
            screen = program.window()->findChild<slot::EventTypeScreen *>();
        }
        if (!screen)
            return false;
        act(screen);
        return true;
    };
}

} // namespace

// Names are lookup keys: the page dialogs test finds "sheetValidation", "driveNewFolder" and
// "sheetRename" by name and takes the first match, so a name must stay unique and a renamed row
// must be renamed there too. The list is built afresh on each call, and building it opens nothing.
QList<ScreenRow> screenRows()
{
    return {
        {"chat", QStringLiteral("/chat"), {}},
        {"meet", QStringLiteral("/meet"), {}},
        {"board", QStringLiteral("/board"), {}},
        {"boardTable", QStringLiteral("/board"), clickNamed(QStringLiteral("Table"))},
        {"boardProjects", QStringLiteral("/board"), clickNamed(QStringLiteral("Projects"))},
        {"boardSprints", QStringLiteral("/board"), clickNamed(QStringLiteral("Sprints"))},
        {"boardConfig", QStringLiteral("/board"), clickNamed(QStringLiteral("Config"))},
        {"boardLabels", QStringLiteral("/board"), boardConfigTab(1)},
        {"boardTaskStatuses", QStringLiteral("/board"), boardConfigTab(4)},
        {"boardStatusDeleteAsks",
         QStringLiteral("/board"),
         [](Program &program) {
             // The tab has to be selected before the search below, which accepts only a visible
             // list.
             if (!boardConfigTab(4)(program))
                 return false;
             // The statuses' list shown, once it holds one: Delete on a status asks first.
             board::BoardItemManager *manager = nullptr;
             // Visibility picks the list of the selected tab out of the managers that the settings
             // hold, and the row count waits for its data. Both are needed: an empty list has no
             // status to delete, and a hidden one belongs to another tab.
             const auto listed = [&] {
                 for (auto *shown : program.window()->findChildren<board::BoardItemManager *>()) {
                     if (shown->isVisible() && shown->items()->rowCount() > 0)
                         manager = shown;
                 }
                 return manager != nullptr;
             };
             if (!QTest::qWaitFor(listed, 5000))
                 return false;
             // Focus and current row come before the key, since Delete acts on the current status.
             // Without a current index there would be nothing to ask about.
             manager->list()->setFocus();
             manager->list()->setCurrentIndex(manager->items()->index(0));
             QTest::keyClick(manager->list(), Qt::Key_Delete);
             // Unlike most openers here, this one waits for its dialog, because the question is
             // the very thing the row is about. If none shows within 3 seconds the row fails.
             return QTest::qWaitFor(
                 [] { return testing::shownDialog<global::ConfirmDialog>() != nullptr; }, 3000);
         }},
        {"doc", QStringLiteral("/doc"), {}},
        {"drive", QStringLiteral("/drive"), {}},
        {"workflow", QStringLiteral("/workflow"), {}},
        {"calendar", QStringLiteral("/calendar"), {}},
        {"slot", QStringLiteral("/slot"), {}},
        {"mail", QStringLiteral("/mail"), {}},
        {"createCorvale", QStringLiteral("/new/corvale"), {}},
        {"joinSignedIn", QStringLiteral("/join/482913650174"), {}},
        {"settings", QStringLiteral("/chat"), clickNamed(QStringLiteral("Demo User"))},
        {"settingsPassword",
         QStringLiteral("/chat"),
         [](Program &program) {
             // The second control belongs to what the first one opens. The && keeps it from being
             // searched for when the first click failed, and clickNamed's own wait bridges the
             // time until it shows.
             return clickNamed(QStringLiteral("Demo User"))(program)
                    && clickNamed(QStringLiteral("Change Password"))(program);
         }},
        {"lumexa", QStringLiteral("/chat"), clickNamed(QStringLiteral("Lumexa"))},
        {"spreadsheet",
         QStringLiteral("/doc"),
         [](Program &program) {
             auto *page = program.window()->findChild<doc::DocEntryPage *>();
             if (!page)
                 return false;
             // The editor stays open from the row before.
             if (!qobject_cast<doc::SpreadsheetEditorScreen *>(page->editor()))
                 page->openSpreadsheet();
             return true;
         }},
        {"docEditor",
         QStringLiteral("/doc"),
         [](Program &program) {
             auto *page = program.window()->findChild<doc::DocEntryPage *>();
             if (!page)
                 return false;
             // After the spreadsheet rows the open editor is of the other kind, so the cast gives
             // null and the document editor is opened in its place.
             if (!qobject_cast<doc::DocEditorScreen *>(page->editor()))
                 page->openDocumentEditor();
             return true;
         }},
        {"sheetFunctions", QStringLiteral("/doc"), onSpreadsheet([](auto *editor) {
             editor->_showFunctionSelector();
         })},
        {"sheetComment", QStringLiteral("/doc"), onSpreadsheet([](auto *editor) {
             editor->_showCommentDialog();
         })},
        {"sheetValidation", QStringLiteral("/doc"), onSpreadsheet([](auto *editor) {
             editor->_showDataValidationDialog();
         })},
        {"sheetFindReplace", QStringLiteral("/doc"), onSpreadsheet([](auto *editor) {
             editor->_showFindReplaceDialog();
         })},
        {"sheetColors", QStringLiteral("/doc"), onSpreadsheet([](auto *editor) {
             editor->_showColorPicker();
         })},
        {"sheetChart", QStringLiteral("/doc"), onSpreadsheet([](auto *editor) {
             editor->_showChartBuilder();
         })},
        {"sheetPivot", QStringLiteral("/doc"), onSpreadsheet([](auto *editor) {
             editor->_showPivotTableBuilder();
         })},
        {"sheetManager", QStringLiteral("/doc"), onSpreadsheet([](auto *editor) {
             editor->_showSheetManager();
         })},
        {"sheetRename", QStringLiteral("/doc"), onSpreadsheet([](auto *editor) {
             editor->_showRenameDialog(0);
         })},
        {"docTable", QStringLiteral("/doc"), docHome([](doc::DocumentModule *home) {
             home->setViewMode(doc::ViewMode::table);
         })},
        {"docDetails", QStringLiteral("/doc"), docHome([](doc::DocumentModule *home) {
             home->setViewMode(doc::ViewMode::details);
         })},
        {"docNewSheet", QStringLiteral("/doc"), docHome([](doc::DocumentModule *home) {
             // The view mode outlasts a row, so this puts the grid back after the table and
             // details rows before the new document sheet is opened over it.
             home->setViewMode(doc::ViewMode::grid);
             home->_showNewDocumentModal();
         })},
        {"docShare",
         QStringLiteral("/doc"),
         docHome(
             [](doc::DocumentModule *home) { home->_showShareModal(home->model()->recordAt(0)); },
             1)},
        {"docOptions",
         QStringLiteral("/doc"),
         docHome(
             [](doc::DocumentModule *home) {
                 // Record 0 is sure to exist here: the 1 passed as rowsNeeded has been checked
                 // before this runs.
                 home->_showDocumentOptions(home->model()->recordAt(0));
             },
             1)},
        {"docSort", QStringLiteral("/doc"), docHome([](doc::DocumentModule *home) {
             home->_showSortOptions();
         })},
        {"docRename",
         QStringLiteral("/doc"),
         docHome(
             [](doc::DocumentModule *home) { home->_renameDocument(home->model()->recordAt(0)); },
             1)},
        {"driveList", QStringLiteral("/drive"), driveHome([](drive::DriveModule *module) {
             // Selected inside the action and not through driveHome's section argument. No row
             // count is asked for either way, so an empty list is accepted as a screen of its own.
             module->selectSection(QStringLiteral("Starred"));
             // The module offers a toggle and no setter here, so the mode is tested first.
             // Toggling without the test would turn a list left by an earlier run back into the
             // grid.
             if (module->viewMode() == u"grid")
                 module->toggleViewMode();
         })},
        {"driveDrawer", QStringLiteral("/drive"), driveHome([](drive::DriveModule *module) {
             module->setDrawerOpen(true);
         })},
        {"driveCreate", QStringLiteral("/drive"), driveHome([](drive::DriveModule *module) {
             module->_showCreationMenu();
         })},
        {"driveItemMenu",
         QStringLiteral("/drive"),
         driveHome(
             [](drive::DriveModule *module) {
                 module->_showContextMenu(module->model()->recordAt(1));
             },
             QStringLiteral("Home"),
             2)},
        {"driveShare",
         QStringLiteral("/drive"),
         driveHome(
             [](drive::DriveModule *module) {
                 module->_showShareModal(module->model()->recordAt(0));
             },
             {},
             1)},
        {"driveNewFolder", QStringLiteral("/drive"), driveHome([](drive::DriveModule *module) {
             module->_createNewFolder();
         })},
        {"driveFolder",
         QStringLiteral("/drive"),
         driveHome(
             [](drive::DriveModule *module) {
                 // When this opens a folder, the folder stays open after the row. The next row
                 // that goes through driveHome leaves it with the back button.
                 module->_handleItemAction(module->model()->recordAt(0));
             },
             QStringLiteral("Home"),
             1)},
        {"joinById",
         QStringLiteral("/meet"),
         [](Program &program) {
             // What the call returns is held until the opener ends and then dropped, because the
             // row needs the sheet on screen and not its outcome. True therefore says that the
             // call was made; whether the sheet shows is for the caller to check. The other rows
             // with Q_UNUSED work the same way.
             auto shown = meetings::showJoinByIdSheet(program.harness.view->currentPage(),
                                                      *program.harness.env.container);
             Q_UNUSED(shown);
             return true;
         }},
        {"scheduleForm",
         QStringLiteral("/meet"),
         [](Program &program) {
             return meetings::ScheduleMeetingForm::open(program.harness.view->currentPage(),
                                                        *program.harness.env.container,
                                                        std::nullopt)
                    != nullptr;
         }},
        {"participants",
         QStringLiteral("/meet"),
         [](Program &program) {
             auto shown = meetings::showParticipantsModal(program.harness.view->currentPage(),
                                                          *program.harness.env.container,
                                                          QStringLiteral("h-1"));
             Q_UNUSED(shown);
             return true;
         }},
        {"recordings",
         QStringLiteral("/meet"),
         [](Program &program) {
             auto shown = meetings::showRecordingModal(program.harness.view->currentPage(),
                                                       *program.harness.env.container,
                                                       QStringLiteral("hist-1"));
             Q_UNUSED(shown);
             return true;
         }},
        {"recordingPlayer",
         QStringLiteral("/meet"),
         [](Program &program) {
             auto shown = meetings::RecordingPlayerScreen::show(
                 program.harness.view->currentPage(),
                 *program.harness.env.container,
                 QStringLiteral("hist-1-rec"),
                 QStringLiteral("https://media.example/hist-1.ogv"),
                 QStringLiteral("Recording at 09:00"),
                 nullptr);
             Q_UNUSED(shown);
             // Comes after show, so the player screen is already open when the program's recording
             // players are made ready.
             program.recordingPlayers.makeReady();
             return true;
         }},
        {"insights",
         QStringLiteral("/meet"),
         [](Program &program) {
             return meetings::MeetingInsightsPage::open(program.harness.view->currentPage(),
                                                        *program.harness.env.container,
                                                        QStringLiteral("hist-1"),
                                                        QStringLiteral("Sprint planning"))
                    != nullptr;
         }},
        {"insightsFailed",
         QStringLiteral("/meet"),
         [](Program &program) {
             // Differs from the row above only in the meeting's id and title, so the failure it is
             // named for has to come from the data behind that id.
             return meetings::MeetingInsightsPage::open(program.harness.view->currentPage(),
                                                        *program.harness.env.container,
                                                        QStringLiteral("hist-3"),
                                                        QStringLiteral("Retrospective"))
                    != nullptr;
         }},
        {"roomAccess",
         QStringLiteral("/meet"),
         openRoomDialog(true, QStringLiteral("room-boardroom"))},
        {"roomAccessAsMember",
         QStringLiteral("/meet"),
         openRoomDialog(true, QStringLiteral("room-summit"))},
        {"roomSettings",
         QStringLiteral("/meet"),
         openRoomDialog(false, QStringLiteral("room-boardroom"))},
        {"roomSettingsAsMember",
         QStringLiteral("/meet"),
         openRoomDialog(false, QStringLiteral("room-summit"))},
        {"chatConversation",
         QStringLiteral("/chat"),
         chatDialog(true,
                    [](QWidget *page, platform::ProviderContainer &, convo::Chat chat) {
                        // findChild looks below the page but not at the page itself, hence the
                        // second branch for a page that is itself the chats home. If neither fits,
                        // no chat is selected and the row still reports true.
                        if (auto *home = page->findChild<convo::ChatsHome *>())
                            home->onChatSelected(chat);
                        else if (auto *self = qobject_cast<convo::ChatsHome *>(page))
                            self->onChatSelected(chat);
                    })},
        {"newChat",
         QStringLiteral("/chat"),
         [](Program &program) {
             auto shown = convo::NewChatPage::open(program.harness.view->currentPage(),
                                                   *program.harness.env.container);
             Q_UNUSED(shown);
             return true;
         }},
        {"teamForm",
         QStringLiteral("/chat"),
         [](Program &program) {
             auto shown = convo::TeamForm::open(program.harness.view->currentPage(),
                                                *program.harness.env.container);
             Q_UNUSED(shown);
             return true;
         }},
        {"huddleHistory",
         QStringLiteral("/chat"),
         [](Program &program) {
             auto shown = convo::HuddleHistoryModal::open(program.harness.view->currentPage(),
                                                          *program.harness.env.container);
             Q_UNUSED(shown);
             return true;
         }},
        {"teamMembers",
         QStringLiteral("/chat"),
         chatDialog(true,
                    [](QWidget *page, auto &container, convo::Chat chat) {
                        convo::ManageTeamMembersDialog::open(page, container, chat);
                    })},
        {"groupProfile",
         QStringLiteral("/chat"),
         chatDialog(true,
                    [](QWidget *page, auto &container, convo::Chat chat) {
                        convo::ProfileModalEnhanced::open(page, container, chat);
                    })},
        {"memberProfile",
         QStringLiteral("/chat"),
         chatDialog(false,
                    [](QWidget *page, auto &container, convo::Chat chat) {
                        convo::ProfileModalEnhanced::open(page, container, chat);
                    })},
        {"messageText",
         QStringLiteral("/chat"),
         [](Program &program) {
             // A single word of 9000 letters followed by 13 more characters, 9013 in total. The
             // long word has no space to wrap at, and the ending makes it visible whether the text
             // is shown to its end.
             auto *dialog = new convo::MessageTextDialog(QStringLiteral("Ana Lopez"),
                                                         QString(9000, QLatin1Char('w'))
                                                             + QStringLiteral(" and the rest"),
                                                         program.window());
             dialog->open();
             return true;
         }},
        {"imagePreview",
         QStringLiteral("/chat"),
         [](Program &program) {
             auto *dialog = new convo::ImagePreviewDialog(
                 QUrl(QStringLiteral("https://media.example/whiteboard.png")), program.window());
             // Attached before open, so the backdrop is already in place when the dialog appears.
             global::DialogBackdrop::attach(dialog);
             dialog->open();
             return true;
         }},
        {"manageCorvale",
         QStringLiteral("/chat"),
         [](Program &program) {
             return core::ManageCorvaleScreen::openDialog(program.harness.view->currentPage(),
                                                          *program.harness.env.container,
                                                          DemoData::demoCorvaleId)
                    != nullptr;
         }},
        {"longText",
         QStringLiteral("/board"),
         [](Program &program) {
             QString text;
             // Gives 400 numbered lines, far more than fit the height of the window, so the dialog
             // has to cope with text it can't show at once. The last newline leaves an empty line
             // at the end.
             for (int line = 1; line <= 400; ++line)
                 text += QStringLiteral("Line %1 of the sprint's notes\n").arg(line);
             return global::LongTextDialog::openOver(program.harness.view->currentPage(),
                                                     QStringLiteral("Sprint notes"),
                                                     QStringLiteral("Notes"),
                                                     text)
                    != nullptr;
         }},
        {"taskForm", QStringLiteral("/board"), boardForm([](QWidget *page, auto &container) {
             // Page and container go to each of these forms. The task and status forms take one
             // more argument, which follows them.
             return board::BoardDialog::openNew<board::TaskForm>(page, container, std::nullopt)
                    != nullptr;
         })},
        {"projectForm", QStringLiteral("/board"), boardForm([](QWidget *page, auto &container) {
             return board::BoardDialog::openNew<board::ProjectForm>(page, container) != nullptr;
         })},
        {"sprintForm", QStringLiteral("/board"), boardForm([](QWidget *page, auto &container) {
             return board::BoardDialog::openNew<board::SprintForm>(page, container) != nullptr;
         })},
        {"boardForm", QStringLiteral("/board"), boardForm([](QWidget *page, auto &container) {
             return board::BoardDialog::openNew<board::BoardForm>(page, container) != nullptr;
         })},
        {"statusForm", QStringLiteral("/board"), boardForm([](QWidget *page, auto &container) {
             return board::BoardDialog::openNew<board::StatusForm>(
                        page, container, QStringLiteral("task"))
                    != nullptr;
         })},
        {"labelForm", QStringLiteral("/board"), boardForm([](QWidget *page, auto &container) {
             return board::BoardDialog::openNew<board::LabelForm>(page, container) != nullptr;
         })},
        // Every remaining dialog, and the frame rule over all of them.
        {"questionnaire", QStringLiteral("/questionnaire"), {}},
        {"calendarEvent",
         QStringLiteral("/calendar"),
         onPage<calendar::UnifiedCalendarScreen>(
             [](calendar::UnifiedCalendarScreen *screen) { screen->showEventModal({}); })},
        {"calendarAvailability",
         QStringLiteral("/calendar"),
         [](Program &program) {
             // The dialog's parent is the current page rather than the window, so it can't outlive
             // that page.
             auto *dialog =
                 new calendar::BestAvailabilityDialog(program.harness.view->currentPage());
             dialog->open();
             return true;
         }},
        {"datePicker",
         QStringLiteral("/calendar"),
         [](Program &program) {
             // Fixed dates instead of the current day, so the picker opens on the same month
             // whenever the test runs.
             auto picking = global::DatePickerDialog::pick(program.harness.view->currentPage(),
                                                           QDate(2026, 3, 18),
                                                           QDate(2000, 1, 1),
                                                           QDate(2100, 1, 1));
             Q_UNUSED(picking);
             return true;
         }},
        {"dateRangePicker",
         QStringLiteral("/board"),
         [](Program &program) {
             auto picking =
                 global::DateRangePickerDialog::pick(program.harness.view->currentPage(),
                                                     {QDate(2026, 3, 18), QDate(2026, 3, 25)},
                                                     QDate(2000, 1, 1),
                                                     QDate(2100, 1, 1));
             Q_UNUSED(picking);
             return true;
         }},
        {"timePicker",
         QStringLiteral("/meet"),
         [](Program &program) {
             auto picking = meetings::TimePickerDialog::pick(program.harness.view->currentPage(),
                                                             QTime(15, 30));
             Q_UNUSED(picking);
             return true;
         }},
        {"addCorvale",
         QStringLiteral("/chat"),
         onPage<shell::WorkspaceSidebar>(
             [](shell::WorkspaceSidebar *strip) { strip->showAddCorvaleDialog(); })},
        {"deletedCorvale",
         QStringLiteral("/chat"),
         onPage<shell::WorkspaceSidebar>([](shell::WorkspaceSidebar *strip) {
             // The entry is filled in by hand, so the dialog can be shown without the account
             // holding a deleted one.
             shell::CorvaleEntry entry;
             entry.id = QStringLiteral("gone-corvale");
             entry.name = QStringLiteral("Northwind Logistics Partners");
             entry.isDeleted = true;
             // deletedAt and deletedDateText give the same moment, once as a value and once as
             // text. Change them together, or the entry contradicts itself.
             entry.deletedAt = QDateTime(QDate(2026, 3, 8), QTime(14, 5));
             entry.deletedDateText = QStringLiteral("2026-03-08 14:05:00");
             entry.deletedBy = QStringLiteral("ann.lopez@northwind.example");
             entry.isAdmin = true;
             strip->showDeletedCorvaleInfoDialog(entry);
         })},
        {"mailConnect",
         QStringLiteral("/mail"),
         onPage<mail::UnifiedMailScreen>(
             [](mail::UnifiedMailScreen *screen) { screen->showConnectEmailDialog(); })},
        {"mailCompose",
         QStringLiteral("/mail"),
         onPage<mail::UnifiedMailScreen>(
             [](mail::UnifiedMailScreen *screen) { screen->showComposeModal(); })},
        {"workflowEditor",
         QStringLiteral("/workflow"),
         onPage<workflow::WorkflowDashboard>(
             [](workflow::WorkflowDashboard *dashboard) { dashboard->showWorkflowEditor(); })},
        {"slotNewEvent", QStringLiteral("/slot"), onEventTypes([](slot::EventTypeScreen *screen) {
             screen->showNewEvent();
         })},
        {"slotAvailability",
         QStringLiteral("/slot"),
         onEventTypes([](slot::EventTypeScreen *screen) { screen->showModalAvail(); })},
        {"slotSettings", QStringLiteral("/slot"), onEventTypes([](slot::EventTypeScreen *screen) {
             screen->showModalSettings();
         })},
        {"slotBookings", QStringLiteral("/slot"), onEventTypes([](slot::EventTypeScreen *screen) {
             screen->showModalSchedule();
         })},
    };
}

// Bare routes without openers, since each is a page of its own and needs nothing clicked. The join
// link is the same one that the joinSignedIn row uses.
QStringList accountRoutes()
{
    return {QStringLiteral("/login"),
            QStringLiteral("/signup"),
            QStringLiteral("/forgot-password"),
            QStringLiteral("/reset-password/Mg/set-5f2a-token"),
            QStringLiteral("/join/482913650174")};
}

} // namespace pelorin::testing
