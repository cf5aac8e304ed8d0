/*
 * Drives the room access dialog against scripted backend replies and checks what it shows, which
 * requests it sends and where the focus goes. Apart from `rights()`, which calls `RoomRights`
 * directly, the tests build an `Access`, which signs in user u1, sets up the replies and opens the
 * dialog. The user's own entry and the member list load separately from the same path, so a test
 * waits for the state it needs before it acts. Tests that expect no request first let the
 * container settle, since a late request would otherwise go unseen. Changes are judged by the body
 * of the POST and by a further load of the members.
 */
#include "meetings/screens/room_access_dialog.h"

#include "global/services/settings_keys.h"
#include "global/widgets/control_input.h"
#include "meetings/models/room_rights.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/room_member_delegate.h"
#include "meetings/widgets/room_member_list_model.h"
#include "meetings/widgets/room_member_list_view.h"
#include "tests/meetings/meet_tab_fixtures.h"
#include "tests/support/settle.h"
#include "tests/support/user_input.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTest>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::Reply;

namespace {

// Both the member list and the user's own entry are fetched from this path, so opening the dialog
// causes two GETs here.
const QString membersPath = QStringLiteral("/meet/rooms/r1/members/");

// Builds one entry of the members reply. An undefined name leaves the key out altogether, which is
// a different case from a null or empty name.
QJsonObject member(const QString &id, const QJsonValue &name, const QString &role)
{
    QJsonObject result{{"id", id}, {"email", id + "@pelorin.app"}, {"role", role}};
    if (!name.isUndefined())
        result.insert("name", name);
    return result;
}

// Builds the members reply for a room seen by u1. With a role given, u1 is row 0, Ines (u2, admin)
// row 1 and the nameless u3 (member) row 2; the tests address members by these row numbers. An
// empty role leaves u1 out, so Ines moves up to row 0 and two rows remain.
QJsonArray members(const QString &ownRole)
{
    QJsonArray list{member("u2", "Ines", "admin"), member("u3", QJsonValue::Undefined, "member")};
    if (!ownRole.isEmpty())
        list.prepend(member("u1", "Demo", ownRole));
    return list;
}

// Holds one opened dialog together with the tab and backend it runs on. The tests read the
// dialog's state through `content` and the traffic through `tab.env.backend`.
struct Access
{
    explicit Access(Reply list, bool personal = false)
        : tab(QDateTime(QDate(2025, 1, 5), QTime(15, 0)))
    {
        // The user id and the replies are in place before the dialog opens, because opening it
        // starts the loads. The id u1 is what ties the user to the first entry of `members()`.
        tab.env.settings().put(global::SettingsKeys::userId, QStringLiteral("u1"));
        tab.env.backend.on("GET", membersPath, list);
        // Gives the three changes a default answer of success. A test that needs another outcome
        // registers the same path again after construction, and that later reply is the one used.
        for (const char *action : {"add_member", "remove_member", "change_role"})
            tab.env.backend.on("POST",
                               QStringLiteral("/meet/rooms/r1/%1/").arg(QLatin1String(action)),
                               Reply::json(200, QJsonObject{{"status", "ok"}}));
        page = new QWidget;
        tab.show(page);
        dialog = RoomAccessDialog::open(
            page,
            *tab.env.container,
            MeetingRoom::fromJson(testing::roomJson("r1", "Atlas", personal)));
        content = qobject_cast<RoomAccessDialog *>(dialog->content());
    }

    // Counts the loads of the list and of the own entry together. Tests that expect a reload
    // therefore compare with a count taken just before the change instead of a fixed number.
    int loads() const { return int(tab.env.backend.requestsTo("GET", membersPath).size()); }
    RoomMemberListModel *model() const { return content->memberList()->memberModel(); }
    QString message() const { return tab.frame.currentMessage(); }
    // Returns the JSON body of the latest POST for an action, for example `{"member_id": "u3"}`
    // for "remove_member". At least one such request must have been recorded, as `last()` needs a
    // non-empty list; callers wait for the request count first.
    QJsonObject sent(const char *action) const
    {
        return tab.env.backend
            .requestsTo("POST", QStringLiteral("/meet/rooms/r1/%1/").arg(QLatin1String(action)))
            .last()
            .json()
            .toObject();
    }

