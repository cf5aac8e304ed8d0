/*
 * Opens the room settings dialog against a scripted backend and checks who may edit or delete a
 * room, what a save sends, and how failures are shown. The form loads the room's members first and
 * takes the user's rights from the role found there; its body appears only when that has worked.
 * Most tests therefore start from one fixture that prepares the replies, opens the dialog and
 * waits for the body. They then use the form's own controls and look at the recorded requests, the
 * frame's message and whether the dialog is still open.
 */
#include "meetings/screens/edit_room_settings_form.h"

#include "global/services/settings_keys.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/theme.h"
#include "global/widgets/toggle_switch.h"
#include "meetings/widgets/meeting_dialog.h"
#include "tests/meetings/meet_tab_fixtures.h"
#include "tests/support/settle.h"
#include "tests/support/shown_dialog.h"
#include "tests/support/user_input.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::meetings;
using testing::Reply;

namespace {

// A null password leaves the key out altogether, so the record looks like that of a room with no
// password.
QJsonObject room(bool personal, bool password, const QJsonValue &defaultPassword = "s3cret")
{
    QJsonObject json = testing::roomJson("r1", "Atlas", personal);
    json.insert("require_password", password);
    json.insert("auto_record", false);
    if (!defaultPassword.isNull())
        json.insert("default_password", defaultPassword);
    return json;
}

// Opens the form for user u1 with the given role and returns once its body is visible. The dialog
// is held by a guarded pointer because it may be deleted when it closes, and tests must check the
// pointer before using it.
struct Settings
{
    explicit Settings(const QString &ownRole, const QJsonObject &json = room(false, true))
        : tab(QDateTime(QDate(2025, 1, 5), QTime(15, 0)))
    {
        tab.env.settings().put(global::SettingsKeys::userId, QStringLiteral("u1"));
        // Another member is always an admin, so a form that took the first role in the list, and
        // not that of u1, would give too many rights. An empty role leaves u1 out of the list.
        QJsonArray members{QJsonObject{{"id", "u2"}, {"role", "admin"}}};
        if (!ownRole.isEmpty())
            members.append(QJsonObject{{"id", "u1"}, {"role", ownRole}});
        // The replies must be in place before the dialog opens, because opening it starts the
        // request for the members.
        tab.env.backend.on("GET", "/meet/rooms/r1/members/", Reply::json(200, members));
        tab.env.backend.on("GET", "/meet/rooms/", Reply::json(200, testing::roomsPage({})));
        tab.env.backend.on("PATCH", "/meet/rooms/r1/", Reply::json(200, json));
        tab.env.backend.on("DELETE", "/meet/rooms/r1/", Reply::raw(204, {}));
        page = new QWidget;
        tab.show(page);
        dialog = EditRoomSettingsForm::open(page, *tab.env.container, MeetingRoom::fromJson(json));
        form = qobject_cast<EditRoomSettingsForm *>(dialog->content());
        QTRY_VERIFY(form->body()->isVisible());
    }

    QList<testing::RecordedRequest> patches() const
    {
        return tab.env.backend.requestsTo("PATCH", "/meet/rooms/r1/");
    }

    testing::MeetTab tab;
    QWidget *page = nullptr;
    QPointer<MeetingDialog> dialog;
    EditRoomSettingsForm *form = nullptr;
};

} // namespace

class EditRoomSettingsFormTest : public QObject
{
    Q_OBJECT

private slots:
    // The program's look and keys: Enter presses a focused button.
    void initTestCase()
    {
        global::Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    void rightsPerRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("personal");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        // Only moderators and admins may edit, and only admins may delete. An "owner" has no more
        // rights than a plain member, and a personal room cannot be deleted even by an admin.
        QTest::newRow("member") << "member" << false << false << false;
        QTest::newRow("none") << "" << false << false << false;
        QTest::newRow("owner") << "owner" << false << false << false;
        QTest::newRow("moderator") << "moderator" << false << true << false;
        QTest::newRow("admin") << "admin" << false << true << true;
        QTest::newRow("adminPersonal") << "admin" << true << true << false;
    }

