/*
 * Drives the corvale management screen, its member list and its dialog through real clicks and key
 * presses, with canned replies in place of a server. Most tests follow one path: build a corvale
 * as JSON, register the replies, open the screen, act on it, then check the recorded requests, the
 * message shown and the state of the widgets. Replies have to be registered before the step that
 * sends the request, and the loaded data has to be in place before the widgets are read. The tests
 * share helpers but no fields, so what one test sets up does not reach the next through this
 * class.
 */
#include "core/screens/manage_corvale_screen.h"

#include "core/models/corvale_member.h"
#include "core/screens/corvale_member_delegate.h"
#include "core/screens/corvale_member_list_model.h"
#include "core/screens/corvale_member_list_view.h"
#include "core/screens/corvale_members_card.h"
#include "core/screens/invite_rows_editor.h"
#include "core/services/corvale_service.h"
#include "global/services/settings_keys.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/control_input.h"
#include "global/widgets/panel_dialog.h"
#include "global/widgets/type_ahead_field.h"
#include "platform/boxes/box.h"
#include "tests/core/screens/screen_harness.h"
#include "tests/support/user_input.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace pelorin;
using core::ManageCorvaleScreen;
using testing::Reply;
using testing::ScreenHarness;
namespace SettingsKeys = global::SettingsKeys;

namespace {

// Loading uses GET on this path and saving uses PATCH on it, so the tests tell the two apart by
// method when they count requests.
const QString corvalePath = QStringLiteral("/core/corvales/c1/");

QJsonObject member(int membershipId, int userId, const QString &role, const QString &name)
{
    return QJsonObject{{"id", membershipId},
                       {"role", role},
                       {"user",
                        QJsonObject{{"id", userId},
                                    {"full_name", name},
                                    {"email", name.toLower() + QStringLiteral("@ex.com")},
                                    {"availability_status", "available"}}}};
}

// The defaults give a public corvale without a logo, so a test names these values only when they
// matter to it.
QJsonObject corvale(const QJsonArray &members,
                    const QJsonValue &logo = QJsonValue::Null,
                    const QString &privacy = QStringLiteral("public"))
{
    return QJsonObject{
        {"id", "c1"}, {"name", "Crew"}, {"privacy", privacy}, {"logo", logo}, {"members", members}};
}

/// The user 1 is "Me" with role; 2 is an owner and 3 an admin.
QJsonArray team(const QString &myRole)
{
    // The order here is the row order in the list: Me is row 0, Olga row 1 and Adam row 2. Several
    // tests address rows by these numbers, so a new member belongs at the end, and the expected
    // counts and role maps have to follow.
    return QJsonArray{member(10, 1, myRole, QStringLiteral("Me")),
                      member(20, 2, QStringLiteral("owner"), QStringLiteral("Olga")),
                      member(30, 3, QStringLiteral("admin"), QStringLiteral("Adam"))};
}

// Prepares a signed-in user and the reply for loading the corvale, but opens no screen. A test can
// therefore add more replies and settings before it calls openScreen. The caller owns the harness
// and must keep it alive as long as it uses the screen.
std::unique_ptr<ScreenHarness> manageHarness(const QJsonObject &data)
{
    // The start location is /home. The extra route is where the deletion test lands when no live
    // corvale is left.
    auto harness = std::make_unique<ScreenHarness>(
        QStringLiteral("/home"),
        [](platform::ProviderContainer &) { return new QWidget; },
        QStringList{QStringLiteral("/new/corvale")});
    harness->env.storeToken(QStringLiteral("tok"));
    // The stored id is padded with spaces on purpose: the role checks pass only if the screen
    // still matches it with user id 1.
    harness->env.settings().put(SettingsKeys::userId, QStringLiteral(" 1 "));
    harness->env.backend.on(QStringLiteral("GET"), corvalePath, Reply::json(200, data));
    return harness;
}

// Shows the screen on the harness's current page and returns once loading has ended or five
// seconds have passed. The size leaves room for the whole form, so that clicks hit visible
// controls.
ManageCorvaleScreen *openScreen(ScreenHarness &harness)
{
    auto *screen = new ManageCorvaleScreen(
        *harness.env.container, QStringLiteral("c1"), harness.view->currentPage());
    screen->resize(900, 1200);
    screen->show();
    // The spy is attached before isLoading is read. No events run between the two lines, so the
    // signal cannot slip through, and a load that is already over does not cost the full wait.
    QSignalSpy loaded(screen, &ManageCorvaleScreen::loaded);
    if (screen->isLoading())
        loaded.wait(5000);
    return screen;
}

// Asks whether the widget would show within the screen, whatever the state of the windows above
// it. A widget that does not exist counts as hidden, so an expected false holds both for a hidden
// control and for one that was not created.
bool isShown(ManageCorvaleScreen *screen, const char *name)
{
    auto *widget = screen->findChild<QWidget *>(QString::fromLatin1(name));
    return widget && widget->isVisibleTo(screen);
}

// Keeps the order of the box, because the tests compare it with an ordered list of roles.
QStringList items(QComboBox *box)
{
    QStringList result;
    for (int index = 0; index < box->count(); ++index)
        result.append(box->itemText(index));
    return result;
}

core::CorvaleMemberListView *memberList(ManageCorvaleScreen *screen)
{
    return screen->membersCard()->memberList();
}

/// The rows the user may change, by row number.
QList<int> editableRows(ManageCorvaleScreen *screen)
{
    // Reads the model's own flag instead of trying to open menus, so the count can be checked
    // before a menu appears.
    QList<int> rows;
    const core::CorvaleMemberListModel *model = memberList(screen)->memberModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row).data(core::CorvaleMemberListModel::EditableRole).toBool())
            rows.append(row);
    }
    return rows;
}