    testing::MeetTab tab;
    QWidget *page = nullptr;
    // Becomes null by itself if the dialog is deleted, unlike the plain pointers `page` and
    // `content`, which must not be used after their widgets are gone.
    QPointer<MeetingDialog> dialog;
    RoomAccessDialog *content = nullptr;
};

} // namespace

// Qt Test runs the private slots as tests. A slot named with the suffix `_data` fills the table
// for the slot it is named after, which then runs once per row with `QFETCH` reading the columns.
class RoomAccessDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // Enter presses a focused button through the kit's input rule, as in the program.
    void initTestCase() { pelorin::global::ControlInput::install(qApp); }

    // Lists own entries with the rights that follow from them. The `remove` column is for
    // `mayDelete`, which is separate from removing members: a moderator has it false here, yet
    // gets the remove cross on member rows in `controlsPerRole()`.
    void rights_data()
    {
        QTest::addColumn<QJsonValue>("own");
        QTest::addColumn<bool>("personal");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        // A null value is not an object, so `rights()` turns it into an absent entry; "noRole"
        // below covers the other case, an entry that is there but has no role.
        QTest::newRow("none") << QJsonValue() << false << false << false;
        QTest::newRow("member") << QJsonValue(QJsonObject{{"role", "member"}}) << false << false
                                << false;
        QTest::newRow("moderator")
            << QJsonValue(QJsonObject{{"role", "moderator"}}) << false << true << false;
        QTest::newRow("admin") << QJsonValue(QJsonObject{{"role", "admin"}}) << false << true
                               << true;
        // Differs from "admin" just in the personal flag, which takes away `mayDelete` and leaves
        // `mayEdit` as it was.
        QTest::newRow("adminPersonal")
            << QJsonValue(QJsonObject{{"role", "admin"}}) << true << true << false;
        // The role text "owner" grants neither right; the roles that may edit are admin and
        // moderator.
        QTest::newRow("owner") << QJsonValue(QJsonObject{{"role", "owner"}}) << false << false
                               << false;
        QTest::newRow("noRole") << QJsonValue(QJsonObject{{"name", "x"}}) << false << false
                                << false;
    }

    void rights()
    {
        QFETCH(QJsonValue, own);
        QFETCH(bool, personal);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        // Keeps "no entry" apart from "an entry without a role", since `roleOf` takes an optional
        // and has to cope with both.
        const std::optional<QJsonObject> entry =
            own.isObject() ? std::optional<QJsonObject>(own.toObject()) : std::nullopt;
        const QString role = RoomRights::roleOf(entry);
        QCOMPARE(RoomRights::mayEdit(role), edit);
        QCOMPARE(RoomRights::mayDelete(role, personal), remove);
    }

    void controlsPerRole_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("ownRole");
        QTest::addColumn<bool>("edit");
        QTest::newRow("admin") << 200 << "admin" << true;
        QTest::newRow("moderator") << 200 << "moderator" << true;
        QTest::newRow("member") << 200 << "member" << false;
        QTest::newRow("owner") << 200 << "owner" << false;
        // An empty role makes `members()` leave the user out, so the dialog finds no own entry and
        // must offer no controls.
        QTest::newRow("notInList") << 200 << "" << false;
    }

    // Checks that the add area, the remove cross, the role selector and the role menu appear or
    // stay away together, according to the user's own role.
    void controlsPerRole()
    {
        QFETCH(int, status);
        QFETCH(QString, ownRole);
        QFETCH(bool, edit);
        Access a(Reply::json(status, members(ownRole)));
        QCOMPARE(a.dialog->titleLabel()->text(), QStringLiteral("Access: Atlas"));
        // The list and the own entry arrive independently, so the row count and `mayEdit` are
        // waited for one after the other.
        QTRY_COMPARE(a.model()->rowCount(), ownRole.isEmpty() ? 2 : 3);
        QTRY_COMPARE(a.content->mayEdit(), edit);
        QCOMPARE(a.content->addArea()->isVisible(), edit);
        // The last row is u3 whether or not the user is in the list, so the controls are examined
        // on another member's row and not on the user's own.
        const int last = a.model()->rowCount() - 1;
        const QModelIndex index = a.model()->index(last);
        const QRect rect = a.content->memberList()->visualRect(index);
        // The delegate gives an empty rectangle for a control it does not offer on that row, so
        // emptiness stands for "no cross" here and "no selector" below.
        QCOMPARE(a.content->memberList()->memberDelegate()->deleteRect(rect, index).isEmpty(),
                 !edit);
        QCOMPARE(a.content->memberList()->memberDelegate()->selectorRect(rect, index).isEmpty(),
                 !edit);
        // A moderator is offered "Admin" too, for new members and existing ones.
        if (edit) {
            QCOMPARE(a.content->newRoleBox()->count(), 3);
            QCOMPARE(a.content->newRoleBox()->currentText(), QStringLiteral("Member"));
            QMenu *menu = a.content->memberList()->openRoleMenu(last);
            QVERIFY(menu);
            QCOMPARE(menu->actions().first()->text(), QStringLiteral("Admin"));
            menu->close();
        } else {
            // Without the right to edit, `openRoleMenu` returns null instead of an empty or
            // disabled menu.
            QVERIFY(!a.content->memberList()->openRoleMenu(last));
        }
    }

    // The dialog opens before the user's role is known, with nothing but its close control to
    // take the focus; once loaded the focus moves to the first field (the member search for a
    // manager, the list otherwise), so typing goes where the user expects.
    void focusGoesToTheFirstFieldOnceLoaded_data()
    {
        QTest::addColumn<QString>("ownRole");
        QTest::addColumn<bool>("toSearch");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("member") << "member" << false;
    }

    void focusGoesToTheFirstFieldOnceLoaded()
    {
        QFETCH(QString, ownRole);
        QFETCH(bool, toSearch);
        Access a(Reply::json(200, members(ownRole)));
        // Qt reports a focus widget for the active window, so the focus can't be judged until the
        // frame has become active.
        QVERIFY(QTest::qWaitForWindowActive(&a.tab.frame));
        QTRY_COMPARE(a.model()->rowCount(), 3);
        // The two branches have different pointer types; casting one to `QWidget *` gives the
        // conditional expression a common type.
        QWidget *expected =
            toSearch ? static_cast<QWidget *>(a.content->searchField()) : a.content->memberList();
        QTRY_COMPARE(QApplication::focusWidget(), expected);
    }

    // With a 500 reply neither the list nor the own role can be known, so the dialog shows the
    // error and stays without editing controls. The reply carries no error text, and the expected
    // message ends in the status code.
    void failedMembershipHidesControls()
    {
        Access a(Reply::json(500, QJsonArray{}));
        QTRY_VERIFY(a.content->messageLabel()->isVisible());
        QCOMPARE(
            a.content->messageLabel()->text(),
            QStringLiteral("Error loading members: Exception: Failed to load room members (500)"));
        QVERIFY(!a.content->mayEdit());
        QVERIFY(!a.content->addArea()->isVisible());
    }

    // An empty but successful reply is not an error: a message takes the place of the list view,
    // which is hidden.
    void listStates()
    {
        Access a(Reply::json(200, QJsonArray{}));
        QTRY_COMPARE(a.content->messageLabel()->text(), QStringLiteral("No members yet"));
        QVERIFY(!a.content->memberList()->isVisible());
    }

    void memberWithoutNameShowsUnknown()
    {
        Access a(Reply::json(200, members("admin")));
        QTRY_COMPARE(a.model()->rowCount(), 3);
        // Row 2 is u3, the entry built without a name key.
        QCOMPARE(a.model()->index(2).data(RoomMemberListModel::NameRole).toString(),
                 QStringLiteral("Unknown"));
        // A role outside the three is plain text: no selector.
        QCOMPARE(a.model()->index(0).data(RoomMemberListModel::SelectorRole).toBool(), true);
    }

    void roleOutsideTheThreeHasNoSelector()
    {
        QJsonArray list = members("admin");
        // Appended after the three usual entries, so this member is row 3. Its role is shown as
        // received, it gets no selector, and it can still be removed.
        list.append(member("u9", "Old", "owner"));
        Access a(Reply::json(200, list));
        QTRY_COMPARE(a.model()->rowCount(), 4);
        // Waiting for the right to edit first means that the missing selector comes from the
        // member's role and not from the user's lack of rights.
        QTRY_VERIFY(a.content->mayEdit());
        const QModelIndex owner = a.model()->index(3);
        QCOMPARE(owner.data(RoomMemberListModel::RoleTextRole).toString(), QStringLiteral("owner"));
        QVERIFY(!owner.data(RoomMemberListModel::SelectorRole).toBool());
        QVERIFY(owner.data(RoomMemberListModel::RemovableRole).toBool());
    }

    // Checks that text made up of blanks counts as no search: the field shows its prompt and the
    // backend is not asked.
    void searchSendsNothingForBlanks()
    {
        Access a(Reply::json(200, members("admin")));
        a.tab.env.backend.on("GET", "/users/other-members/", Reply::json(200, QJsonArray{}));
        QTRY_VERIFY(a.content->addArea()->isVisible());
        a.content->searchField()->setFocus();
        a.content->searchField()->setText(QStringLiteral("   "));
        a.content->searchField()->refresh();
        QTRY_COMPARE(a.content->searchField()->statusText(),
                     QStringLiteral("Start typing to search for members"));
        // A request could still be on its way when the status text appears, so the container
        // settles before the absence of requests is checked.
        QVERIFY(testing::waitUntilSettled(*a.tab.env.container));
        QVERIFY(a.tab.env.backend.requestsTo("GET", "/users/other-members/").isEmpty());
    }

    // Rows with titles are checked against the suggestions and rows without them against the
    // status text. In "found" the second user has no `full_name`, so the email serves as its
    // title; in "refused" the reply's `detail` ends up in the status text.
    void search_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("reply");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("statusText");
        QTest::newRow("found") << 200
                               << QJsonValue(QJsonArray{QJsonObject{{"id", 4},
                                                                    {"full_name", "Aiko"},
                                                                    {"email", "a@x"}},
                                                        QJsonObject{{"id", 7}, {"email", "g@x"}}})
                               << QStringList{"Aiko", "g@x"} << QString();
        QTest::newRow("nobody") << 200 << QJsonValue(QJsonArray{}) << QStringList{}
                                << QStringLiteral("No users match your search");
        QTest::newRow("refused") << 403 << QJsonValue(QJsonObject{{"detail", "no"}})
                                 << QStringList{}
                                 << QStringLiteral("Error: Exception: Failed to load users: no");
    }

    void search()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, reply);
        QFETCH(QStringList, titles);
        QFETCH(QString, statusText);
        Access a(Reply::json(200, members("admin")));
        a.tab.env.backend.on("GET", "/users/other-members/", Reply::json(status, reply));
        QTRY_VERIFY(a.content->addArea()->isVisible());
        a.content->searchField()->setFocus();
        a.content->searchField()->setText(QStringLiteral(" ai"));
        a.content->searchField()->refresh();
        // The request has to be recorded before its query is read below, since `first()` needs a
        // non-empty list.
        QTRY_COMPARE(a.tab.env.backend.requestsTo("GET", "/users/other-members/").size(), 1);
        // The text goes as typed, form-encoded (a blank as "+").
        QCOMPARE(a.tab.env.backend.requestsTo("GET", "/users/other-members/")
                     .first()
                     .queryValue("search"),
                 QStringLiteral("+ai"));
        // Empty titles mean that no suggestions are expected, so the outcome is read from the
        // field's status text instead.
        if (titles.isEmpty()) {
            QTRY_COMPARE(a.content->searchField()->statusText(), statusText);
        } else {
            QTRY_COMPARE(a.content->searchField()->suggestions().size(), titles.size());
            QStringList shown;
            for (const global::Suggestion &s : a.content->searchField()->suggestions())
                shown.append(s.title);
            QCOMPARE(shown, titles);
        }
    }

    void addMember_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("added") << 200 << "Member added" << QString();
        // A refused add keeps what was typed, to try again.
        QTest::newRow("refused") << 400
                                 << "Error: Exception: Failed to add member: Already a member"
                                 << QStringLiteral("ai");
    }

    void addMember()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, textAfter);
        Access a(Reply::json(200, members("admin")));
        // Takes the place of the success reply set up by `Access`. The refused row puts its reason
        // under `error`, and that text is expected at the end of the message.
        a.tab.env.backend.on("POST",
                             "/meet/rooms/r1/add_member/",
                             Reply::json(status,
                                         status == 200
                                             ? QJsonObject{{"status", "ok"}}
                                             : QJsonObject{{"error", "Already a member"}}));
        a.tab.env.backend.on(
            "GET",
            "/users/other-members/",
            Reply::json(
                200, QJsonArray{QJsonObject{{"id", 4}, {"full_name", "Aiko"}, {"email", "a@x"}}}));
        QTRY_VERIFY(a.content->addArea()->isVisible());
        // Index 1 is the moderator role, as the request body below confirms. It differs from the
        // preselected "Member", so the test can tell that the chosen role is the one sent.
        a.content->newRoleBox()->setCurrentIndex(1);
        // As a user does: a click into the field, the typing, a click on the suggestion's row.
        testing::clickOn(a.content->searchField());
        testing::typeText(QStringLiteral("ai"));
        QTRY_COMPARE(a.content->searchField()->suggestions().size(), 1);
        // Taken before the suggestion is clicked, so that the reload after the answer shows up as
        // a higher count.
        const int before = a.loads();
        QAbstractItemView *rows = testing::shownSuggestions(a.content->window());
        QVERIFY(rows);
        testing::clickRow(rows, 0);
        QVERIFY(!a.content->searchField()->isPopupVisible());
        // Choosing a suggestion closes the popup but leaves the typed text in the field, which is
        // not replaced by "Aiko". Whether the text is cleared depends on the answer and is checked
        // further down.
        QCOMPARE(a.content->searchField()->text(), QStringLiteral("ai"));
        QTRY_COMPARE(a.tab.env.backend.requestsTo("POST", "/meet/rooms/r1/add_member/").size(), 1);
        // The search reply gives the id as the number 4, while the request carries it as the
        // string "4".
        QCOMPARE(a.sent("add_member"), (QJsonObject{{"member_id", "4"}, {"role", "moderator"}}));
        QTRY_COMPARE(a.message(), message);
        // Applies to both rows: the members load again after a refused add as well as after a
        // successful one.
        QTRY_VERIFY(a.loads() > before);
        QCOMPARE(a.content->searchField()->text(), textAfter);
        // The role for new members stays as chosen.
        QCOMPARE(a.content->newRoleBox()->currentData().toString(), QStringLiteral("moderator"));
    }

    void changeRole()
    {
        Access a(Reply::json(200, members("admin")));
        QTRY_VERIFY(a.content->mayEdit());
        // The own entry and the list load apart: the rows may still be coming.
        QVERIFY(testing::waitUntilSettled(*a.tab.env.container));
        // Row 1 is Ines, an admin. The menu lists admin, moderator and member at positions 0 to 2,
        // so position 0 is the role she already has.
        QMenu *menu = a.content->memberList()->openRoleMenu(1);
        QVERIFY(menu);
        // The member's own role again sends nothing.
        menu->actions().at(0)->trigger();
        // Gives a wrongly sent request time to reach the backend before its absence is checked.
        QVERIFY(testing::waitUntilSettled(*a.tab.env.container));
        QVERIFY(a.tab.env.backend.requestsTo("POST", "/meet/rooms/r1/change_role/").isEmpty());
        menu = a.content->memberList()->openRoleMenu(1);
        const int before = a.loads();
        // Position 2 is the member role, a real change from admin, so this time one request goes
        // out with `new_role` set to "member".
        menu->actions().at(2)->trigger();
        QTRY_COMPARE(a.tab.env.backend.requestsTo("POST", "/meet/rooms/r1/change_role/").size(), 1);
        QCOMPARE(a.sent("change_role"), (QJsonObject{{"member_id", "u2"}, {"new_role", "member"}}));
        QTRY_COMPARE(a.message(), QStringLiteral("Role updated"));
        QTRY_VERIFY(a.loads() > before);
    }

    void removeMember_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("removed") << 200 << "Member removed";
        // The 404 reply has no error text, so the test checks just the start of the message and
        // leaves open what follows the prefix.
        QTest::newRow("refused") << 404 << "Error: Exception: ";
    }

    void removeMember()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        Access a(Reply::json(200, members("admin")));
        a.tab.env.backend.on("POST",
                             "/meet/rooms/r1/remove_member/",
                             Reply::json(status, QJsonObject{{"status", "x"}}));
        QTRY_VERIFY(a.content->mayEdit());
        // The own entry and the list load apart: the rows may still be coming.
        QVERIFY(testing::waitUntilSettled(*a.tab.env.container));
        const int before = a.loads();
        // Row 2 is u3, whose id is expected in the request body.
        a.content->memberList()->requestRemoval(2);
        QTRY_COMPARE(a.tab.env.backend.requestsTo("POST", "/meet/rooms/r1/remove_member/").size(),
                     1);
        QCOMPARE(a.sent("remove_member"), (QJsonObject{{"member_id", "u3"}}));
        QTRY_VERIFY(a.message().startsWith(message));
        // The list reloads either way.
        QTRY_VERIFY(a.loads() > before);
    }

    // A double click on a member's remove cross asks for that one removal, and only once.
    void aDoubleClickOnACrossRemovesOneMember()
    {
        Access a(Reply::json(200, members("admin")));
        QTRY_VERIFY(a.content->mayEdit());
        QVERIFY(testing::waitUntilSettled(*a.tab.env.container));
        RoomMemberListView *list = a.content->memberList();
        const QModelIndex ines = a.model()->index(1);
        // The delegate works out the cross from the row's rectangle, and `visualRect` is in
        // viewport coordinates. That is why the double click goes to the viewport and not to the
        // list widget itself.
        const QRect cross = list->memberDelegate()->deleteRect(list->visualRect(ines), ines);
        QVERIFY(!cross.isEmpty());
        testing::holdDoubleClickOn(list->viewport(), cross.center());
        // Settling first lets a second request, if there were one, be recorded before the count is
        // compared with 1. The scripted member list still holds Ines after the removal, so a
        // reload does not take her row away.
        QVERIFY(testing::waitUntilSettled(*a.tab.env.container));
        const auto removals = a.tab.env.backend.requestsTo("POST", "/meet/rooms/r1/remove_member/");
        QCOMPARE(removals.size(), 1);
        QCOMPARE(removals.first().json().toObject(), (QJsonObject{{"member_id", "u2"}}));
    }

    // A removal still waiting for its answer when everything closes: the container goes first,
    // and the change's end then touches nothing of it (the sanitizer build reads freed memory
    // otherwise).
    void aChangeLeftRunningAtTheEndTouchesNothing()
    {
        Access a(Reply::json(200, members("admin")));
        // A reply that never comes keeps the removal pending, which is the state the test needs
        // when `Access` is torn down.
        a.tab.env.backend.on("POST", "/meet/rooms/r1/remove_member/", Reply::stalled());
        QTRY_VERIFY(a.content->mayEdit());
        QVERIFY(testing::waitUntilSettled(*a.tab.env.container));
        a.content->memberList()->requestRemoval(2);
        // The request must have reached the backend before the function returns. The part under
        // test then runs in the destructor of `a`, after this last check.
        QTRY_COMPARE(a.tab.env.backend.requestsTo("POST", "/meet/rooms/r1/remove_member/").size(),
                     1);
    }

    // Enter, Space and F2 open the role menu of the current row; Delete and Backspace remove its
    // member.
    void memberRowKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("removes");
        QTest::newRow("enter") << int(Qt::Key_Return) << false;
        QTest::newRow("space") << int(Qt::Key_Space) << false;
        QTest::newRow("f2") << int(Qt::Key_F2) << false;
        QTest::newRow("delete") << int(Qt::Key_Delete) << true;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << true;
    }

    void memberRowKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, removes);
        Access a(Reply::json(200, members("admin")));
        a.tab.env.backend.on("POST",
                             "/meet/rooms/r1/remove_member/",
                             Reply::json(200, QJsonObject{{"status", "x"}}));
        QTRY_VERIFY(a.content->mayEdit());
        // The dialog hands the focus to its first field once loaded; the keys go to the list
        // after that.
        QVERIFY(testing::waitUntilSettled(*a.tab.env.container));
        auto *list = a.content->memberList();
        list->setFocus();
        // Removal uses row 2 (u3), the id expected in the request below, and the menu keys use row
        // 1 (Ines).
        list->setCurrentIndex(list->memberModel()->index(removes ? 2 : 1));
        QTest::keyClick(list, Qt::Key(key));
        if (removes) {
            QTRY_COMPARE(
                a.tab.env.backend.requestsTo("POST", "/meet/rooms/r1/remove_member/").size(), 1);
            QCOMPARE(a.sent("remove_member"), (QJsonObject{{"member_id", "u3"}}));
        } else {
            // The menu is found by object name among the list's children, because a key press,
            // unlike `openRoleMenu`, hands back no pointer.
            QTRY_VERIFY(list->findChild<QMenu *>(QStringLiteral("roomMemberRoleMenu")));
            QVERIFY(
                a.tab.env.backend.requestsTo("POST", "/meet/rooms/r1/remove_member/").isEmpty());
        }
    }

    // From the keyboard alone: Tab reaches the member list, the arrows choose a member, and
    // Tab goes on to that member's role picker and remove cross, each a named button that Enter
    // or Space presses; Shift+Tab goes back.
    void rowControlsReachedByTab_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    void rowControlsReachedByTab()
    {
        QFETCH(int, key);
        Access a(Reply::json(200, members("admin")));
        a.tab.env.backend.on("POST",
                             "/meet/rooms/r1/remove_member/",
                             Reply::json(200, QJsonObject{{"status", "x"}}));
        // The keys go to whichever widget has the focus, so the frame has to be the active window
        // before the first Tab.
        a.tab.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&a.tab.frame));
        QTRY_VERIFY(a.content->mayEdit());
        QVERIFY(testing::waitUntilSettled(*a.tab.env.container));
        auto *list = a.content->memberList();
        const auto focused = [] {
            return QApplication::focusWidget();
        };
        const auto focusedName = [&] {
            return focused() ? focused()->accessibleName() : QString();
        };
        // The limit of 40 steps makes a broken Tab order fail at the comparison below instead of
        // looping for ever.
        for (int step = 0; step < 40 && focused() != list; ++step)
            testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focused(), list);
        // Home followed by Down lands on row 1, Ines, whichever row was current when the list took
        // the focus.
        testing::tapKey(Qt::Key_Home);
        testing::tapKey(Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        QVERIFY(list->currentIndex()
                    .data(Qt::AccessibleDescriptionRole)
                    .toString()
                    .contains(QStringLiteral("Tab reaches the role and Remove")));

        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Role of Ines: Admin"));
        testing::tapKey(key);
        QMenu *menu = nullptr;
        // The lookup is repeated on each try, since the menu may not exist yet right after the key
        // press; it also has to be visible before Escape is sent to it.
        QTRY_VERIFY((menu = list->findChild<QMenu *>(QStringLiteral("roomMemberRoleMenu")))
                    && menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        // Closing the menu gives the focus back to the list and not to the role button, so two
        // Tabs are needed to reach Remove: the first goes to the role, the second to the cross.
        QTRY_COMPARE(focused(), list);

        testing::tapKey(Qt::Key_Tab);
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Remove Ines"));
        testing::pressChord({Qt::Key_Shift}, Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Role of Ines: Admin"));
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Remove Ines"));
        // Tab from the last control goes on out of the list; Shift+Tab comes back to the row.
        testing::tapKey(Qt::Key_Tab);
        // The focus must have left the list and its child widgets too, because a row control
        // inside the list would also differ from `list` itself.
        QVERIFY(focused() && focused() != list && !list->isAncestorOf(focused()));
        testing::pressChord({Qt::Key_Shift}, Qt::Key_Tab);
        // Coming back lands on the list with Ines still current, not on her Remove button, so it
        // again takes two Tabs to get there.
        QCOMPARE(focused(), list);
        QCOMPARE(list->currentIndex().row(), 1);
        testing::tapKey(Qt::Key_Tab);
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Remove Ines"));
        // Confirms that moving the focus across the Remove button has not pressed it, so the
        // request counted below comes from the key press alone.
        QVERIFY(a.tab.env.backend.requestsTo("POST", "/meet/rooms/r1/remove_member/").isEmpty());
        testing::tapKey(key);
        QTRY_COMPARE(a.tab.env.backend.requestsTo("POST", "/meet/rooms/r1/remove_member/").size(),
                     1);
        QCOMPARE(a.sent("remove_member"), (QJsonObject{{"member_id", "u2"}}));
        QVERIFY(testing::waitUntilSettled(*a.tab.env.container));
    }

    // Checks that a user who lowers their own role loses the controls at once, without opening the
    // dialog again.
    void ownChangeReloadsTheOwnEntry()
    {
        Access a(Reply::json(200, members("admin")));
        QTRY_VERIFY(a.content->mayEdit());
        // The own entry and the list each asked once.
        QTRY_COMPARE(a.loads(), 2);
        // Both answers applied before the list is used.
        QVERIFY(testing::waitUntilSettled(*a.tab.env.container));
        // From here the backend reports u1 as a plain member. The swap comes after the first
        // answers have been applied; made earlier, it could answer the first load, and the user
        // would never have had the right to edit.
        a.tab.env.backend.on("GET", membersPath, Reply::json(200, members("member")));
        QMenu *menu = a.content->memberList()->openRoleMenu(0);
        // Row 0 is the user's own entry and position 2 the member role. The change request gets
        // the success reply from `Access`, and `mayEdit` turns false once the own entry has been
        // read again.
        menu->actions().at(2)->trigger();
        QTRY_VERIFY(!a.content->mayEdit());
        QVERIFY(!a.content->addArea()->isVisible());
    }
};

// Generates `main()` with a `QApplication`, which the widgets need. The moc output is included
// below it because the `Q_OBJECT` class is defined in a source file and not in a header.
QTEST_MAIN(RoomAccessDialogTest)
#include "room_access_dialog_test.moc"