    void rightsPerRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, personal);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        Settings s(role, room(personal, true));
        QCOMPARE(s.dialog->titleLabel()->text(), QStringLiteral("Room Settings"));
        // Without the right to edit, the text fields become read-only and the switches are
        // disabled, while the save button disappears altogether.
        QCOMPARE(s.form->nameField()->isReadOnly(), !edit);
        QCOMPARE(s.form->passwordField()->isReadOnly(), !edit);
        QCOMPARE(s.form->autoRecordSwitch()->isEnabled(), edit);
        QCOMPARE(s.form->requirePasswordSwitch()->isEnabled(), edit);
        // isVisible is true only when all parents are shown as well, so these checks depend on the
        // fixture having waited for the body.
        QCOMPARE(s.form->saveButton()->isVisible(), edit);
        QCOMPARE(s.form->deleteButton()->isVisible(), remove);
        QVERIFY(s.form->cancelButton()->isVisible());
        // Every role copies the password.
        s.form->copyAction()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("s3cret"));
        QCOMPARE(s.tab.frame.currentMessage(), QStringLiteral("Password copied"));
    }

    void passwordHiddenUntilRevealed()
    {
        Settings s("admin");
        QCOMPARE(s.form->passwordField()->echoMode(), QLineEdit::Password);
        s.form->revealAction()->trigger();
        QCOMPARE(s.form->passwordField()->echoMode(), QLineEdit::Normal);
    }

    // The password's copy and show buttons are Tab stops after the field, in the order they
    // stand, and Enter or Space presses them; a member who cannot edit reaches them too.
    void passwordButtonsAreReachedByTab_data()
    {
        QTest::addColumn<QString>("role");
        QTest::newRow("admin") << "admin";
        QTest::newRow("member") << "member";
    }

    void passwordButtonsAreReachedByTab()
    {
        QFETCH(QString, role);
        Settings s(role);
        // Key presses reach the focused widget only in an active window, so the test waits for the
        // window before it sets the focus.
        s.tab.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.tab.frame));
        // Earlier tests copy the same password, so without this the check after Enter could pass
        // on an old clipboard.
        QGuiApplication::clipboard()->clear();
        QLineEdit *field = s.form->passwordField();
        field->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), field);
        // Gives the accessible name of the focused widget, but only if it reports itself as a
        // button. Focus on nothing or on another kind of widget gives an empty string, which
        // matches none of the expected names.
        const auto focusedName = [] {
            QWidget *focused = QApplication::focusWidget();
            QAccessibleInterface *face =
                focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
            return face && face->role() == QAccessible::Button ? face->text(QAccessible::Name)
                                                               : QString();
        };
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Copy password"));
        testing::tapKey(Qt::Key_Return);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("s3cret"));
        QCOMPARE(s.tab.frame.currentMessage(), QStringLiteral("Password copied"));
        testing::tapKey(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Show password"));
        testing::tapKey(Qt::Key_Space);
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
        // Focus stays on the same button, whose name now tells what the next press will do.
        QCOMPARE(focusedName(), QStringLiteral("Hide password"));
        // Going backwards must meet the same stops in reverse, first the copy button and then the
        // field.
        testing::pressChord({Qt::Key_Shift}, Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Copy password"));
        testing::pressChord({Qt::Key_Shift}, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field);
    }

    void membershipFailure()
    {
        // The shared fixture cannot be used here: it waits for the body to appear, and after a
        // failed member request the body stays hidden.
        testing::MeetTab tab(QDateTime(QDate(2025, 1, 5), QTime(15, 0)));
        tab.env.settings().put(global::SettingsKeys::userId, QStringLiteral("u1"));
        tab.env.backend.on("GET", "/meet/rooms/r1/members/", Reply::json(500, QJsonArray{}));
        auto *page = new QWidget;
        tab.show(page);
        QPointer<MeetingDialog> dialog = EditRoomSettingsForm::open(
            page, *tab.env.container, MeetingRoom::fromJson(room(false, false)));
        auto *form = qobject_cast<EditRoomSettingsForm *>(dialog->content());
        QTRY_VERIFY(form->messageLabel()->isVisible());
        QCOMPARE(form->messageLabel()->text(),
                 QStringLiteral("Error: Exception: Failed to load room members (500)"));
        QVERIFY(!form->body()->isVisible());
    }

    void save_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("requirePassword");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("nameError");
        QTest::addColumn<bool>("passwordError");
        // Name and password are trimmed before they are sent, so " Atlas 2 " becomes "Atlas 2" and
        // " pw " becomes "pw". The "c1" is the current workspace that the Meet tab fixture stores
        // in the settings.
        QTest::newRow("withPassword") << " Atlas 2 " << true << " pw " << true
                                      << QJsonObject{{"name", "Atlas 2"},
                                                     {"corvale", "c1"},
                                                     {"auto_record", true},
                                                     {"require_password", true},
                                                     {"default_password", "pw"}}
                                      << false << false;
        // The field still holds a password, but with the switch off it is left out of the request.
        QTest::newRow("passwordOff") << "Atlas" << false << "pw" << true
                                     << QJsonObject{{"name", "Atlas"},
                                                    {"corvale", "c1"},
                                                    {"auto_record", true},
                                                    {"require_password", false}}
                                     << false << false;
        // Text made only of spaces counts as empty. The name is always required, the password only
        // while the switch is on, and each mistake shows its own error and stops the request.
        QTest::newRow("blanksName")
            << "   " << false << "" << false << QJsonObject{} << true << false;
        QTest::newRow("blanksPassword")
            << "Atlas" << true << "   " << false << QJsonObject{} << false << true;
        QTest::newRow("emptyName") << "" << false << "" << false << QJsonObject{} << true << false;
        QTest::newRow("emptyPassword")
            << "Atlas" << true << "" << false << QJsonObject{} << false << true;
    }

    void save()
    {
        QFETCH(QString, name);
        QFETCH(bool, requirePassword);
        QFETCH(QString, password);
        QFETCH(bool, sent);
        QFETCH(QJsonObject, body);
        QFETCH(bool, nameError);
        QFETCH(bool, passwordError);
        Settings s("moderator");
        s.form->nameField()->setText(name);
        s.form->autoRecordSwitch()->setChecked(true);
        s.form->requirePasswordSwitch()->setChecked(requirePassword);
        // The password area follows the switch at once, before anything is saved.
        QCOMPARE(s.form->passwordArea()->isVisible(), requirePassword);
        s.form->passwordField()->setText(password);
        QTest::mouseClick(s.form->saveButton(), Qt::LeftButton);
        if (!sent) {
            // Waits until the program has nothing left to do; checked straight after the click, an
            // empty list would not prove that no request follows.
            QVERIFY(testing::waitUntilSettled(*s.tab.env.container));
            QVERIFY(s.patches().isEmpty());
            QCOMPARE(s.form->nameError()->isVisible(), nameError);
            QCOMPARE(s.form->passwordError()->isVisible(), passwordError);
            QVERIFY(s.dialog);
            return;
        }
        QTRY_COMPARE(s.patches().size(), 1);
        // The whole body is compared, so an extra key, such as a password that should have been
        // left out, fails the test too.
        QCOMPARE(s.patches().first().json().toObject(), body);
        QTRY_COMPARE(s.tab.frame.currentMessage(), QStringLiteral("Settings updated"));
        // A closed dialog may be already deleted or only hidden, and both count as closed.
        QTRY_VERIFY(!s.dialog || s.dialog->isHidden());
    }

    void saveRefused()
    {
        Settings s("admin");
        // Set after the fixture has opened the form, this reply takes the place of the successful
        // one for the same path.
        s.tab.env.backend.on("PATCH", "/meet/rooms/r1/", Reply::raw(400, "bad name"));
        QTest::mouseClick(s.form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(s.tab.frame.currentMessage(),
                     QStringLiteral("Error: Exception: updateRoomSettings failed: bad name"));
        // After a refusal the dialog has to stay open, so that the entries are not lost.
        QVERIFY(s.dialog && !s.dialog->isHidden());
    }

    void deleteRoom_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closed");
        // The status plays no part when the user cancels, since no request may be sent.
        QTest::newRow("cancelled") << false << 204 << QString() << false;
        QTest::newRow("deleted") << true << 204 << "Room deleted" << true;
        QTest::newRow("refused") << true << 403
                                 << "Delete failed: Exception: Failed to delete room: no" << false;
    }

    void deleteRoom()
    {
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(bool, closed);
        Settings s("admin");
        // The body "no" is what ends the expected message in the refused case.
        s.tab.env.backend.on("DELETE", "/meet/rooms/r1/", Reply::raw(status, "no"));
        QTest::mouseClick(s.form->deleteButton(), Qt::LeftButton);
        global::ConfirmDialog *ask = nullptr;
        // The question appears only after the event loop has run, so the search is repeated until
        // it finds the dialog. The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((ask = testing::shownDialog<global::ConfirmDialog>()));
        QTest::mouseClick(confirm ? ask->confirmButton() : ask->cancelButton(), Qt::LeftButton);
        if (!confirm) {
            // As with a save that is stopped, the program must come to rest before a missing
            // request means anything.
            QVERIFY(testing::waitUntilSettled(*s.tab.env.container));
            QVERIFY(s.tab.env.backend.requestsTo("DELETE", "/meet/rooms/r1/").isEmpty());
            QVERIFY(s.dialog && !s.dialog->isHidden());
            return;
        }
        QTRY_COMPARE(s.tab.env.backend.requestsTo("DELETE", "/meet/rooms/r1/").size(), 1);
        QTRY_COMPARE(s.tab.frame.currentMessage(), message);
        // Only a successful delete closes the settings; a refused one leaves them open behind the
        // message.
        if (closed)
            QTRY_VERIFY(!s.dialog || s.dialog->isHidden());
        else
            QVERIFY(s.dialog && !s.dialog->isHidden());
    }

    void roomWithoutPasswordOpensEmpty()
    {
        // The record has no default_password key and does not require a password, so the field
        // must start empty and its area hidden, even for an admin.
        Settings s("admin", room(false, false, QJsonValue::Null));
        QVERIFY(s.form->passwordField()->text().isEmpty());
        QVERIFY(!s.form->passwordArea()->isVisible());
    }
};

QTEST_MAIN(EditRoomSettingsFormTest)
#include "edit_room_settings_form_test.moc"
