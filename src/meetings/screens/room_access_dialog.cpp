/*
 * Shows who may enter a meeting room and lets a user with the right to edit add members, change
 * roles and remove members. Two providers drive it: the user's own membership decides whether the
 * editing controls appear, and the member list fills the rows. Each change starts as a provider's
 * task and is handed to applyChange, which waits for it, invalidates the providers and reports the
 * outcome. The rows are not edited in place; they change when the reloaded list arrives in
 * renderMembers.
 */
#include "room_access_dialog.h"

#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "global/widgets/focus_landing.h"
#include "global/widgets/member_search_field.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "global/widgets/type_ahead_field.h"
#include "meetings/models/room_rights.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/load_state_parts.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/room_member_list_model.h"
#include "meetings/widgets/room_member_list_view.h"
#include "platform/boxes/box.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pelorin::meetings {

using global::Theme;

RoomAccessDialog::RoomAccessDialog(platform::ProviderContainer &container,
                                   MeetingRoom room,
                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_room(std::move(room))
{
    setObjectName(QStringLiteral("roomAccessDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 12);
    column->setSpacing(8);

    m_addArea = new QWidget(this);
    auto *addColumn = new QVBoxLayout(m_addArea);
    addColumn->setContentsMargins(0, 0, 0, 8);
    addColumn->setSpacing(6);
    auto *addHeading = global::makeLabel(QStringLiteral("Add Member"), m_addArea);
    addHeading->setFont(Theme::font(11, QFont::DemiBold));
    addColumn->addWidget(addHeading);
    auto *addRow = new QHBoxLayout;
    addRow->setSpacing(8);
    m_search = global::makeMemberSearchField(
        QStringLiteral("Add Member: Search user by name or email"), m_addArea);
    m_search->setObjectName(QStringLiteral("roomMemberSearch"));
    m_search->setAfterChoice(global::TypeAheadField::AfterChoice::Typed);
    // Captures the container and not the dialog, so a search still running when the dialog closes
    // does not touch it. The service is read afresh for each search.
    m_search->setSuggestionFunction([&container](QString text) {
        return searchUsers(container.read(meetingServiceProvider), std::move(text));
    });
    addRow->addWidget(m_search, 1);
    m_newRole = new QComboBox(m_addArea);
    m_newRole->setObjectName(QStringLiteral("newMemberRole"));
    m_newRole->setAccessibleName(QStringLiteral("Role for new members"));
    // The label is what the user sees; the value is kept as item data, and addMember reads that as
    // the role.
    for (const auto &[label, value] : RoomRights::roles())
        m_newRole->addItem(label, value);
    // Possible only once the items are in. The roles have to contain "member": otherwise findData
    // gives -1, nothing is selected and the role read by addMember is empty.
    m_newRole->setCurrentIndex(m_newRole->findData(QStringLiteral("member")));
    m_newRole->setMinimumHeight(m_search->sizeHint().height());
    addRow->addWidget(m_newRole);
    addColumn->addLayout(addRow);
    column->addWidget(m_addArea);
    // Stays hidden until renderMembership finds the right to edit, so the controls do not flash up
    // while it loads.
    m_addArea->hide();

    auto *heading = global::makeLabel(QStringLiteral("Current Members"), this);
    heading->setFont(Theme::font(11, QFont::DemiBold));
    column->addWidget(heading);
    m_progress = makeLoadingBar(QStringLiteral("Loading members"), this);
    column->addWidget(m_progress, 0, Qt::AlignCenter);
    m_message = makeStateMessage(QStringLiteral("roomMembersMessage"), this);
    column->addWidget(m_message, 1);
    m_list = new RoomMemberListView(this);
    column->addWidget(m_list, 1);

    // The suggestion's data is the user's id as text, put there by searchUsers.
    connect(m_search,
            &global::TypeAheadField::suggestionChosen,
            this,
            [this](const global::Suggestion &suggestion) {
                m_search->hidePopup();
                addMember(suggestion.data.toString());
            });
    connect(m_list,
            &RoomMemberListView::roleChosen,
            this,
            [this](const QString &memberId, const QString &role) { changeRole(memberId, role); });
    connect(m_list, &RoomMemberListView::removalRequested, this, [this](const QString &memberId) {
        removeMember(memberId);
    });
    // The watches are set up after all widgets exist, because both render methods use them.
    m_container.watch(roomMembershipProvider(m_room.id),
                      this,
                      [this](const platform::AsyncValue<std::optional<QJsonObject>> &value) {
                          renderMembership(value);
                      });
    m_container.watch(
        roomMembersProvider(m_room.id),
        this,
        [this](const platform::AsyncValue<QList<QJsonObject>> &value) { renderMembers(value); });
}

MeetingDialog *
RoomAccessDialog::open(QWidget *origin, platform::ProviderContainer &container, MeetingRoom room)
{
    // Read before the room is moved into the dialog's content.
    const QString title = QStringLiteral("Access: ") + room.name;
    auto *content = new RoomAccessDialog(container, std::move(room));
    return MeetingDialog::open(origin, title, content, 0.75, MeetingDialog::Height::Fill);
}

// Turns the typed text into suggestions. Trimming serves only the test for blanks; the query goes
// out as typed.
QCoro::Task<QList<global::Suggestion>>
RoomAccessDialog::searchUsers(std::shared_ptr<MeetingService> service, QString text)
{
    QList<global::Suggestion> suggestions;
    // Blanks only ask nothing.
    if (text.trimmed().isEmpty())
        co_return suggestions;
    QJsonArray users;
    try {
        users = co_await service->getOtherMembersUsers(text);
    } catch (...) {
        // The failure is passed on as an exception that carries text fit to be shown, in place of
        // the raw one.
        throw global::AppException(global::currentShownFailureText());
    }
    for (const QJsonValue &value : std::as_const(users)) {
        const QJsonObject user = value.toObject();
        const QString email = user.value(QStringLiteral("email")).toString();
        QString title = user.value(QStringLiteral("full_name")).toString();
        // A user without a full name is listed under the email, which then appears in both fields.
        if (title.isEmpty())
            title = email;
        suggestions.append(global::Suggestion{
            title, email, platform::textOfValue(user.value(QStringLiteral("id")))});
    }
    co_return suggestions;
}

// Sets the right to edit from the user's own role and applies it to the add area and the rows
// together. It runs again after a change to the user's own entry, so a lost right takes the
// controls away while the dialog is open.
void RoomAccessDialog::renderMembership(
    const platform::AsyncValue<std::optional<QJsonObject>> &value)
{
    // Loading, failed, absent or without a role: no edit right.
    m_mayEdit = value.hasValue() && !value.hasError()
                && RoomRights::mayEdit(RoomRights::roleOf(value.value()));
    m_addArea->setVisible(m_mayEdit);
    m_list->memberModel()->setEditable(m_mayEdit);
    // Asked for after the add area is shown, since a hidden field cannot take the focus. The two
    // providers may answer in either order, so renderMembers asks as well.
    if (value.hasValue())
        global::FocusLanding::land(
            this, global::FocusLanding::Start::Field, global::FocusLanding::From::Frame);
}

// Rows already loaded win over later trouble: during a reload, or after one that failed, a value
// that is still there keeps them on screen with no progress bar or error text. An empty list shows
// "No members yet" and hides the view, so message and rows are never visible together.
void RoomAccessDialog::renderMembers(const platform::AsyncValue<QList<QJsonObject>> &value)
{
    const bool loading = value.isLoading() && !value.hasValue() && !value.hasError();
    m_progress->setVisible(loading);
    QString text;
    if (!value.hasValue() && value.hasError())
        text = QStringLiteral("Error loading members: ")
               + global::shownFailureText(value.errorMessage());
    else if (value.hasValue() && value.value().isEmpty())
        text = QStringLiteral("No members yet");
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
    m_list->memberModel()->setMembers(value.hasValue() ? value.value() : QList<QJsonObject>{});
    m_list->setVisible(value.hasValue() && !value.value().isEmpty());
    if (value.hasValue())
        global::FocusLanding::land(
            this, global::FocusLanding::Start::Field, global::FocusLanding::From::Frame);
}

// Common end of the three kinds of change. It returns true only when the change succeeded and both
// the container and the dialog are still there; the caller must not read false as proof that
// nothing was changed.
QCoro::Task<bool> RoomAccessDialog::applyChange(QCoro::Task<Done> change,
                                                QString roomId,
                                                QString memberId,
                                                QString done)
{
    QPointer<RoomAccessDialog> self(this);
    // The container may end before the change does (its holders then fail what they owe).
    QPointer<platform::ProviderContainer> container(&m_container);
    // The text for success is the default, and a failure replaces it.
    QString message = done;
    bool applied = true;
    try {
        co_await std::move(change);
    } catch (...) {
        message = QStringLiteral("Error: ") + global::currentShownFailureText();
        applied = false;
    }
    if (!container)
        co_return false;
    // The list reloads, the own entry too when the change was the user's own.
    container->invalidate(roomMembersProvider(roomId));
    // The stored id is turned into text because memberId is text. Without a stored id the
    // comparison is skipped, so that an empty memberId cannot match it.
    const QJsonValue own = global::settingsBox(*container).value(global::SettingsKeys::userId);
    if (!own.isUndefined() && !own.isNull() && platform::textOfValue(own) == memberId)
        container->invalidate(roomMembershipProvider(roomId));
    if (!self)
        co_return false;
    MeetingDialog::showMessage(self, message);
    co_return applied;
}

// The user's id doubles as the member id for applyChange, so adding oneself reloads the own
// membership too.
QCoro::Task<> RoomAccessDialog::addMember(QString userId)
{
    QPointer<RoomAccessDialog> self(this);
    const QString roomId = m_room.id;
    // Read before the first wait, so a later choice in the box does not affect this addition.
    const QString role = m_newRole->currentData().toString();
    QCoro::Task<Done> change = m_container.future(
        addRoomMemberProvider(params(AddRoomMemberParams{roomId, userId, role})));
    const bool added =
        co_await applyChange(std::move(change), roomId, userId, QStringLiteral("Member added"));
    // After a failure the field is not cleared here, which leaves the user's search in place for
    // another try.
    if (added && self)
        self->m_search->clear();
}

// The result of applyChange is not needed: it has already shown the message, and its reload sets
// the row to the stored role whether or not the change went through.
QCoro::Task<> RoomAccessDialog::changeRole(QString memberId, QString newRole)
{
    const QString roomId = m_room.id;
    QCoro::Task<Done> change = m_container.future(changeRoomMemberRoleProvider(
        params(ChangeRoomMemberRoleParams{roomId, memberId, newRole})));
    co_await applyChange(std::move(change), roomId, memberId, QStringLiteral("Role updated"));
}

// When users remove themselves, applyChange also reloads their own membership; once that entry is
// absent, renderMembership hides the editing controls.
QCoro::Task<> RoomAccessDialog::removeMember(QString memberId)
{
    const QString roomId = m_room.id;
    QCoro::Task<Done> change = m_container.future(
        removeRoomMemberProvider(params(RemoveRoomMemberParams{roomId, memberId})));
    co_await applyChange(std::move(change), roomId, memberId, QStringLiteral("Member removed"));
}

} // namespace pelorin::meetings
