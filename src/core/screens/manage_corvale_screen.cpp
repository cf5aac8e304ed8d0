/*
 * Builds the form for one Corvale, loads its data and turns the buttons into service calls for
 * saving, leaving and deleting. Loaded data goes from fetchCorvale through applyLoaded into member
 * fields, and refreshForm copies those fields to the widgets, with the user's role deciding what
 * is enabled or visible. The actions are coroutines that can outlast the screen, so they copy what
 * they need before waiting and test a QPointer before touching the screen again. Closing is
 * announced by closeRequested, which openDialog ties to the dialog's dismissal.
 */
#include "manage_corvale_screen.h"

#include "core/models/corvale_member.h"
#include "core/models/corvale_roles.h"
#include "core/screens/corvale_identity_card.h"
#include "core/screens/corvale_members_card.h"
#include "core/screens/invite_rows_editor.h"
#include "core/screens/workspace_card.h"
#include "core/services/corvale_service.h"
#include "global/services/api_config.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "global/utils/route_paths.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/avatar.h"
#include "global/widgets/chip.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/dialog_backdrop.h"
#include "global/widgets/focus_landing.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/panel_dialog.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/push_button.h"
#include "global/widgets/theme.h"
#include "global/widgets/type_ahead_field.h"
#include "platform/boxes/box.h"
#include "platform/json/json_text.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace pelorin::core {

namespace {

const QColor danger(global::Theme::Shade::red700);
// The dialog's and the wide panel's pale ground.
const QColor panelGround(0xF7, 0xF8, 0xFC);

// Trims and lower-cases the stored user id, so " AbC " becomes "abc". applyLoaded compares the
// result with each member's userKey by plain equality.
QString userKeyOf(const QJsonValue &value)
{
    return platform::textOfValue(value).trimmed().toLower();
}

// A message over the screen's window, unless the screen is gone.
void showWhileOpen(QWidget *screen, const QString &text, global::MessageKind kind)
{
    // Callers pass a QPointer, which turns into null once the screen is destroyed; the message is
    // then dropped.
    if (screen)
        global::AppFrame::showMessage(screen, text, kind);
}

QLabel *heading(const QString &text, QWidget *parent)
{
    QLabel *label = global::makeLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    return label;
}

QPushButton *dangerTextButton(const QString &text, const QString &icon, QWidget *parent)
{
    auto *button = new QPushButton(global::IconFont::icon(icon, danger), text, parent);
    button->setAccessibleName(text);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("color: %1;").arg(danger.name()));
    return button;
}

} // namespace

