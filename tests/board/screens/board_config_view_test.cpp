/*
 * Checks the board configuration view and its settings tab. The first tests cover how the tab bar
 * adapts to the window width and keeps the chosen page; the others drive the settings tab as a
 * user would and look at both ends, the requests that reach the fake backend and the message shown
 * in the frame. The settings tests share a helper that registers the replies, builds the tab and
 * shows it, and they wait for its load before acting. Cases that must send nothing let the fixture
 * settle first and then check that no request was recorded.
 */
#include "board/screens/board_config_view.h"

#include "board/screens/board_settings_tab.h"
#include "board/widgets/board_member_delegate.h"
#include "board/widgets/board_member_list_model.h"
#include "board/widgets/member_picker.h"
#include "core/models/user.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/confirm_dialog.h"
#include "tests/board/support/board_views_fixture.h"
#include "tests/support/shown_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

using namespace pelorin;
using board::BoardConfigView;
using board::BoardMemberListModel;
using board::BoardSettingsTab;
using testing::BoardViewsFixture;
using testing::RecordedRequest;
using testing::Reply;

namespace {

// Holds one shown settings tab for board b1 with two members. The fixture is declared before the
// frame and so is destroyed after it, which keeps the container alive while the frame is torn
// down.
struct Settings
{
    BoardViewsFixture f;
    global::AppFrame frame;
    BoardSettingsTab *tab = nullptr;

    // The status applies only to the writes. The board and member loads answer 200 whatever it is,
    // so a test of a refused change still starts from a fully loaded tab. The replies are
    // registered before the tab is built, so its first requests find them.
    explicit Settings(int status = 200)
    {
        f.env.backend.on("GET",
                         "/board/boards/b1/",
                         Reply::raw(200, R"({"id":"b1","name":"Launch"})", "application/json"));
        f.env.backend.on(
            "GET",
            "/board/boards/b1/members/",
            Reply::raw(200,
                       R"([{"id":1,"name":"Ann Lee","email":"ann@x.io","role":"admin"},)"
                       R"({"id":"2","name":"","email":"bo@x.io","role":"owner"}])",
                       "application/json"));
        // The word "refused" is what the failure messages in the tests below end with.
        const QByteArray body = status == 200 ? QByteArray("{}") : QByteArray("refused");
        for (const char *path : {"/board/boards/b1/add-member/",
                                 "/board/boards/b1/remove-member/",
                                 "/board/boards/b1/change-role/"})
            f.env.backend.on("POST", path, Reply::raw(status, body, "application/json"));
        f.env.backend.on(
            "PATCH", "/board/boards/b1/", Reply::raw(status, body, "application/json"));
        tab = new BoardSettingsTab(*f.env.container);
        frame.setContent(tab);
        frame.resize(1280, 720);
        frame.show();
    }

    // Waits for both loads, since members and board name come from separate requests. Acting
    // earlier could find no member row to select, or an empty name field to compare with.
    bool loaded()
    {
        return QTest::qWaitFor(
            [&] { return tab->members()->rowCount() == 2 && tab->nameField()->text() == "Launch"; },
            5000);
    }
};

} // namespace