// Returns the labels in menu order. Other tests trigger actions by position, which depends on the
// same order.
QStringList menuItems(QMenu *menu)
{
    QStringList result;
    for (const QAction *action : menu->actions())
        result.append(action->text());
    return result;
}

// Waits for a confirmation to appear and presses one of its buttons. On a timeout the macro
// records the failure and returns from this helper only, so the caller goes on to its next line.
void answerConfirm(bool yes)
{
    global::ConfirmDialog *dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog =
                                  [] {
                                      // The search is repeated on each poll because the dialog may
                                      // open only after later events have run.
                                      for (QWidget *top : QApplication::topLevelWidgets()) {
                                          // findChild looks at descendants and not at the object
                                          // itself, so this finds a confirmation nested inside
                                          // some top-level window. One that is present but hidden
                                          // is passed over.
                                          if (auto *found =
                                                  top->findChild<global::ConfirmDialog *>())
                                              if (found->isVisible())
                                                  return found;
                                      }
                                      // The cast gives both return statements the same type, which
                                      // the lambda needs for its return type to be deduced.
                                      return static_cast<global::ConfirmDialog *>(nullptr);
                                  }())
                                 != nullptr,
                             5000);
    QTest::mouseClick(yes ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without the ending, which then runs once per row.
class ManageCorvaleScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // Enter presses a focused button through the kit's input rule, as in the program.
    void initTestCase() { pelorin::global::ControlInput::install(qApp); }

    // The selectors column is the number of rows whose role the user may change. The roleItems
    // column is what that user may hand out, in menu order.
    void rightsFollowRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("deleter");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("roleItems");
        QTest::addColumn<int>("selectors");
        const QStringList all{"Admin", "Moderator", "Member"};
        // Me, an owner and an admin: a lone admin is locked, and every admin for a moderator.
        QTest::newRow("member") << "member" << false << false << "Corvale Members" << QStringList()
                                << 0;
        // A moderator cannot hand out Admin, so the choices start at Moderator. Of the three rows
        // Adam's is locked, which leaves Me and Olga.
        QTest::newRow("moderator") << "moderator" << true << false << "Manage Members"
                                   << QStringList{"Moderator", "Member"} << 2;
        // Here Me and Adam are both admins, so neither is the last one and all 3 rows can change.
        // In the owner row Adam is the only admin, so his row is locked and 3 - 1 = 2 remain.
        QTest::newRow("admin") << "admin" << true << true << "Manage Members" << all << 3;
        QTest::newRow("owner") << "owner" << true << true << "Manage Members" << all << 2;
    }

    // Opens the same team under each role and compares what is enabled, shown and offered. Editing
    // the name, saving, adding and inviting go with the manager flag, and deleting with its own
    // flag, since a moderator manages but may not delete.
    void rightsFollowRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, manager);
        QFETCH(bool, deleter);
        QFETCH(QString, heading);
        QFETCH(QStringList, roleItems);
        QFETCH(int, selectors);
        auto harness = manageHarness(corvale(team(role)));
        ManageCorvaleScreen *screen = openScreen(*harness);
        QCOMPARE(screen->role(), role);
        QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("corvaleNameField"))->isEnabled(),
                 manager);
        QCOMPARE(isShown(screen, "saveChangesButton"), manager);
        QCOMPARE(isShown(screen, "addMemberSearch"), manager);
        QCOMPARE(screen->findChild<core::InviteRowsEditor *>()->isVisibleTo(screen), manager);
        QCOMPARE(isShown(screen, "deleteCorvaleButton"), deleter);
        // Leaving and copying the link do not depend on the role. The link shows here because the
        // corvale is public.
        QVERIFY(isShown(screen, "leaveCorvaleButton"));
        QVERIFY(isShown(screen, "copyInviteLinkButton"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("membersHeading"))->text(), heading);
        const QList<int> rows = editableRows(screen);
        QCOMPARE(rows.size(), selectors);
        if (manager) {
            QCOMPARE(items(screen->findChild<QComboBox *>(QStringLiteral("addRoleSelector"))),
                     roleItems);
            // The menu of each editable row has to offer the same roles as the selector for a new
            // member. It is closed before the next row is tried, so that no popup is left open
            // over the list.
            for (int row : rows) {
                QMenu *menu = memberList(screen)->openRoleMenu(row);
                QVERIFY(menu);
                QCOMPARE(menuItems(menu), roleItems);
                menu->close();
            }
        } else {
            // A plain member sees the roles as lower-case text, in row order, instead of controls.
            QStringList shown;
            const core::CorvaleMemberListModel *model = memberList(screen)->memberModel();
            for (int row = 0; row < model->rowCount(); ++row)
                shown.append(
                    model->index(row).data(core::CorvaleMemberListModel::RoleTextRole).toString());
            QCOMPARE(shown, (QStringList{"member", "owner", "admin"}));
            // A row the user may not change yields a null menu, so callers have to check the
            // result before using it.
            QVERIFY(!memberList(screen)->openRoleMenu(0));
        }
        // The helper returns a list of faults. An empty list passes, and otherwise the joined text
        // becomes the failure message.
        QVERIFY2(ScreenHarness::accessibilityFaults(screen).isEmpty(),
                 qPrintable(ScreenHarness::accessibilityFaults(screen).join(", ")));
    }

    // Sets the logo the corvale arrives with and the bytes the user picks against the value
    // expected in the PATCH body. An undefined value stands for an absent key, because
    // QJsonObject::value returns just that when the key is missing.
    void saveSendsLogoOnlyAsImageData_data()
    {
        QTest::addColumn<QJsonValue>("loaded");
        QTest::addColumn<QByteArray>("picked");
        QTest::addColumn<QJsonValue>("sent");
        // Picked bytes take precedence over the loaded address and go out as a data URL. Three
        // bytes make four base64 characters, with no padding.
        QTest::newRow("picked") << QJsonValue("https://cdn.ex.com/a.png") << QByteArray("\xff\xd8J")
                                << QJsonValue(
                                       QStringLiteral("data:image/png;base64,")
                                       + QString::fromLatin1(QByteArray("\xff\xd8J").toBase64()));
        QTest::newRow("httpAddress") << QJsonValue("https://cdn.ex.com/a.png") << QByteArray()
                                     << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("relativePath") << QJsonValue("/media/logos/a.png") << QByteArray()
                                      << QJsonValue(QJsonValue::Undefined);
        // Base64 text without the data prefix is treated like an address and left out of the
        // request.
        QTest::newRow("bareBase64")
            << QJsonValue("iVBORw0KGgo=") << QByteArray() << QJsonValue(QJsonValue::Undefined);
        // A logo that arrives as a data URL is sent back unchanged, although nothing was picked.
        QTest::newRow("dataUrl") << QJsonValue("data:image/png;base64,iVBO") << QByteArray()
                                 << QJsonValue("data:image/png;base64,iVBO");
        QTest::newRow("none") << QJsonValue(QJsonValue::Null) << QByteArray()
                              << QJsonValue(QJsonValue::Undefined);
    }

    // Saves once per logo case and inspects the whole body, so the other fields are checked along
    // with the logo. The name and roles are left untouched and must still be sent.
    void saveSendsLogoOnlyAsImageData()
    {
        QFETCH(QJsonValue, loaded);
        QFETCH(QByteArray, picked);
        QFETCH(QJsonValue, sent);
        auto harness = manageHarness(corvale(team(QStringLiteral("admin")), loaded));
        harness->env.backend.on(
            QStringLiteral("PATCH"), corvalePath, Reply::json(200, QJsonObject{}));
        ManageCorvaleScreen *screen = openScreen(*harness);
        // Created before the click, so that a close request cannot come before anyone is
        // listening.
        QSignalSpy closed(screen, &ManageCorvaleScreen::closeRequested);
        if (!picked.isEmpty())
            screen->setPickedLogo(picked);
        auto *rows = screen->findChild<core::InviteRowsEditor *>();
        // The editor already has a row 0, as the next test uses it without adding one. With two
        // more rows and only row 1 filled in, the blank rows have to be dropped, leaving one
        // address in invitedEmails.
        rows->addRow();
        rows->addRow();
        rows->lineEdit(1)->setText(QStringLiteral("new@ex.com"));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("saveChangesButton")),
                          Qt::LeftButton);
        QVERIFY(closed.wait(5000));
        QCOMPARE(harness->frame.currentMessage(), QStringLiteral("Corvale updated successfully!"));
        const auto patches = harness->env.backend.requestsTo(QStringLiteral("PATCH"), corvalePath);
        // Exactly one request shows that a single click does not save twice, and makes it sound to
        // inspect the first one alone.
        QCOMPARE(patches.size(), 1);
        const QJsonObject body = patches.first().json().toObject();
        QCOMPARE(body.value("logo"), sent);
        QCOMPARE(body.value("name").toString(), QStringLiteral("Crew"));
        QCOMPARE(body.value("isPublic").toBool(), true);
        QCOMPARE(body.value("invitedEmails").toArray(), QJsonArray{QStringLiteral("new@ex.com")});
        // Roles are keyed by membership id as a string, not by user id: Me is "10" and not "1".
        // All members are listed, including those whose role did not change.
        QCOMPARE(body.value("memberRoles").toObject(),
                 (QJsonObject{{"10", "admin"}, {"20", "owner"}, {"30", "admin"}}));
    }

    // The error appears as soon as the text is set, before any attempt to save. The click on save
    // must then send nothing.
    void invalidInviteRowBlocksSave()
    {
        auto harness = manageHarness(corvale(team(QStringLiteral("admin"))));
        ManageCorvaleScreen *screen = openScreen(*harness);
        auto *rows = screen->findChild<core::InviteRowsEditor *>();
        rows->lineEdit(0)->setText(QStringLiteral("abc"));
        QCOMPARE(rows->error(0), QStringLiteral("Invalid email"));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("saveChangesButton")),
                          Qt::LeftButton);
        // Gives a request that was queued by the click a chance to be recorded; without this the
        // empty check could pass too early.
        QCoreApplication::processEvents();
        QVERIFY(harness->env.backend.requestsTo(QStringLiteral("PATCH"), corvalePath).isEmpty());
    }

    void lastAdminCannotLeave()
    {
        // Me is the only admin. Olga's presence as an owner does not lift the rule, since an owner
        // does not count as an admin here.
        const QJsonArray members{member(10, 1, QStringLiteral("admin"), QStringLiteral("Me")),
                                 member(20, 2, QStringLiteral("owner"), QStringLiteral("Olga"))};
        auto harness = manageHarness(corvale(members));
        ManageCorvaleScreen *screen = openScreen(*harness);
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("leaveCorvaleButton")),
                          Qt::LeftButton);
        // The refusal comes after the user has confirmed, and it is decided in the program: no
        // leave request goes out.
        answerConfirm(true);
        QCOMPARE(harness->waitForMessage(),
                 QStringLiteral("You are the last admin and cannot leave the corvale."));
        QVERIFY(harness->env.backend
                    .requestsTo(QStringLiteral("POST"), QStringLiteral("/core/corvales/c1/leave/"))
                    .isEmpty());
    }

    // The team still has Adam as its only admin, but the one leaving is an owner, so the last
    // admin rule does not apply. After the reply the screen asks to be closed.
    void ownerLeaves()
    {
        auto harness = manageHarness(corvale(team(QStringLiteral("owner"))));
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/core/corvales/c1/leave/"),
                                Reply::json(200, QJsonObject{}));
        ManageCorvaleScreen *screen = openScreen(*harness);
        QSignalSpy closed(screen, &ManageCorvaleScreen::closeRequested);
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("leaveCorvaleButton")),
                          Qt::LeftButton);
        answerConfirm(true);
        QVERIFY(closed.wait(5000));
        QCOMPARE(harness->frame.currentMessage(), QStringLiteral("You left the corvale"));
    }

    void deleteMovesToFirstLiveCorvaleOrNewCorvale_data()
    {
        QTest::addColumn<QJsonArray>("memberships");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("location");
        // The deleted corvale comes first in the list, so the test fails if the first entry is
        // taken without looking at is_deleted.
        const QJsonObject deleted{{"corvale", QJsonObject{{"id", "c1"}, {"is_deleted", true}}}};
        // The id is a number here and a string above. The current workspace is expected as text,
        // so 5 has to become "5".
        const QJsonObject live{{"corvale", QJsonObject{{"id", 5}, {"is_deleted", false}}}};
        QTest::newRow("live") << QJsonArray{deleted, live} << "5"
                              << "/home";
        QTest::newRow("none") << QJsonArray{deleted} << ""
                              << "/new/corvale";
    }

    // Deletes the current corvale and follows what comes next: the memberships are fetched, the
    // first live one becomes current, and the location changes to match. With none left, the
    // current workspace is empty and the user is taken to the page for a new corvale.
    void deleteMovesToFirstLiveCorvaleOrNewCorvale()
    {
        QFETCH(QJsonArray, memberships);
        QFETCH(QString, current);
        QFETCH(QString, location);
        auto harness = manageHarness(corvale(team(QStringLiteral("owner"))));
        // Makes the corvale about to be deleted the current one, so a stale "c1" would show up in
        // the checks below.
        harness->env.settings().put(SettingsKeys::currentWorkspaceId, QStringLiteral("c1"));
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/core/corvales/c1/delete/"),
                                Reply::json(200, QJsonObject{}));
        harness->env.backend.on(QStringLiteral("GET"),
                                QStringLiteral("/core/corvales/member/"),
                                Reply::json(200, memberships));
        ManageCorvaleScreen *screen = openScreen(*harness);
        QSignalSpy closed(screen, &ManageCorvaleScreen::closeRequested);
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("deleteCorvaleButton")),
                          Qt::LeftButton);
        answerConfirm(true);
        QVERIFY(closed.wait(5000));
        QVERIFY(harness->waitForLocation(location));
        QCOMPARE(harness->env.container->read(core::currentWorkspaceProvider), current);
        // With no corvale left the key has to be gone from the settings; an empty string stored
        // under it would fail.
        QCOMPARE(harness->env.settings().contains(SettingsKeys::currentWorkspaceId),
                 !current.isEmpty());
        QCOMPARE(
            harness->env.backend
                .requestsTo(QStringLiteral("POST"), QStringLiteral("/core/corvales/c1/delete/"))
                .size(),
            1);
    }

    // Uses a plain member, since copying the link takes no managing rights.
    void copyPutsLinkOnClipboardAndBannerGoes()
    {
        auto harness = manageHarness(corvale(team(QStringLiteral("member"))));
        ManageCorvaleScreen *screen = openScreen(*harness);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("inviteLink"))->text(),
                 ManageCorvaleScreen::inviteLink());
        // The link comes from a static function that takes no corvale, so it is the same whichever
        // one is open.
        QVERIFY(ManageCorvaleScreen::inviteLink().endsWith(QStringLiteral("/corvale/invitation/")
                                                           + QStringLiteral("qTRwP415")));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("copyInviteLinkButton")),
                          Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), ManageCorvaleScreen::inviteLink());
        // Searched from the window, because the banner need not be a child of the screen.
        QLabel *banner =
            screen->window()->findChild<QLabel *>(QStringLiteral("inviteCopiedBanner"));
        QVERIFY(banner);
        QCOMPARE(banner->text(), QStringLiteral("Invite link copied!"));
        // The banner is expected to be destroyed, not just hidden, within four seconds and without
        // any action from the user.
        QSignalSpy gone(banner, &QObject::destroyed);
        QVERIFY(gone.wait(4000));
    }

    // Even an admin sees neither the link nor its copy button when the corvale is private, so
    // privacy decides here and not the role.
    void privateCorvaleHidesLink()
    {
        auto harness = manageHarness(
            corvale(team(QStringLiteral("admin")), QJsonValue::Null, QStringLiteral("private")));
        ManageCorvaleScreen *screen = openScreen(*harness);
        QVERIFY(!screen->isPublic());
        QVERIFY(!isShown(screen, "inviteLink"));
        QVERIFY(!isShown(screen, "copyInviteLinkButton"));
    }

    void changeRoleAndRemove()
    {
        // With two admins neither is the last one, so both rows can be edited. A single admin
        // would be locked, and the menu calls below would get null.
        const QJsonArray two{member(10, 1, QStringLiteral("admin"), QStringLiteral("Me")),
                             member(30, 3, QStringLiteral("admin"), QStringLiteral("Adam"))};
        auto harness = manageHarness(corvale(two));
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/core/corvales/c1/change-role/"),
                                Reply::json(200, QJsonObject{}));
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/core/corvales/c1/remove-member/"),
                                Reply::json(200, QJsonObject{}));
        ManageCorvaleScreen *screen = openScreen(*harness);
        QCOMPARE(editableRows(screen), (QList<int>{0, 1}));
        // The same role sends nothing.
        memberList(screen)->openRoleMenu(1)->actions().at(0)->trigger();
        // Lets a wrongly sent request reach the backend before its absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(harness->env.backend
                    .requestsTo(QStringLiteral("POST"),
                                QStringLiteral("/core/corvales/c1/change-role/"))
                    .isEmpty());
        // Position 1 is Moderator, as the menu runs Admin, Moderator, Member. The request carries
        // the role in lower case.
        memberList(screen)->openRoleMenu(1)->actions().at(1)->trigger();
        QCOMPARE(harness->waitForMessage(), QStringLiteral("Role updated for Adam"));
        // The change is followed by another request for the corvale itself, so the list comes from
        // the server and not from a local edit.
        QCOMPARE(harness->env.backend.lastRequest().path, corvalePath);
        const auto changes = harness->env.backend.requestsTo(
            QStringLiteral("POST"), QStringLiteral("/core/corvales/c1/change-role/"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().json().toObject(),
                 (QJsonObject{{"member_id", "30"}, {"role", "moderator"}}));

        // The canned reply still holds both members after the role change, so Adam is still in row
        // 1 when the Delete key is pressed.
        core::CorvaleMemberListView *list = memberList(screen);
        list->setFocus();
        list->setCurrentIndex(list->memberModel()->index(1));
        QTest::keyClick(list, Qt::Key_Delete);
        answerConfirm(true);
        // A spy counts only the messages shown from here on, so the earlier "Role updated" text
        // cannot satisfy the check.
        QSignalSpy shown(&harness->frame, &global::AppFrame::messageShown);
        QVERIFY(shown.wait(5000));
        QCOMPARE(shown.first().first().toString(), QStringLiteral("Member removed"));
        const auto removals = harness->env.backend.requestsTo(
            QStringLiteral("POST"), QStringLiteral("/core/corvales/c1/remove-member/"));
        QCOMPARE(removals.size(), 1);
        QCOMPARE(removals.first().json().toObject(), (QJsonObject{{"member_id", "30"}}));
    }

    // Both calls make the screen load the corvale again, and that is what puts unsaved edits at
    // risk.
    void memberCallsKeepUnsavedEdits_data()
    {
        QTest::addColumn<bool>("addsMember");
        QTest::newRow("addMember") << true;
        QTest::newRow("changeRole") << false;
    }

    // Edits the name and the privacy without saving, then makes a member call. The reload brings
    // back "Crew" and public from the canned reply, so the edits survive only if the screen keeps
    // them apart from the fresh data.
    void memberCallsKeepUnsavedEdits()
    {
        QFETCH(bool, addsMember);
        auto harness = manageHarness(corvale(team(QStringLiteral("admin"))));
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/core/corvales/c1/add-member/"),
                                Reply::json(201, QJsonObject{}));
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/core/corvales/c1/change-role/"),
                                Reply::json(200, QJsonObject{}));
        ManageCorvaleScreen *screen = openScreen(*harness);
        auto *name = screen->findChild<QLineEdit *>(QStringLiteral("corvaleNameField"));
        name->setText(QStringLiteral("Renamed crew"));
        QTest::mouseClick(screen->findChild<QWidget *>(QStringLiteral("privateChip")),
                          Qt::LeftButton);
        QVERIFY(!screen->isPublic());
        // Counts the loads so far, so that the reload is recognised as one more and not confused
        // with the first load.
        const int loads =
            harness->env.backend.requestsTo(QStringLiteral("GET"), corvalePath).size();
        if (addsMember) {
            auto *search =
                screen->findChild<global::TypeAheadField *>(QStringLiteral("addMemberSearch"));
            // Emits the signal directly in place of typing and choosing. The last field carries
            // the user as JSON, with the id and email of someone who is not yet in the team.
            emit search->suggestionChosen(
                global::Suggestion{QStringLiteral("Nina"),
                                   QStringLiteral("nina@ex.com"),
                                   QVariant(QJsonObject{{"id", 4}, {"email", "nina@ex.com"}})});
        } else {
            // Row 1 is Olga and action 1 is Moderator, a real change from owner, so a request is
            // sent.
            memberList(screen)->openRoleMenu(1)->actions().at(1)->trigger();
        }
        // Waits for the reload request first and then for a message, so the reply can be handled
        // before the fields are read. The message text does not matter here.
        QTRY_COMPARE(harness->env.backend.requestsTo(QStringLiteral("GET"), corvalePath).size(),
                     loads + 1);
        harness->waitForMessage();
        QCOMPARE(name->text(), QStringLiteral("Renamed crew"));
        QVERIFY(!screen->isPublic());
    }

    // The erased column is the number of Backspace presses after typing, and looksUp tells whether
    // the search path may be asked at all.
    void searchStatusTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("erased");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("looksUp");
        QTest::newRow("spacesOnly")
            << "   " << 0 << 200 << "Start typing to search for members" << false;
        // Two letters and two erasures leave the field empty. Since no lookup is allowed, the
        // typing itself must not send one at once.
        QTest::newRow("typedThenErased")
            << "ab" << 2 << 200 << "Start typing to search for members" << false;
        QTest::newRow("noMatch") << "zz" << 0 << 200 << "No users match your search" << true;
        // The shown text includes the body of the error reply, so it changes with the detail
        // registered in the test.
        QTest::newRow("failure") << "zz" << 0 << 500
                                 << "Error: Exception: Failed to search users: {\"detail\":\"no\"}"
                                 << true;
    }

    // Types into the search field and checks both the status text and whether a request went out.
    // Blank input has to be answered without asking the server.
    void searchStatusTexts()
    {
        QFETCH(QString, typed);
        QFETCH(int, erased);
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(bool, looksUp);
        auto harness = manageHarness(corvale(team(QStringLiteral("admin"))));
        const QString searchPath = QStringLiteral("/users/users");
        if (status == 200)
            harness->env.backend.on(
                QStringLiteral("GET"), searchPath, Reply::json(200, QJsonArray{}));
        else
            harness->env.backend.on(
                QStringLiteral("GET"), searchPath, Reply::detail(status, QStringLiteral("no")));
        ManageCorvaleScreen *screen = openScreen(*harness);
        auto *search =
            screen->findChild<global::TypeAheadField *>(QStringLiteral("addMemberSearch"));
        search->setFocus();
        QTest::keyClicks(search, typed);
        for (int i = 0; i < erased; ++i)
            QTest::keyClick(search, Qt::Key_Backspace);
        search->refresh();
        // Polled, because the answer to a lookup arrives only after further events have run.
        QTRY_COMPARE_WITH_TIMEOUT(search->statusText(), shown, 5000);
        QVERIFY(search->isPopupVisible());
        QCOMPARE(!harness->env.backend.requestsTo(QStringLiteral("GET"), searchPath).isEmpty(),
                 looksUp);
    }

    void dialogSitsOverTheWindowAndEscapeCloses()
    {
        auto harness = manageHarness(corvale(team(QStringLiteral("admin"))));
        // A fixed window size gives the geometry below known numbers.
        harness->frame.resize(800, 600);
        harness->frame.move(0, 0);
        // A QPointer turns null when the dialog is destroyed, which is how the end of the test
        // sees that it was deleted and not only hidden.
        QPointer<global::PanelDialog> dialog = ManageCorvaleScreen::openDialog(
            harness->view->currentPage(), *harness.get()->env.container, QStringLiteral("c1"));
        QVERIFY(dialog && dialog->isVisible());
        // Drawn inside the window, over all of it, the panel 20 px in from its edges.
        QVERIFY(!dialog->isWindow());
        QCOMPARE(dialog->window(), harness->frame.window());
        QCOMPARE(dialog->geometry(), harness->frame.window()->rect());
        const QRect panel = dialog->panel()->geometry();
        QCOMPARE(panel.top(), 20);
        QCOMPARE(panel.left(), 20);
        // QRect::right is the last column inside the rectangle, one less than left plus width. In
        // a dialog 800 wide the panel ends at 779, which leaves columns 780 to 799, 20 px, free.
        QCOMPARE(panel.right(), dialog->width() - 21);
        auto *screen = dialog->findChild<ManageCorvaleScreen *>();
        QSignalSpy loaded(screen, &ManageCorvaleScreen::loaded);
        if (screen->isLoading())
            QVERIFY(loaded.wait(5000));
        auto *close = dialog->findChild<QWidget *>(QStringLiteral("closeButton"));
        // The button has to be visible and reachable with Tab, so that closing does not depend on
        // knowing about Escape.
        QVERIFY(close && close->isVisibleTo(dialog) && (close->focusPolicy() & Qt::TabFocus));
        QCOMPARE(close->accessibleName(), QStringLiteral("Close"));
        QVERIFY2(ScreenHarness::accessibilityFaults(dialog).isEmpty(),
                 qPrintable(ScreenHarness::accessibilityFaults(dialog).join(", ")));
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Retried, since the deletion may be deferred until the event loop runs.
        QTRY_VERIFY(!dialog);
    }

    void rowsNameWhatTheyDraw()
    {
        auto harness = manageHarness(corvale(team(QStringLiteral("admin"))));
        ManageCorvaleScreen *screen = openScreen(*harness);
        const core::CorvaleMemberListModel *model = memberList(screen)->memberModel();
        // The row is drawn rather than made of widgets, so a screen reader depends on this text.
        // It joins the name, the email, the availability and the role, with the last two
        // capitalised for display.
        QCOMPARE(model->index(2).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Adam, adam@ex.com \u2022 Available, Admin"));
        QVERIFY(!model->index(1).data(Qt::AccessibleDescriptionRole).toString().isEmpty());
        // Enter on a row the user may change opens its role menu under the keyboard.
        core::CorvaleMemberListView *list = memberList(screen);
        list->setFocus();
        // Row 1 is Olga, whose role an admin may change. On a locked row there would be no menu to
        // open.
        list->setCurrentIndex(model->index(1));
        QTest::keyClick(list, Qt::Key_Return);
        auto *menu = list->findChild<QMenu *>(QStringLiteral("memberRoleMenu"));
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(menu->accessibleName(), QStringLiteral("Role of Olga"));
        menu->close();
    }

    // The member list with a removal that takes effect at once (confirmed elsewhere, or pushed):
    // a double click on a member's cross asks for that member alone, not for the one that slid
    // up under the pointer.
    void aDoubleClickOnACrossRemovesOneMember()
    {
        // Uses the list view alone, without a screen or backend, so that nothing delays the
        // removal between the two clicks. The window owns the list and deletes it.
        QWidget window;
        auto *list = new core::CorvaleMemberListView(&window);
        QList<core::CorvaleMember> members;
        for (const QJsonObject &one :
             {member(10, 1, QStringLiteral("owner"), QStringLiteral("Me")),
              member(20, 2, QStringLiteral("member"), QStringLiteral("Olga")),
              member(30, 3, QStringLiteral("member"), QStringLiteral("Adam")),
              member(40, 4, QStringLiteral("member"), QStringLiteral("Nina"))})
            members.append(core::CorvaleMember::fromJson(one));
        // The second argument is the user's own role; as an owner, Me may remove the others.
        list->memberModel()->setMembers(members, QStringLiteral("owner"));
        QStringList asked;
        connect(list,
                &core::CorvaleMemberListView::removalRequested,
                this,
                [&](const QString &, const QString &name) {
                    // Removes the member inside the signal handler, before the second click
                    // arrives. Adam then moves up from row 2 to row 1, right under the pointer.
                    asked.append(name);
                    members.removeIf(
                        [&](const core::CorvaleMember &one) { return one.name == name; });
                    list->memberModel()->setMembers(members, QStringLiteral("owner"));
                });
        window.resize(900, 400);
        list->resize(900, 400);
        window.show();
        // The row and cross rectangles are read only once the window is on screen and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QModelIndex olga = list->memberModel()->index(1);
        // The delegate works the cross out from the row's rectangle in viewport coordinates, which
        // is why the click goes to the viewport and not to the list.
        const QRect cross = list->memberDelegate()->deleteRect(list->visualRect(olga), olga);
        QVERIFY(!cross.isEmpty());
        // The point was computed before the removal, so the second press lands on the same spot,
        // where Adam's cross now is. One recorded name shows that this press was ignored.
        testing::holdDoubleClickOn(list->viewport(), cross.center());
        QCOMPARE(asked, QStringList{QStringLiteral("Olga")});
    }

    // From the keyboard alone: Tab reaches the member list, the arrows choose a member, and
    // Tab goes on to that member's role picker and remove cross, each a named button that Enter
    // or Space presses; Shift+Tab goes back.
    void rowControlsReachedByTab()
    {
        // Two admins keep Adam's row editable. With him as the only admin, there would be no role
        // picker for Tab to reach.
        const QJsonArray team{member(10, 1, QStringLiteral("admin"), QStringLiteral("Me")),
                              member(20, 2, QStringLiteral("member"), QStringLiteral("Olga")),
                              member(30, 3, QStringLiteral("admin"), QStringLiteral("Adam"))};
        auto harness = manageHarness(corvale(team));
        harness->env.backend.on(QStringLiteral("POST"),
                                QStringLiteral("/core/corvales/c1/remove-member/"),
                                Reply::json(200, QJsonObject{}));
        harness->frame.resize(1280, 720);
        // Keyboard focus follows the active window, so focusWidget means little until this window
        // is active.
        harness->frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&harness->frame));
        QPointer<global::PanelDialog> dialog = ManageCorvaleScreen::openDialog(
            harness->view->currentPage(), *harness->env.container, QStringLiteral("c1"));
        QVERIFY(dialog);
        auto *screen = dialog->findChild<ManageCorvaleScreen *>();
        QSignalSpy loaded(screen, &ManageCorvaleScreen::loaded);
        if (screen->isLoading())
            QVERIFY(loaded.wait(5000));
        core::CorvaleMemberListView *list = memberList(screen);
        // Looks the focus up again on each call, because every key press below may move it.
        const auto focused = [] {
            return QApplication::focusWidget();
        };
        const auto focusedName = [&] {
            return focused() ? focused()->accessibleName() : QString();
        };
        // The limit of 60 ends the loop if Tab cannot reach the list; the comparison after it then
        // reports the failure.
        for (int step = 0; step < 60 && focused() != list; ++step)
            testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focused(), list);
        // Home goes to row 0 whatever row was current, and two steps down end on row 2, Adam.
        testing::tapKey(Qt::Key_Home);
        testing::tapKey(Qt::Key_Down);
        testing::tapKey(Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 2);
        QVERIFY(list->currentIndex()
                    .data(Qt::AccessibleDescriptionRole)
                    .toString()
                    .contains(QStringLiteral("Tab reaches the role and Remove")));

        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Role of Adam: Admin"));
        // Checks the control as assistive technology sees it: it must report itself as a button
        // and offer a press action, not merely carry a name.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focused());
        QVERIFY(face && face->role() == QAccessible::Button);
        QVERIFY(face->actionInterface()
                && face->actionInterface()->actionNames().contains(
                    QAccessibleActionInterface::pressAction()));
        testing::tapKey(Qt::Key_Return);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = list->findChild<QMenu *>(QStringLiteral("memberRoleMenu")))
                    && menu->isVisible());
        QCOMPARE(menu->accessibleName(), QStringLiteral("Role of Adam"));
        // Closing the menu puts the focus back on the list and not on the role picker. That is why
        // two Tabs follow: the first reaches the picker, the second the cross.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_COMPARE(focused(), list);

        testing::tapKey(Qt::Key_Tab);
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Remove Adam"));
        testing::pressChord({Qt::Key_Shift}, Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Role of Adam: Admin"));
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Remove Adam"));
        // Space presses the cross, and the same confirmation follows as for a removal by other
        // means.
        testing::tapKey(Qt::Key_Space);
        answerConfirm(true);
        QCOMPARE(harness->waitForMessage(), QStringLiteral("Member removed"));
        QCOMPARE(harness->env.backend
                     .requestsTo(QStringLiteral("POST"),
                                 QStringLiteral("/core/corvales/c1/remove-member/"))
                     .first()
                     .json()
                     .toObject(),
                 (QJsonObject{{"member_id", "30"}}));
    }

    // Tests both sides of the limit: 359 is still narrow and 360 is already wide.
    void narrowRowsBelow360_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("359") << 359 << true;
        QTest::newRow("360") << 360 << false;
    }

    void narrowRowsBelow360()
    {
        QFETCH(int, width);
        QFETCH(bool, narrow);
        auto harness = manageHarness(corvale(team(QStringLiteral("admin"))));
        ManageCorvaleScreen *screen = openScreen(*harness);
        core::CorvaleMemberListView *list = memberList(screen);
        // The list is laid out by its card; give its rows the width under test.
        list->resize(width + 2 * list->frameWidth(), list->height());
        // The list was made wider by its frame on both sides, so the rows themselves get exactly
        // the width under test. A vertical scroll bar taking up room would make this fail.
        QCOMPARE(list->viewport()->width(), width);
        QCOMPARE(list->memberDelegate()->isNarrow(), narrow);
        const int rowHeight = narrow ? core::CorvaleMemberDelegate::narrowHeight
                                     : core::CorvaleMemberDelegate::wideHeight;
        // The list sets its own height to fit its three rows and the frame, so a change of row
        // height at the limit must change the height of the whole list as well.
        QCOMPARE(list->height(), 3 * rowHeight + 2 * list->frameWidth());
    }
};

// Provides main with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(ManageCorvaleScreenTest)
#include "manage_corvale_screen_test.moc"
