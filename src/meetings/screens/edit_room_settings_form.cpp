/*
 * Shows and changes the settings of one room inside a dialog. The form builds all its widgets at
 * once but keeps fields and footer hidden until the user's membership arrives; renderMembership
 * then derives the rights from it and opens up what they allow. Save and delete run as coroutines
 * that check those rights, wait for their provider and end in closeAfterChange, which closes the
 * dialog and has the room list loaded again. Because the form can be destroyed while they wait,
 * they go on with a guarded pointer and local copies rather than with members.
 */
#include "edit_room_settings_form.h"

#include "global/utils/app_exception.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/focus_landing.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/push_button.h"
#include "global/widgets/theme.h"
#include "global/widgets/toggle_switch.h"
#include "meetings/models/room_rights.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/load_state_parts.h"
#include "meetings/widgets/meeting_action_button.h"
#include "meetings/widgets/meeting_dialog.h"
#include "platform/state/provider_container.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::meetings {

using global::Theme;

namespace {

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = global::makeLabel(text, parent);
    label->setFont(Theme::font(9.5, QFont::DemiBold));
    return label;
}

QLabel *errorLine(QWidget *parent)
{
    // Made hidden; save() shows or hides it at each attempt.
    auto *label = global::makeLabel(QStringLiteral("Required"), parent);
    global::setTextColor(label, Theme::colors().error);
    label->hide();
    return label;
}

// The button a line edit shows for one of its actions.
QWidget *actionButton(QLineEdit *field, QAction *action)
{
    // The list also holds the field itself, as the action was added to it, so the cast picks out
    // the tool buttons and the parent check keeps those that belong to this field.
    for (QObject *user : action->associatedObjects()) {
        auto *button = qobject_cast<QToolButton *>(user);
        if (button && button->parentWidget() == field)
            return button;
    }
    return nullptr;
}

} // namespace