class BoardConfigViewTest : public QObject
{
    Q_OBJECT

private slots:
    void tabLookFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("look");
        // The widths are the last and first value on each side of a change: 600 and 900 already
        // belong to the wider look.
        QTest::newRow("599") << 599 << int(BoardConfigView::TabLook::IconOnly);
        QTest::newRow("600") << 600 << int(BoardConfigView::TabLook::IconAboveShortLabel);
        QTest::newRow("899") << 899 << int(BoardConfigView::TabLook::IconAboveShortLabel);
        QTest::newRow("900") << 900 << int(BoardConfigView::TabLook::IconBesideLabel);
    }
    void tabLookFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(int, look);
        QCOMPARE(int(BoardConfigView::tabLook(width)), look);
    }

    void shortLabels()
    {
        QStringList shortened;
        // A long label is cut to its first six characters plus an ellipsis, so "Project Statuses"
        // becomes "Projec…". "Settings", with eight characters, still stays whole.
        for (const QString &label : BoardConfigView::tabLabels())
            shortened.append(BoardConfigView::shortLabel(label));
        QCOMPARE(shortened,
                 (QStringList{"Settings", "Labels", "Projec…", "Sprint…", "Task S…", "Activi…"}));
    }

    void tabsShowTheLookOfTheWindowAndKeepTheChoice()
    {
        BoardViewsFixture f;
        global::AppFrame frame;
        auto *view = new BoardConfigView(*f.env.container);
        frame.setContent(view);
        // The three widths used here, 700, 1000 and 500, fall in the three looks in turn: icon
        // above a short label, icon beside the full label, icon only. The view is resized through
        // its frame, so the look must follow a live change and not just the first size.
        frame.resize(700, 600);
        frame.show();
        QTRY_COMPARE(view->shownLabel(2), QStringLiteral("Projec…"));
        frame.resize(1000, 600);
        QTRY_COMPARE(view->shownLabel(2), QStringLiteral("Project Statuses"));
        QCOMPARE(view->tabBar()->tabText(2), QStringLiteral("Project Statuses"));
        frame.resize(500, 600);
        // With icons only, neither the shown label nor the tab's own text may remain.
        QTRY_COMPARE(view->shownLabel(0), QString());
        QCOMPARE(view->tabBar()->tabText(0), QString());
        view->tabBar()->setCurrentIndex(5);
        // Another board keeps the chosen tab.
        f.env.container->notifier(board::selectedBoardIdProvider).setState(QStringLiteral("b2"));
        // Lets events queued by the board change run, so a late reset of the tab would be seen by
        // the checks that follow.
        QCoreApplication::processEvents();
        // Bar and pages are separate widgets with their own index, so both are checked to stay in
        // step.
        QCOMPARE(view->tabBar()->currentIndex(), 5);
        QCOMPARE(view->pages()->currentIndex(), 5);
    }

    // At 800x600 the tabs stack each icon over its label: every shortened label shows whole in
    // its tab (none is wider than the picture it is drawn in), and every tab shows in the bar.
    void stackedLabelsShowWhole()
    {
        BoardViewsFixture f;
        global::AppFrame frame;
        auto *view = new BoardConfigView(*f.env.container);
        frame.setContent(view);
        frame.resize(800, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTRY_COMPARE(view->shownLabel(2), QStringLiteral("Projec…"));
        // The labels are measured in the view's font at 10 points, and the result is compared with
        // the icon width, as the label is part of the picture.
        QFont small = view->font();
        small.setPointSizeF(10);
        const QFontMetrics metrics(small);
        QTabBar *tabs = view->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            const QString label = view->shownLabel(i);
            QVERIFY2(metrics.horizontalAdvance(label) <= tabs->iconSize().width(),
                     qPrintable(label));
            // Retried because the tab positions may settle only after the layout has run. The
            // label is given as the message so a failure names the tab.
            QTRY_VERIFY2(tabs->rect().contains(tabs->tabRect(i)), qPrintable(label));
        }
    }

    void membersListedWithTheirRoles()
    {
        Settings s;
        QVERIFY(s.loaded());
        const QModelIndex first = s.tab->members()->index(0);
        const QModelIndex second = s.tab->members()->index(1);
        // The backend sent this id as the number 1 and the other as the text "2"; the model hands
        // out text.
        QCOMPARE(first.data(BoardMemberListModel::IdRole).toString(), QStringLiteral("1"));
        QCOMPARE(first.data(BoardMemberListModel::RoleTextRole).toString(),
                 QStringLiteral("Admin"));
        // The second member's name is empty, so there is no first letter to show and a question
        // mark stands in.
        QCOMPARE(second.data(BoardMemberListModel::InitialRole).toString(), QStringLiteral("?"));
        // A role outside the three shows no entry.
        QCOMPARE(second.data(BoardMemberListModel::RoleTextRole).toString(), QString());
        // The spoken text joins name, email and role, which are otherwise separate roles of the
        // row.
        QCOMPARE(first.data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Ann Lee, ann@x.io, Admin"));
    }

    void renameSendsOnlyAChangedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("message");
        // The "sent" column is the number of PATCH requests expected. An unchanged name and one of
        // blanks only send none; " Orbit " is sent once, trimmed to "Orbit". In the last row the
        // server refuses, and the user sees its answer at the end of the message.
        QTest::newRow("unchanged") << "Launch" << 200 << 0 << "";
        QTest::newRow("blank") << "   " << 200 << 0 << "";
        QTest::newRow("renamed") << " Orbit " << 200 << 1 << "Board name updated";
        QTest::newRow("refused") << "Orbit" << 400 << 1
                                 << "Exception: Failed to update board name: refused";
    }
    void renameSendsOnlyAChangedName()
    {
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(int, sent);
        QFETCH(QString, message);
        Settings s(status);
        QVERIFY(s.loaded());
        s.tab->nameField()->setText(typed);
        s.tab->saveButton()->click();
        // Nothing can be waited for when no request is expected, so the test lets the fixture
        // settle before it looks at the record. Checking at once could pass simply because a
        // request had not gone out yet.
        if (sent == 0) {
            QVERIFY(s.f.settled());
            QVERIFY(s.f.env.backend.requestsTo("PATCH", "/board/boards/b1/").isEmpty());
            return;
        }
        QVERIFY(s.f.waitForRequests("PATCH", "/board/boards/b1/"));
        // The refused row is checked here too: the name goes out the same way whatever the answer
        // will be.
        QCOMPARE(QJsonDocument::fromJson(
                     s.f.env.backend.requestsTo("PATCH", "/board/boards/b1/").first().body)
                     .object()
                     .value("name")
                     .toString(),
                 QStringLiteral("Orbit"));
        QVERIFY(QTest::qWaitFor([&] { return s.frame.currentMessage() == message; }, 5000));
        // Saved or refused, the board is loaded again.
        QVERIFY(s.f.waitForRequests("GET", "/board/boards/b1/", 2));
    }

    void addingUsesTheChosenRoleThenMember()
    {
        Settings s;
        QVERIFY(s.loaded());
        // Entry 0 is the admin role. It has to be chosen before the user is added, because adding
        // a user is what sends the request.
        s.tab->roleChoice()->setCurrentIndex(0);
        s.tab->memberSearch()->addUser(core::User("u9", "Cy Doe", "cy@x.io"));
        QVERIFY(s.f.waitForRequests("POST", "/board/boards/b1/add-member/"));
        const QJsonObject body =
            QJsonDocument::fromJson(
                s.f.env.backend.requestsTo("POST", "/board/boards/b1/add-member/").first().body)
                .object();
        QCOMPARE(body.value("member_id").toString(), QStringLiteral("u9"));
        QCOMPARE(body.value("role").toString(), QStringLiteral("admin"));
        // The choice falls back to "member" after an addition, so the admin role is not carried
        // over to the next person added.
        QCOMPARE(s.tab->roleChoice()->currentData().toString(), QStringLiteral("member"));
        QVERIFY(QTest::qWaitFor(
            [&] { return s.frame.currentMessage() == QStringLiteral("Cy Doe added as admin"); },
            5000));
        // The picker is emptied again, as the person added now belongs to the member list.
        QVERIFY(s.tab->memberSearch()->users().isEmpty());
    }

    void roleChangesOnlyForAnotherRole_data()
    {
        QTest::addColumn<int>("menuEntry");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The menu entry is a position in the role menu. The tests act on Ann Lee, who is an
        // admin, so entry 0 is the role she has already and must send nothing; entries 1 and 2 are
        // real changes.
        QTest::newRow("sameRoleSendsNothing") << 0 << 200 << "";
        QTest::newRow("moderator") << 1 << 200 << "Role updated";
        QTest::newRow("refused") << 2 << 500 << "Exception: Failed to change member role: refused";
    }
    void roleChangesOnlyForAnotherRole()
    {
        QFETCH(int, menuEntry);
        QFETCH(int, status);
        QFETCH(QString, message);
        Settings s(status);
        QVERIFY(s.loaded());
        // The menu is opened from the keyboard: the current row decides whose role is changed, and
        // Return on the list opens the menu.
        s.tab->memberList()->setFocus();
        s.tab->memberList()->setCurrentIndex(s.tab->members()->index(0));
        QTest::keyClick(s.tab->memberList(), Qt::Key_Return);
        QMenu *menu = nullptr;
        // The menu is created on demand, so the wait looks it up anew on each try and keeps the
        // pointer in the same step.
        QVERIFY(QTest::qWaitFor(
            [&] { return (menu = s.tab->findChild<QMenu *>()) && menu->isVisible(); }, 3000));
        QCOMPARE(menu->actions().size(), 3);
        // The check mark must be on the member's present role, which is admin for the first row.
        QVERIFY(menu->actions().at(0)->isChecked());
        menu->actions().at(menuEntry)->trigger();
        if (message.isEmpty()) {
            QVERIFY(s.f.settled());
            QVERIFY(s.f.env.backend.requestsTo("POST", "/board/boards/b1/change-role/").isEmpty());
            return;
        }
        QVERIFY(s.f.waitForRequests("POST", "/board/boards/b1/change-role/"));
        QVERIFY(QTest::qWaitFor([&] { return s.frame.currentMessage() == message; }, 5000));
        // The first load of the members was the one at the start. A second must follow whether the
        // change was accepted or refused, so the list shows what the server holds.
        QVERIFY(s.f.waitForRequests("GET", "/board/boards/b1/members/", 2));
    }

    void removalAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The "no" row answers the dialog with Cancel. Its status is never used, since no request
        // may go out.
        QTest::newRow("no") << false << 200 << "";
        QTest::newRow("yes") << true << 200 << "Ann Lee removed";
        QTest::newRow("refused") << true << 400 << "Exception: Failed to remove member: refused";
    }
    void removalAsksFirst()
    {
        QFETCH(bool, yes);
        QFETCH(int, status);
        QFETCH(QString, message);
        Settings s(status);
        QVERIFY(s.loaded());
        s.tab->memberList()->setCurrentIndex(s.tab->members()->index(0));
        QTest::keyClick(s.tab->memberList(), Qt::Key_Delete);
        global::ConfirmDialog *dialog = nullptr;
        // The dialog appears some time after the key press, so the pointer is filled in while
        // waiting. A timeout ends the test here, before the null pointer is used.
        QVERIFY(QTest::qWaitFor(
            [&] { return (dialog = testing::shownDialog<global::ConfirmDialog>()) != nullptr; },
            3000));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Confirm"));
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Yes"));
        QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(yes ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
        if (!yes) {
            QVERIFY(s.f.settled());
            QVERIFY(
                s.f.env.backend.requestsTo("POST", "/board/boards/b1/remove-member/").isEmpty());
            return;
        }
        QVERIFY(s.f.waitForRequests("POST", "/board/boards/b1/remove-member/"));
        QVERIFY(QTest::qWaitFor([&] { return s.frame.currentMessage() == message; }, 5000));
        // The count of two includes the load at the start. In the refused row as well the list is
        // read again, and Ann Lee's row is not just dropped locally.
        QVERIFY(s.f.waitForRequests("GET", "/board/boards/b1/members/", 2));
    }
};

QTEST_MAIN(BoardConfigViewTest)
#include "board_config_view_test.moc"