void showTopNotification(QWidget *widget)
{
    QWidget *window = widget ? widget->window() : nullptr;
    if (!window)
        return;
    // The banner is a child of the window, not of the widget, so it stays up when the dialog that
    // asked for it closes.
    auto *banner = global::makeLabel(QStringLiteral("Invite link copied!"), window);
    banner->setObjectName(QStringLiteral("inviteCopiedBanner"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral(
        "background: rgba(33, 33, 33, 220); color: white; padding: 12px; border-radius: 8px;"));
    // Leaves 16 px free on both sides: a 400 px window gives a 368 px banner. Below 32 px the
    // width would turn negative, hence the floor of 0. The geometry is set once and does not
    // follow a later resize.
    banner->setGeometry(16, 16, std::max(0, window->width() - 32), 44);
    banner->show();
    banner->raise();
    // With the banner as context, the timer is dropped if the window is destroyed, and the banner
    // with it, before the 3 seconds are over.
    QTimer::singleShot(3000, banner, &QObject::deleteLater);
}

ManageCorvaleScreen::ManageCorvaleScreen(platform::ProviderContainer &container,
                                         QString corvaleId,
                                         QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_corvaleId(std::move(corvaleId))
{
    setObjectName(QStringLiteral("manageCorvaleScreen"));
    setAccessibleName(QStringLiteral("Manage Corvale"));
    // The widgets must exist before the load starts, because both its success and its failure path
    // write to them. The load runs on after the constructor returns; loaded() tells when it has
    // ended.
    buildForm();
    fetchCorvale();
}

global::PanelDialog *ManageCorvaleScreen::openDialog(QWidget *parent,
                                                     platform::ProviderContainer &container,
                                                     const QString &corvaleId)
{
    // Without a parent there is no window to open in, so callers must expect a null result.
    if (!parent)
        return nullptr;
    // Inside the window, 20 px in from its edges, no wider than 800 once the window is 768
    // wide; the form scrolls inside and draws its own raised panel and close control.
    global::PanelDialog::Sizing sizing;
    sizing.maxWidth = 800;
    sizing.narrowBelow = 768;
    sizing.narrowShare = 1.0;
    sizing.heightShare = 1.0;
    sizing.fillHeight = true;
    sizing.margin = 20;
    global::PanelDialog::Look look;
    look.fill = Qt::transparent;
    auto *dialog = new global::PanelDialog(parent->window(), parent, QString(), sizing, look);
    dialog->setObjectName(QStringLiteral("manageCorvaleDialog"));
    dialog->setAccessibleName(QStringLiteral("Manage Corvale"));
    auto *screen = new ManageCorvaleScreen(container, corvaleId);
    dialog->setContent(screen, false);
    // The screen knows nothing of the dialog around it; this connection is what makes its close
    // button and its finished actions close the dialog.
    QObject::connect(
        screen, &ManageCorvaleScreen::closeRequested, dialog, &global::PanelDialog::dismiss);
    dialog->open();
    return dialog;
}

QString ManageCorvaleScreen::inviteLink()
{
    return global::ApiConfig::publicSiteUrl() + QStringLiteral("/corvale/invitation/")
           + global::ApiConfig::invitationCode();
}

bool ManageCorvaleScreen::canUpdateSettings() const
{
    return CorvaleRoles::isManager(role());
}

bool ManageCorvaleScreen::canDeleteCorvale() const
{
    return CorvaleRoles::canDeleteCorvale(role());
}

bool ManageCorvaleScreen::isCurrentUserLastAdmin() const
{
    // The membership id is null until a load finds the user among the members, and then the answer
    // is false. Otherwise it is worked out from the roles of the latest load.
    return !m_ownMembershipId.isNull()
           && CorvaleRoles::isLastAdmin(m_memberRoles, m_ownMembershipId);
}

void ManageCorvaleScreen::buildForm()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("managePanel"));
    panel->setStyleSheet(
        QStringLiteral("QFrame#managePanel { background: %1; border-radius: 16px; }")
            .arg(panelGround.name()));
    outer->addWidget(panel);
    auto *panelLayout = new QVBoxLayout(panel);
    m_stack = new QStackedWidget(panel);
    panelLayout->addWidget(m_stack);

    // The order of the two pages matters: refreshForm picks them by index, 0 for this progress
    // text and 1 for the form.
    auto *progress = global::makeLabel(QStringLiteral("Loading..."), m_stack);
    progress->setObjectName(QStringLiteral("loadingIndicator"));
    progress->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(progress);

    auto *scroll = new QScrollArea(m_stack);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setAccessibleName(QStringLiteral("Manage Corvale"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->setSpacing(16);
    scroll->setWidget(form);
    m_stack->addWidget(scroll);

    auto *top = new QHBoxLayout;
    auto *title = global::makeLabel(QStringLiteral("Manage Corvale"), form);
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700;"));
    top->addWidget(title, 1);
    QToolButton *close =
        global::makeIconButton(QStringLiteral("close"), QStringLiteral("Close"), form);
    close->setObjectName(QStringLiteral("closeButton"));
    top->addWidget(close);
    layout->addLayout(top);

    m_identity = new CorvaleIdentityCard(form);
    layout->addWidget(m_identity);

    auto *privacy = new WorkspaceCard(form);
    privacy->column()->addWidget(heading(QStringLiteral("Corvale Privacy"), privacy));
    std::tie(m_public, m_private) = addPrivacyChips(privacy);
    m_privacyText = global::makeLabel(QString(), privacy, true);
    m_privacyText->setObjectName(QStringLiteral("privacyText"));
    m_privacyText->setAlignment(Qt::AlignCenter);
    privacy->column()->addWidget(m_privacyText);
    m_link = global::makeLabel(inviteLink(), privacy);
    m_link->setObjectName(QStringLiteral("inviteLink"));
    m_link->setAlignment(Qt::AlignCenter);
    privacy->column()->addWidget(m_link);
    m_copy = new QPushButton(QStringLiteral("Copy Corvale Invite Link"), privacy);
    m_copy->setObjectName(QStringLiteral("copyInviteLinkButton"));
    m_copy->setAccessibleName(m_copy->text());
    privacy->column()->addWidget(m_copy);
    layout->addWidget(privacy);

    // The card gets a callback to reload after its own changes. It asks for MembersOnly, so a
    // name, privacy choice or logo the user has not saved yet is not overwritten.
    m_members = new CorvaleMembersCard(
        m_container, m_corvaleId, [this] { return fetchCorvale(Reload::MembersOnly); }, form);
    layout->addWidget(m_members);

    auto *invite = new WorkspaceCard(form);
    m_inviteCard = invite;
    invite->column()->addWidget(heading(QStringLiteral("Invite To Pelorin with Email"), invite));
    // With false, later rows may stay empty too, so the form can be saved without inviting anyone.
    m_invites = new InviteRowsEditor(false, invite);
    invite->column()->addWidget(m_invites);
    layout->addWidget(invite);

    m_save = global::makePushButton(
        QStringLiteral("Save Changes"), global::Theme::ButtonVariant::Filled, form);
    m_save->setObjectName(QStringLiteral("saveChangesButton"));
    layout->addWidget(m_save);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_delete = dangerTextButton(QStringLiteral("Delete Corvale"), QStringLiteral("delete"), form);
    m_delete->setObjectName(QStringLiteral("deleteCorvaleButton"));
    m_leave =
        dangerTextButton(QStringLiteral("Leave Corvale"), QStringLiteral("exit-to-app"), form);
    m_leave->setObjectName(QStringLiteral("leaveCorvaleButton"));
    actions->addWidget(m_delete);
    actions->addWidget(m_leave);
    actions->addStretch(1);
    layout->addLayout(actions);
    layout->addStretch(1);

    connect(close, &QToolButton::clicked, this, &ManageCorvaleScreen::closeDialog);
    // A privacy choice changes only the local field until updateCorvale sends it. refreshForm then
    // sets the checked state of both chips, so exactly one is checked even after a click on the
    // one already chosen.
    connect(m_public, &QAbstractButton::clicked, this, [this] {
        m_isPublic = true;
        refreshForm();
    });
    connect(m_private, &QAbstractButton::clicked, this, [this] {
        m_isPublic = false;
        refreshForm();
    });
    connect(m_copy, &QPushButton::clicked, this, [this] {
        // Copies the label's text, so the clipboard holds just what the user sees.
        QGuiApplication::clipboard()->setText(m_link->text());
        showTopNotification(this);
    });
    // The task returned by this and the next two handlers is dropped. A QCoro task starts at once
    // and runs on without being held, but nobody would see its exception, so each of these
    // coroutines catches everything itself.
    connect(m_save, &QPushButton::clicked, this, [this] { updateCorvale(); });
    connect(m_leave, &QPushButton::clicked, this, [this] { leaveCorvale(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteCorvale(); });
    // Must come last, as it writes to the widgets created above. m_loading is still true here, so
    // the progress page shows first.
    refreshForm();
}

// Brings the widgets in line with the fields and the role. Code that changes m_loading, m_isPublic
// or m_role has to call it afterwards, since nothing else updates these widgets.
void ManageCorvaleScreen::refreshForm()
{
    m_stack->setCurrentIndex(m_loading ? 0 : 1);
    const bool manager = canUpdateSettings();
    m_identity->setEditable(manager);
    m_public->setEnabled(manager);
    m_private->setEnabled(manager);
    m_public->setChecked(m_isPublic);
    m_private->setChecked(!m_isPublic);
    m_privacyText->setText(m_isPublic
                               ? QStringLiteral("Anyone with this link may request to join. "
                                                "Requests must be approved by a Corvale Admin or "
                                                "Moderator.")
                               : QStringLiteral("Access is restricted to invited members only."));
    // The link and its copy button belong to a public Corvale only; both go away as soon as the
    // private chip is clicked, before any save.
    m_link->setVisible(m_isPublic);
    m_copy->setVisible(m_isPublic);
    m_inviteCard->setVisible(manager);
    m_save->setVisible(manager);
    m_delete->setVisible(canDeleteCorvale());
    // Focus is placed only once the form page is up, as its fields are hidden behind the progress
    // page until then.
    if (!m_loading)
        global::FocusLanding::land(
            this, global::FocusLanding::Start::Field, global::FocusLanding::From::Frame);
}

// Takes over one reply. The members and the role are replaced on every load, while name, privacy
// and logo are replaced only for Reload::Everything.
void ManageCorvaleScreen::applyLoaded(const QJsonObject &corvale,
                                      const QString &userKey,
                                      Reload reload)
{
    QList<CorvaleMember> members;
    CorvaleRoles::MemberRoles roles;
    // The optional keeps "no match yet" apart from a matching member whose role is empty. If
    // several members carry the user's key, the first one counts.
    std::optional<QString> found;
    QString ownMembership;
    for (const QJsonValue &value : corvale.value(QStringLiteral("members")).toArray()) {
        const CorvaleMember member = CorvaleMember::fromJson(value.toObject());
        members.append(member);
        roles.append({member.membershipId, member.role});
        if (!found && member.userKey == userKey) {
            found = member.role;
            ownMembership = member.membershipId;
        }
    }
    m_memberRoles = roles;
    // A user who is not in the list is treated as a plain "member" and keeps a null membership id.
    m_role = found.value_or(QStringLiteral("member"));
    m_ownMembershipId = ownMembership;
    // Nothing sets this back to true, so the progress page shows for the first load only and later
    // reloads leave the form in view.
    m_loading = false;
    if (reload == Reload::Everything) {
        m_identity->setName(corvale.value(QStringLiteral("name")).toString());
        // Every value other than exactly "public", a missing one included, counts as private.
        m_isPublic = corvale.value(QStringLiteral("privacy")).toString() == QLatin1String("public");
        m_logo = corvale.value(QStringLiteral("logo")).toString();
        // An earlier pick must go, because updateCorvale prefers a picked logo to the loaded one
        // and would send the old pick again.
        m_identity->clearPickedLogo();
        global::Avatar *avatar = m_identity->avatar();
        const QString logo = m_logo.trimmed();
        // The logo text can take several forms. Empty or "null" in any letter case clears the
        // picture, and the "http" prefix covers "https" as well. For "data:image/png;base64,AAAA"
        // the part after the first comma, "AAAA", is decoded.
        if (logo.isEmpty() || logo.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
            avatar->setImage(QImage());
        else if (logo.startsWith(QLatin1String("http")))
            avatar->setImageUrl(QUrl(logo));
        else if (logo.startsWith(QLatin1String("data:image")))
            avatar->setImageBytes(
                QByteArray::fromBase64(logo.section(QLatin1Char(','), 1).toLatin1()));
        else
            avatar->setImageBytes(QByteArray::fromBase64(logo.toLatin1()));
    }
    // Runs after m_role is set, since it reads the role to decide what is shown; the members card
    // is then given the same role.
    refreshForm();
    m_members->setMembers(members, role());
}

void ManageCorvaleScreen::setPickedLogo(const QByteArray &bytes)
{
    m_identity->setPickedLogo(bytes);
}

void ManageCorvaleScreen::closeDialog()
{
    emit closeRequested();
}

// Loads the Corvale and applies the reply. The container is held by pointer and the id by copy, so
// the steps between the waits do not use the screen; the container itself must outlive a running
// load.
QCoro::Task<> ManageCorvaleScreen::fetchCorvale(Reload reload)
{
    QPointer<ManageCorvaleScreen> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString id = m_corvaleId;
    const quint64 load = ++m_loadCount;
    try {
        // The settings box is read only after the encryption key is there. A key that fails to
        // load ends in the catch below like a failed request.
        co_await container->future(global::encryptionKeyProvider);
        const QString userKey =
            userKeyOf(global::settingsBox(*container).value(global::SettingsKeys::userId));
        const std::shared_ptr<CorvaleService> service = container->read(corvaleServiceProvider);
        const QJsonObject corvale = co_await service->getCorvaleById(id);
        // The dialog may have been closed while the reply was on its way; the reply is then
        // discarded without a signal.
        if (!self)
            co_return;
        // Overlapping loads: the last to complete wins, as each replaces all loaded fields.
        Q_UNUSED(load);
        self->applyLoaded(corvale, userKey, reload);
        emit self->loaded();
    } catch (...) {
        // A failed load also leaves the progress page and emits loaded(), so nobody waits forever.
        // The fields keep what an earlier load put there.
        if (self) {
            self->m_loading = false;
            self->refreshForm();
            global::AppFrame::showMessage(
                self, QStringLiteral("Error fetching corvale data"), global::MessageKind::Error);
            emit self->loaded();
        }
    }
}

QCoro::Task<> ManageCorvaleScreen::updateCorvale()
{
    QPointer<ManageCorvaleScreen> self(this);
    platform::ProviderContainer *container = &m_container;
    try {
        // Both checks run before either result is tested, so a bad name and a bad e-mail are
        // reported together. Joining the calls with && would skip the second one.
        const bool nameValid = m_identity->validateName();
        const bool invitesValid = m_invites->validate();
        if (!nameValid || !invitesValid)
            co_return;
        QStringList invitedEmails;
        for (const QString &text : m_invites->texts()) {
            if (!text.isEmpty())
                invitedEmails.append(text);
        }
        // Only image data goes back: an address or a path relative to the API stays on the
        // server as it is.
        QString logo;
        // A fresh pick wins over the loaded logo. With neither a pick nor inline image data, logo
        // stays empty.
        if (const std::optional<QString> picked = m_identity->pickedLogo())
            logo = QStringLiteral("data:image/png;base64,") + *picked;
        else if (m_logo.startsWith(QLatin1String("data:image")))
            logo = m_logo;
        // Everything to send is copied before the first wait, so the request carries the values
        // from the moment of the click, even if the form changes or closes meanwhile.
        const QString id = m_corvaleId;
        const QString name = m_identity->name();
        const bool isPublic = m_isPublic;
        const QList<std::pair<QString, QString>> memberRoles = m_memberRoles;
        const std::shared_ptr<CorvaleService> service = co_await readyCorvaleService(container);
        const bool updated =
            co_await service->updateCorvale(id, name, isPublic, logo, invitedEmails, memberRoles);
        // A refused save keeps the dialog open with the user's entries still in it.
        if (!updated) {
            showWhileOpen(
                self, QStringLiteral("Error updating corvale"), global::MessageKind::Error);
            co_return;
        }
        closeAfterChange(self, *container, QStringLiteral("Corvale updated successfully!"));
    } catch (...) {
        // A save that cannot be sent ends without a message.
    }
}

// The texts are taken by value because a coroutine can outlive the caller's arguments. The screen
// is used only before the wait; afterwards just the QPointer is tested.
QCoro::Task<bool> ManageCorvaleScreen::confirm(QString title, QString question, QString action)
{
    QPointer<ManageCorvaleScreen> self(this);
    const bool confirmed = co_await global::ConfirmDialog::ask(
        this, title, question, action, QStringLiteral("Cancel"));
    co_return confirmed && !self.isNull();
}

// Static and given a QPointer, because the screen may be gone when a request ends. The user's
// Corvales are invalidated even then, since the change has been made on the server. The message
// comes before the close, as it needs the screen to find its window.
void ManageCorvaleScreen::closeAfterChange(const QPointer<ManageCorvaleScreen> &self,
                                           platform::ProviderContainer &container,
                                           const QString &message)
{
    showWhileOpen(self, message, global::MessageKind::Success);
    container.invalidate(userCorvalesProvider);
    if (self)
        self->closeDialog();
}

// Confirms, refuses the last admin, then leaves and closes. If the request throws, the dialog
// stays open with an error message.
QCoro::Task<> ManageCorvaleScreen::leaveCorvale()
{
    QPointer<ManageCorvaleScreen> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString id = m_corvaleId;
    try {
        const QString title = QStringLiteral("Leave Corvale?");
        const QString question = QStringLiteral("Are you sure you want to exit this corvale?");
        const QString action = QStringLiteral("Leave");
        const bool confirmed = co_await confirm(title, question, action);
        if (!confirmed)
            co_return;
        // self needs no null test here, because confirm returns true only while the screen stands.
        // The roles are looked at after the question, so a reload that finished meanwhile is taken
        // into account; a last admin gets the message and no request is sent.
        if (self->isCurrentUserLastAdmin()) {
            global::AppFrame::showMessage(
                self,
                QStringLiteral("You are the last admin and cannot leave the corvale."),
                global::MessageKind::Error);
            co_return;
        }
        const std::shared_ptr<CorvaleService> service = co_await readyCorvaleService(container);
        co_await service->leaveCorvale(id);
        closeAfterChange(self, *container, QStringLiteral("You left the corvale"));
    } catch (...) {
        showWhileOpen(self, QStringLiteral("Error leaving corvale"), global::MessageKind::Error);
    }
}

// Deletes the Corvale, then chooses which one becomes current. From the request onwards the work
// goes through the container, so it finishes even if the dialog is closed in between.
QCoro::Task<> ManageCorvaleScreen::deleteCorvale()
{
    QPointer<ManageCorvaleScreen> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString id = m_corvaleId;
    try {
        const QString title = QStringLiteral("Delete Corvale?");
        const QString question = QStringLiteral("This action will mark the corvale as deleted.");
        const QString action = QStringLiteral("Delete");
        const bool confirmed = co_await confirm(title, question, action);
        if (!confirmed)
            co_return;
        const std::shared_ptr<CorvaleService> service = co_await readyCorvaleService(container);
        co_await service->deleteCorvale(id);
        showWhileOpen(
            self, QStringLiteral("Corvale marked as deleted"), global::MessageKind::Success);
        // Waits for a fresh list, because the choice below depends on which Corvales are left
        // after the deletion.
        const QJsonArray memberships = co_await container->refresh(userCorvalesProvider);
        QStringList liveIds;
        for (const QJsonValue &item : memberships) {
            const QJsonObject corvale = item.toObject().value(QStringLiteral("corvale")).toObject();
            // Only a JSON true marks an entry as deleted; a missing, null or false is_deleted
            // counts as live. Of three entries with true, false and no flag, the last two are kept
            // and the second becomes current.
            if (corvale.value(QStringLiteral("is_deleted")) != QJsonValue(true))
                liveIds.append(platform::textOfValue(corvale.value(QStringLiteral("id"))));
        }
        if (!liveIds.isEmpty()) {
            makeCorvaleCurrent(*container, liveIds.constFirst());
        } else {
            makeCorvaleCurrent(*container, QString());
            QPointer<platform::Router> router;
            // The router of the view the screen sits in is preferred. The one from the container
            // steps in when the screen is gone or no such router is found.
            if (self)
                router = platform::RouterView::routerOf(self);
            if (!router)
                router = container->read(global::routerProvider);
            if (router) {
                // The zero timer puts the route change off until control is back in the event
                // loop, so the dialog is asked to close first. With the router as context, the
                // call is dropped if the router is destroyed before that.
                QTimer::singleShot(0, router.data(), [router] {
                    if (router)
                        router->go(global::RoutePaths::newCorvale);
                });
            }
        }
        if (self)
            self->closeDialog();
    } catch (...) {
        showWhileOpen(self, QStringLiteral("Error deleting corvale"), global::MessageKind::Error);
    }
}

} // namespace pelorin::core