EditRoomSettingsForm::EditRoomSettingsForm(platform::ProviderContainer &container,
                                           MeetingRoom room,
                                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_room(std::move(room))
{
    // The fields are filled here from the room as it was handed in and are not refilled later, so
    // a new membership value does not overwrite what the user has typed.
    setObjectName(QStringLiteral("editRoomSettingsForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_progress = makeLoadingBar(QStringLiteral("Loading your role"), this);
    column->addWidget(m_progress, 0, Qt::AlignCenter);
    m_message = makeStateMessage(QStringLiteral("roomSettingsMessage"), this);
    m_message->setContentsMargins(16, 24, 16, 24);
    m_message->hide();
    column->addWidget(m_message);

    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(24, 12, 24, 12);
    body->setSpacing(6);
    body->addWidget(caption(QStringLiteral("Space Name"), m_body));
    m_name = new QLineEdit(m_room.name, m_body);
    m_name->setObjectName(QStringLiteral("spaceNameField"));
    m_name->setAccessibleName(QStringLiteral("Space Name"));
    Theme::setFieldVariant(m_name, Theme::FieldVariant::Outlined);
    body->addWidget(m_name);
    m_nameError = errorLine(m_body);
    body->addWidget(m_nameError);
    body->addSpacing(6);
    // The size of the switches of the neighbouring meeting dialogs.
    m_autoRecord = new global::ToggleSwitch(0.8);
    m_autoRecord->setObjectName(QStringLiteral("autoRecordSwitch"));
    m_autoRecord->setChecked(m_room.autoRecord);
    body->addWidget(global::ToggleSwitch::labelledRow(
        QStringLiteral("Auto-record all meetings"), m_autoRecord, m_body));
    m_requirePassword = new global::ToggleSwitch(0.8);
    m_requirePassword->setObjectName(QStringLiteral("requirePasswordSwitch"));
    m_requirePassword->setChecked(m_room.requirePassword);
    body->addWidget(global::ToggleSwitch::labelledRow(
        QStringLiteral("Require password to join"), m_requirePassword, m_body));

    m_passwordArea = new QWidget(m_body);
    auto *passwordColumn = new QVBoxLayout(m_passwordArea);
    passwordColumn->setContentsMargins(0, 6, 0, 0);
    passwordColumn->setSpacing(6);
    passwordColumn->addWidget(caption(QStringLiteral("Default Password"), m_passwordArea));
    // A room with no password gives an empty field; if the switch is on, save() then asks for one.
    m_password = new QLineEdit(m_room.defaultPassword.value_or(QString()), m_passwordArea);
    m_password->setObjectName(QStringLiteral("defaultPasswordField"));
    m_password->setAccessibleName(QStringLiteral("Default Password"));
    // Hidden until revealed: the password is not shown to whoever looks at the screen.
    m_password->setEchoMode(QLineEdit::Password);
    Theme::setFieldVariant(m_password, Theme::FieldVariant::Outlined);
    m_reveal = m_password->addAction(
        global::IconFont::icon(QStringLiteral("eye"), Theme::colors().onSurfaceVariant),
        QLineEdit::TrailingPosition);
    m_reveal->setText(QStringLiteral("Show password"));
    m_reveal->setToolTip(QStringLiteral("Show password"));
    m_copy = m_password->addAction(
        global::IconFont::icon(QStringLiteral("content-copy"), Theme::colors().onSurfaceVariant),
        QLineEdit::TrailingPosition);
    m_copy->setText(QStringLiteral("Copy password"));
    m_copy->setToolTip(QStringLiteral("Copy password"));
    // Qt gives a field's action buttons no Tab stop: they become stops after the field, in the
    // order they stand (the first action added stands rightmost).
    QWidget *before = m_password;
    for (QAction *action : {m_copy, m_reveal}) {
        if (QWidget *button = actionButton(m_password, action)) {
            button->setFocusPolicy(Qt::TabFocus);
            setTabOrder(before, button);
            before = button;
        }
    }
    passwordColumn->addWidget(m_password);
    m_passwordError = errorLine(m_passwordArea);
    passwordColumn->addWidget(m_passwordError);
    body->addWidget(m_passwordArea);
    // Sets the starting state by hand: the switch was set before its toggled signal is connected
    // below, so that signal has not reached the area.
    m_passwordArea->setVisible(m_room.requirePassword);
    column->addWidget(m_body);

    m_footer = new QFrame(this);
    m_footer->setObjectName(QStringLiteral("roomSettingsFooter"));
    // Selected by object name, so that the border is drawn on the footer alone and not on the
    // buttons in it.
    m_footer->setStyleSheet(QStringLiteral("#roomSettingsFooter { border-top: 1px solid %1; }")
                                .arg(Theme::colors().outlineVariant.name()));
    auto *footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(24, 12, 24, 16);
    footer->setSpacing(8);
    footer->addStretch(1);
    m_delete = new QToolButton(m_footer);
    m_delete->setObjectName(QStringLiteral("deleteRoomButton"));
    m_delete->setAccessibleName(QStringLiteral("Delete Room"));
    m_delete->setToolTip(QStringLiteral("Delete Room"));
    m_delete->setIcon(
        global::IconFont::icon(QStringLiteral("delete"), QColor(global::Theme::Shade::red700)));
    m_delete->setAutoRaise(true);
    footer->addWidget(m_delete);
    m_cancel =
        global::makePushButton(QStringLiteral("Cancel"), Theme::ButtonVariant::Text, m_footer);
    m_cancel->setObjectName(QStringLiteral("roomSettingsCancel"));
    footer->addWidget(m_cancel);
    m_save = new QPushButton(QStringLiteral("Save"), m_footer);
    m_save->setObjectName(QStringLiteral("roomSettingsSave"));
    m_save->setAccessibleName(QStringLiteral("Save"));
    applyMeetingAccent(m_save);
    footer->addWidget(m_save);
    column->addWidget(m_footer);
    // Nothing can be edited or pressed before the role is known; renderMembership shows both
    // parts.
    m_body->hide();
    m_footer->hide();

    // Hiding the area leaves its text alone: switching the requirement off and on again brings the
    // same password back.
    connect(m_requirePassword, &QAbstractButton::toggled, m_passwordArea, &QWidget::setVisible);
    connect(m_reveal, &QAction::triggered, this, [this] {
        // The state before the click, so the text and icon set below name the opposite action:
        // revealing a hidden password turns "Show password" into "Hide password".
        const bool hidden = m_password->echoMode() == QLineEdit::Password;
        m_password->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        const QString text =
            hidden ? QStringLiteral("Hide password") : QStringLiteral("Show password");
        m_reveal->setText(text);
        m_reveal->setToolTip(text);
        m_reveal->setIcon(
            global::IconFont::icon(hidden ? QStringLiteral("eye-off") : QStringLiteral("eye"),
                                   Theme::colors().onSurfaceVariant));
    });
    connect(m_copy, &QAction::triggered, this, &EditRoomSettingsForm::copyPassword);
    connect(m_cancel, &QPushButton::clicked, this, &EditRoomSettingsForm::close);
    // The returned task is dropped here; a QCoro task starts at once and runs on without its
    // handle, which is why save() and deleteRoom() catch their own failures.
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_delete, &QToolButton::clicked, this, [this] { deleteRoom(); });
    // Comes last because renderMembership touches the widgets made above, which must exist should
    // a value be reported at once.
    m_container.watch(roomMembershipProvider(m_room.id),
                      this,
                      [this](const platform::AsyncValue<std::optional<QJsonObject>> &value) {
                          renderMembership(value);
                      });
}

MeetingDialog *EditRoomSettingsForm::open(QWidget *origin,
                                          platform::ProviderContainer &container,
                                          MeetingRoom room)
{
    // Made without a parent and handed to the dialog as its content; close() later finds that
    // dialog again through MeetingDialog::of.
    auto *content = new EditRoomSettingsForm(container, std::move(room));
    return MeetingDialog::open(
        origin, QStringLiteral("Room Settings"), content, 0.9, MeetingDialog::Height::FitContent);
}

void EditRoomSettingsForm::renderMembership(
    const platform::AsyncValue<std::optional<QJsonObject>> &value)
{
    // The bar, the message and the form exclude each other: a value without an error shows the
    // form, an error without a value shows the message, and while neither holds the bar stays.
    const bool known = value.hasValue() && !value.hasError();
    const bool failed = !value.hasValue() && value.hasError();
    m_progress->setVisible(!known && !failed);
    m_message->setVisible(failed);
    if (failed)
        m_message->setText(QStringLiteral("Error: ")
                           + global::shownFailureText(value.errorMessage()));
    m_body->setVisible(known);
    m_footer->setVisible(known);
    if (!known)
        return;
    // The value can be known and still hold no entry. The role is then "member", which leaves the
    // fields read-only and, of the footer's buttons, only Cancel.
    const QString role = RoomRights::roleOf(value.value());
    m_mayEdit = RoomRights::mayEdit(role);
    // An admin in their own default room can save but gets no delete button, since defaultRoom
    // rules deletion out.
    m_mayDelete = RoomRights::mayDelete(role, m_room.defaultRoom);
    // Read-only rather than disabled, so that someone who may not edit can still select the text;
    // the switches have no such use and are disabled.
    m_name->setReadOnly(!m_mayEdit);
    m_password->setReadOnly(!m_mayEdit);
    m_autoRecord->setEnabled(m_mayEdit);
    m_requirePassword->setEnabled(m_mayEdit);
    m_delete->setVisible(m_mayDelete);
    m_save->setVisible(m_mayEdit);
    // Only after the parts are shown and the rights applied, as a hidden widget cannot take the
    // focus. It runs again with each known value.
    global::FocusLanding::land(
        this, global::FocusLanding::Start::Field, global::FocusLanding::From::Frame);
}

void EditRoomSettingsForm::copyPassword()
{
    // Takes the real text even while the field shows dots, and the text as it stands now, unsaved
    // changes included.
    QGuiApplication::clipboard()->setText(m_password->text());
    MeetingDialog::showMessage(this, QStringLiteral("Password copied"));
}

void EditRoomSettingsForm::close()
{
    // Does nothing when the form stands in no dialog.
    if (MeetingDialog *dialog = MeetingDialog::of(this))
        dialog->dismiss();
}

QCoro::Task<> EditRoomSettingsForm::save()
{
    // The rights are checked here as well as by hiding the button, so a call by another path sends
    // nothing for a plain member.
    if (!m_mayEdit)
        co_return;
    // Tested as they are sent, trimmed: a name of blanks is no name.
    const bool nameMissing = m_name->text().trimmed().isEmpty();
    // An empty password matters only while the switch is on; otherwise its field is hidden and the
    // error could not be seen.
    const bool passwordMissing =
        m_requirePassword->isChecked() && m_password->text().trimmed().isEmpty();
    // Both lines are set at each attempt, so a mark from an earlier one goes once its field is
    // filled.
    m_nameError->setVisible(nameMissing);
    m_passwordError->setVisible(passwordMissing);
    if (nameMissing || passwordMissing)
        co_return;
    // Locals live in the coroutine's frame and outlast the form: after the wait, members may be
    // gone, while self turns null and the container is still reachable. The container itself must
    // outlive the task.
    QPointer<EditRoomSettingsForm> self(this);
    platform::ProviderContainer &container = m_container;
    UpdateRoomSettingsParams settings{m_room.id,
                                      m_name->text().trimmed(),
                                      m_autoRecord->isChecked(),
                                      m_requirePassword->isChecked(),
                                      std::nullopt};
    // With the switch off no password is passed on, even if the hidden field still holds one:
    // "abc" in the field and the switch off gives none.
    if (settings.requirePassword)
        settings.defaultPassword = m_password->text().trimmed();
    try {
        QCoro::Task<MeetingRoom> update =
            container.future(updateRoomSettingsProvider(params(std::move(settings))));
        co_await std::move(update);
        // Called even if the form has gone meanwhile, since the room has changed and the list must
        // follow.
        closeAfterChange(self, container, QStringLiteral("Settings updated"));
    } catch (...) {
        // The dialog is not closed on a failure, so the entries stay and Save can be pressed
        // again.
        MeetingDialog::showMessage(self,
                                   QStringLiteral("Error: ") + global::currentShownFailureText());
    }
}

void EditRoomSettingsForm::closeAfterChange(const QPointer<EditRoomSettingsForm> &self,
                                            platform::ProviderContainer &container,
                                            const QString &done)
{
    // Closed first: the focus goes back to the room list before the reload empties it.
    if (self) {
        // Shown before closing, while the form can still serve as the message's origin.
        MeetingDialog::showMessage(self, done);
        self->close();
    }
    // Outside the check on self: a form closed during the wait gets no message, but the list is
    // still reloaded.
    container.invalidate(roomsProvider);
}

QCoro::Task<> EditRoomSettingsForm::deleteRoom()
{
    if (!m_mayDelete)
        co_return;
    QPointer<EditRoomSettingsForm> self(this);
    platform::ProviderContainer &container = m_container;
    // Copied before the first wait, because m_room goes with the form.
    const QString roomId = m_room.id;
    try {
        // Asked inside the try block, so a failure of the question itself is reported like a
        // failed deletion.
        const bool confirmed = co_await global::ConfirmDialog::ask(
            this,
            QStringLiteral("Delete Room"),
            QStringLiteral("Are you sure you want to delete this room?"));
        // If the form went away while the question was open, even a confirmed deletion is not
        // carried out.
        if (!confirmed || !self)
            co_return;
        QCoro::Task<Done> removal =
            container.future(deleteRoomProvider(params(DeleteRoomParams{roomId})));
        co_await std::move(removal);
        closeAfterChange(self, container, QStringLiteral("Room deleted"));
    } catch (...) {
        // As in save(), a failure leaves the dialog open and the room list untouched.
        MeetingDialog::showMessage(
            self, QStringLiteral("Delete failed: ") + global::currentShownFailureText());
    }
}

} // namespace pelorin::meetings
