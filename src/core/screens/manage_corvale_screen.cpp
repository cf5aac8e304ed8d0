#include "manage_corvale_screen.h"

#include "core/screens/image_file_picker.h"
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
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/type_ahead_field.h"
#include "platform/boxes/box.h"
#include "platform/json/json_text.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin::core {

namespace {

const QColor danger(0xD3, 0x2F, 0x2F);

QString userKeyOf(const QJsonValue &value)
{
    return platform::textOfValue(value).trimmed().toLower();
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
    button->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    return button;
}

} // namespace

void showTopNotification(QWidget *widget)
{
    QWidget *window = widget ? widget->window() : nullptr;
    if (!window)
        return;
    auto *banner = global::makeLabel(QStringLiteral("Invite link copied!"), window);
    banner->setObjectName(QStringLiteral("inviteCopiedBanner"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral(
        "background: rgba(33, 33, 33, 220); color: white; padding: 12px; border-radius: 8px;"));
    banner->setGeometry(16, 16, std::max(0, window->width() - 32), 44);
    banner->show();
    banner->raise();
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
    buildForm();
    fetchCorvale();
}

QDialog *ManageCorvaleScreen::openDialog(QWidget *parent,
                                         platform::ProviderContainer &container,
                                         const QString &corvaleId)
{
    auto *dialog = new QDialog(parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    dialog->setAccessibleName(QStringLiteral("Manage Corvale"));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *screen = new ManageCorvaleScreen(container, corvaleId, dialog);
    layout->addWidget(screen);
    QObject::connect(screen, &ManageCorvaleScreen::closeRequested, dialog, &QDialog::close);
    const QWidget *window = parent ? parent->window() : nullptr;
    const int width = window ? window->width() : 900;
    dialog->resize(width >= 768 ? std::min(840, width) : width,
                   window ? window->height() - 40 : 700);
    dialog->open();
    return dialog;
}

QString ManageCorvaleScreen::inviteLink()
{
    return global::ApiConfig::publicSiteUrl() + QStringLiteral("/corvale/invitation/")
           + global::ApiConfig::invitationCode();
}

QString ManageCorvaleScreen::formatStatus(const QString &status)
{
    if (status.isEmpty())
        return status;
    return status.left(1).toUpper() + status.mid(1).toLower();
}

bool ManageCorvaleScreen::canUpdateSettings() const
{
    return m_role
           && (*m_role == QLatin1String("owner") || *m_role == QLatin1String("admin")
               || *m_role == QLatin1String("moderator"));
}

bool ManageCorvaleScreen::canDeleteCorvale() const
{
    return m_role && (*m_role == QLatin1String("owner") || *m_role == QLatin1String("admin"));
}

QList<std::pair<QString, QString>> ManageCorvaleScreen::addMemberRoleOptions() const
{
    QList<std::pair<QString, QString>> options;
    if (m_role != QStringLiteral("moderator"))
        options.append({QStringLiteral("Admin"), QStringLiteral("admin")});
    options.append({QStringLiteral("Moderator"), QStringLiteral("moderator")});
    options.append({QStringLiteral("Member"), QStringLiteral("member")});
    return options;
}

QString ManageCorvaleScreen::roleOf(const QString &membershipId) const
{
    for (const auto &[id, role] : m_memberRoles) {
        if (id == membershipId)
            return role;
    }
    return QString();
}

int ManageCorvaleScreen::adminCount() const
{
    int count = 0;
    for (const auto &entry : m_memberRoles) {
        if (entry.second == QLatin1String("admin"))
            ++count;
    }
    return count;
}

bool ManageCorvaleScreen::isLastAdmin(const QString &membershipId) const
{
    return roleOf(membershipId) == QLatin1String("admin") && adminCount() < 2;
}

bool ManageCorvaleScreen::isProtectedAdmin(const QString &membershipId) const
{
    return roleOf(membershipId) == QLatin1String("admin") && m_role == QStringLiteral("moderator");
}

bool ManageCorvaleScreen::isCurrentUserLastAdmin() const
{
    return !m_ownMembershipId.isNull() && isLastAdmin(m_ownMembershipId);
}

void ManageCorvaleScreen::buildForm()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("managePanel"));
    panel->setStyleSheet(
        QStringLiteral("QFrame#managePanel { background: #F7F8FC; border-radius: 16px; }"));
    outer->addWidget(panel);
    auto *panelLayout = new QVBoxLayout(panel);
    m_stack = new QStackedWidget(panel);
    panelLayout->addWidget(m_stack);

    auto *progress = global::makeLabel(QStringLiteral("Loading..."), m_stack);
    progress->setObjectName(QStringLiteral("loadingIndicator"));
    progress->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(progress);

    auto *scroll = new QScrollArea(m_stack);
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
    auto *close = new QToolButton(form);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setIcon(global::IconFont::icon(QStringLiteral("close")));
    top->addWidget(close);
    layout->addLayout(top);

    auto *identity = new WorkspaceCard(form);
    m_avatar = new global::Avatar(80, identity);
    m_avatar->setObjectName(QStringLiteral("logoAvatar"));
    m_avatar->setAccessibleName(QStringLiteral("Corvale logo"));
    m_avatar->setPlaceholderIcon(QStringLiteral("camera-outline"));
    identity->column()->addWidget(m_avatar, 0, Qt::AlignHCenter);
    identity->column()->addWidget(global::makeLabel(QStringLiteral("Corvale Name"), identity));
    m_name = new QLineEdit(identity);
    m_name->setObjectName(QStringLiteral("corvaleNameField"));
    m_name->setAccessibleName(QStringLiteral("Corvale Name"));
    m_name->setPlaceholderText(QStringLiteral("e.g. Marketing Team"));
    m_name->addAction(global::IconFont::icon(QStringLiteral("domain")), QLineEdit::LeadingPosition);
    identity->column()->addWidget(m_name);
    m_nameError = global::makeLabel(QString(), identity);
    m_nameError->setObjectName(QStringLiteral("corvaleNameError"));
    m_nameError->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    m_nameError->hide();
    identity->column()->addWidget(m_nameError);
    layout->addWidget(identity);

    auto *privacy = new WorkspaceCard(form);
    privacy->column()->addWidget(heading(QStringLiteral("Corvale Privacy"), privacy));
    auto *chips = new QHBoxLayout;
    m_public = new global::Chip(QStringLiteral("Public"), privacy);
    m_public->setObjectName(QStringLiteral("publicChip"));
    m_private = new global::Chip(QStringLiteral("Private"), privacy);
    m_private->setObjectName(QStringLiteral("privateChip"));
    for (global::Chip *chip : {m_public, m_private}) {
        chip->setCheckable(true);
        chip->setAccessibleName(chip->text());
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chips->addWidget(chip, 1);
    }
    privacy->column()->addLayout(chips);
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

    auto *members = new WorkspaceCard(form);
    m_membersHeading = heading(QStringLiteral("Corvale Members"), members);
    m_membersHeading->setObjectName(QStringLiteral("membersHeading"));
    members->column()->addWidget(m_membersHeading);
    members->column()->addSpacing(4);
    m_addLine = buildAddMemberSearch(members);
    members->column()->addWidget(m_addLine);
    m_membersBox = new QWidget(members);
    m_membersLayout = new QVBoxLayout(m_membersBox);
    m_membersLayout->setContentsMargins(0, 0, 0, 0);
    members->column()->addWidget(m_membersBox);
    layout->addWidget(members);

    auto *invite = new WorkspaceCard(form);
    m_inviteCard = invite;
    invite->column()->addWidget(heading(QStringLiteral("Invite To Pelorin with Email"), invite));
    m_invites = new InviteRowsEditor(false, invite);
    invite->column()->addWidget(m_invites);
    layout->addWidget(invite);

    m_save = new QPushButton(QStringLiteral("Save Changes"), form);
    m_save->setObjectName(QStringLiteral("saveChangesButton"));
    m_save->setAccessibleName(m_save->text());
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
    connect(m_avatar, &global::Avatar::clicked, this, [this] {
        if (canUpdateSettings())
            pickImage();
    });
    connect(m_public, &QAbstractButton::clicked, this, [this] {
        m_isPublic = true;
        refreshForm();
    });
    connect(m_private, &QAbstractButton::clicked, this, [this] {
        m_isPublic = false;
        refreshForm();
    });
    connect(m_copy, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(m_link->text());
        showTopNotification(this);
    });
    connect(m_save, &QPushButton::clicked, this, [this] { updateCorvale(); });
    connect(m_leave, &QPushButton::clicked, this, [this] { leaveCorvale(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteCorvale(); });
    refreshForm();
}

QWidget *ManageCorvaleScreen::buildAddMemberSearch(QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(8);
    m_search = new global::TypeAheadField(line);
    m_search->setObjectName(QStringLiteral("addMemberSearch"));
    m_search->setAccessibleName(QStringLiteral("Add Member"));
    m_search->setPlaceholderText(
        QStringLiteral("Add Member: Search pelorin users by name or email"));
    m_search->addAction(global::IconFont::icon(QStringLiteral("account-plus")),
                        QLineEdit::LeadingPosition);
    m_search->setEmptyText(QStringLiteral("No users match your search"));
    m_search->setPromptText(QStringLiteral("Start typing to search for members"));
    m_search->setErrorText(QStringLiteral("Error: Exception: %1"));
    m_search->setSuggestionFunction([this](QString text) { return searchUsers(std::move(text)); });
    layout->addWidget(m_search, 1);
    m_addRoleBox = new QComboBox(line);
    m_addRoleBox->setObjectName(QStringLiteral("addRoleSelector"));
    m_addRoleBox->setAccessibleName(QStringLiteral("Role for new members"));
    layout->addWidget(m_addRoleBox);
    connect(m_addRoleBox, &QComboBox::activated, this, [this](int index) {
        m_addRole = m_addRoleBox->itemData(index).toString();
    });
    connect(m_search,
            &global::TypeAheadField::suggestionChosen,
            this,
            [this](const global::Suggestion &suggestion) {
                const QJsonObject user = suggestion.data.toJsonObject();
                addMember(platform::textOfValue(user.value(QStringLiteral("id"))),
                          user.value(QStringLiteral("email")).toString());
            });
    return line;
}

void ManageCorvaleScreen::refreshForm()
{
    m_stack->setCurrentIndex(m_loading ? 0 : 1);
    const bool manager = canUpdateSettings();
    m_name->setEnabled(manager);
    m_public->setEnabled(manager);
    m_private->setEnabled(manager);
    m_avatar->setCursor(manager ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_public->setChecked(m_isPublic);
    m_private->setChecked(!m_isPublic);
    m_privacyText->setText(m_isPublic
                               ? QStringLiteral("Anyone with this link may request to join. "
                                                "Requests must be approved by a Corvale Admin or "
                                                "Moderator.")
                               : QStringLiteral("Access is restricted to invited members only."));
    m_link->setVisible(m_isPublic);
    m_copy->setVisible(m_isPublic);
    m_membersHeading->setText(manager ? QStringLiteral("Manage Members")
                                      : QStringLiteral("Corvale Members"));
    m_addLine->setVisible(manager);
    m_addRoleBox->clear();
    for (const auto &[label, value] : addMemberRoleOptions())
        m_addRoleBox->addItem(label, value);
    m_addRoleBox->setCurrentIndex(m_addRoleBox->findData(m_addRole));
    m_inviteCard->setVisible(manager);
    m_save->setVisible(manager);
    m_delete->setVisible(canDeleteCorvale());
}

void ManageCorvaleScreen::rebuildMembers()
{
    while (QLayoutItem *item = m_membersLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const QJsonValue &member : std::as_const(m_members))
        m_membersLayout->addWidget(buildMemberRow(member.toObject(), m_membersBox));
}

QWidget *ManageCorvaleScreen::buildMemberRow(const QJsonObject &membership, QWidget *parent)
{
    const QString membershipId = platform::textOfValue(membership.value(QStringLiteral("id")));
    const QJsonObject user = membership.value(QStringLiteral("user")).toObject();
    QString name = user.value(QStringLiteral("full_name")).toString();
    if (name.isEmpty())
        name = user.value(QStringLiteral("email")).toString();
    if (name.isEmpty())
        name = QStringLiteral("Unknown");
    const QString email = user.value(QStringLiteral("email")).toString();
    QString role = roleOf(membershipId);
    if (role.isEmpty())
        role = membership.value(QStringLiteral("role")).toString(QStringLiteral("member"));
    const QString status = formatStatus(
        user.value(QStringLiteral("availability_status")).toString(QStringLiteral("available")));
    const QString picture = user.value(QStringLiteral("profile_picture")).toString();
    const bool locked = isLastAdmin(membershipId) || isProtectedAdmin(membershipId);
    const bool manager = canUpdateSettings();

    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("memberRow"));
    row->setProperty("membershipId", membershipId);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *avatar = new global::Avatar(40, row);
    avatar->setInitials(name.left(1).toUpper(), global::Avatar::colorFor(name));
    if (!picture.isEmpty())
        avatar->setImageUrl(QUrl(picture));
    layout->addWidget(avatar);
    auto *texts = new QVBoxLayout;
    auto *title = global::makeLabel(name, row);
    title->setObjectName(QStringLiteral("memberName"));
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    texts->addWidget(title);
    auto *subtitle = global::makeLabel(email + QStringLiteral(" \u2022 ") + status, row);
    subtitle->setObjectName(QStringLiteral("memberSubtitle"));
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);

    if (manager && !locked) {
        auto *selector = new QComboBox(row);
        selector->setObjectName(QStringLiteral("memberRoleSelector"));
        selector->setAccessibleName(QStringLiteral("Role of ") + name);
        for (const auto &[label, value] : addMemberRoleOptions())
            selector->addItem(label, value);
        // A role outside the items (an owner) shows as the placeholder.
        selector->setPlaceholderText(formatStatus(role));
        selector->setCurrentIndex(selector->findData(role));
        layout->addWidget(selector);
        connect(selector,
                &QComboBox::activated,
                this,
                [this, selector, membershipId, role, name](int index) {
                    const QString chosen = selector->itemData(index).toString();
                    if (chosen != role)
                        changeRole(membershipId, chosen, name);
                });
        auto *remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removeMemberButton"));
        remove->setAccessibleName(QStringLiteral("Remove ") + name);
        remove->setIcon(global::IconFont::icon(QStringLiteral("delete"), danger));
        layout->addWidget(remove);
        connect(remove, &QToolButton::clicked, this, [this, membershipId, name] {
            confirmRemoveMember(membershipId, name);
        });
    } else if (manager) {
        auto *label = global::makeLabel(role.left(1).toUpper() + role.mid(1), row);
        label->setObjectName(QStringLiteral("memberRole"));
        label->setStyleSheet(QStringLiteral("font-weight: 700;"));
        layout->addWidget(label);
    } else {
        auto *label = global::makeLabel(role, row);
        label->setObjectName(QStringLiteral("memberRole"));
        layout->addWidget(label);
    }
    return row;
}

void ManageCorvaleScreen::applyLoaded(const QJsonObject &corvale,
                                      const QString &userKey,
                                      Reload reload)
{
    const QJsonArray members = corvale.value(QStringLiteral("members")).toArray();
    QList<std::pair<QString, QString>> roles;
    std::optional<QString> found;
    QString ownMembership;
    for (const QJsonValue &value : members) {
        const QJsonObject member = value.toObject();
        const QString id = platform::textOfValue(member.value(QStringLiteral("id")));
        const QJsonValue roleValue = member.value(QStringLiteral("role"));
        const QString role = roleValue.isUndefined() || roleValue.isNull()
                                 ? QStringLiteral("member")
                                 : platform::textOfValue(roleValue);
        roles.append({id, role});
        const QString memberUser =
            userKeyOf(member.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")));
        if (!found && memberUser == userKey) {
            found = role;
            ownMembership = id;
        }
    }
    m_members = members;
    m_memberRoles = roles;
    m_role = found.value_or(QStringLiteral("member"));
    m_ownMembershipId = ownMembership;
    m_loading = false;
    if (reload == Reload::Everything) {
        m_name->setText(corvale.value(QStringLiteral("name")).toString());
        m_isPublic = corvale.value(QStringLiteral("privacy")).toString() == QLatin1String("public");
        m_logo = corvale.value(QStringLiteral("logo")).toString();
        m_pickedLogo.reset();
        const QString logo = m_logo.trimmed();
        if (logo.isEmpty() || logo.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
            m_avatar->setImage(QImage());
        else if (logo.startsWith(QLatin1String("http")))
            m_avatar->setImageUrl(QUrl(logo));
        else if (logo.startsWith(QLatin1String("data:image")))
            m_avatar->setImageBytes(
                QByteArray::fromBase64(logo.section(QLatin1Char(','), 1).toLatin1()));
        else
            m_avatar->setImageBytes(QByteArray::fromBase64(logo.toLatin1()));
    }
    refreshForm();
    rebuildMembers();
}

void ManageCorvaleScreen::setPickedLogo(const QByteArray &bytes)
{
    m_pickedLogo = QString::fromLatin1(bytes.toBase64());
    m_avatar->setImageBytes(bytes);
}

void ManageCorvaleScreen::closeDialog()
{
    emit closeRequested();
}

QCoro::Task<> ManageCorvaleScreen::fetchCorvale(Reload reload)
{
    QPointer<ManageCorvaleScreen> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString id = m_corvaleId;
    const quint64 load = ++m_loadCount;
    try {
        co_await container->future(global::encryptionKeyProvider);
        const QString userKey =
            userKeyOf(global::settingsBox(*container).value(global::SettingsKeys::userId));
        const std::shared_ptr<CorvaleService> service = container->read(corvaleServiceProvider);
        const QJsonObject corvale = co_await service->getCorvaleById(id);
        if (!self)
            co_return;
        // Overlapping loads: the last to complete wins, as each replaces all loaded fields.
        Q_UNUSED(load);
        self->applyLoaded(corvale, userKey, reload);
        emit self->loaded();
    } catch (...) {
        if (self) {
            self->m_loading = false;
            self->refreshForm();
            global::AppFrame::showMessage(
                self, QStringLiteral("Error fetching corvale data"), global::MessageKind::Error);
            emit self->loaded();
        }
    }
}

QCoro::Task<> ManageCorvaleScreen::pickImage()
{
    QPointer<ManageCorvaleScreen> self(this);
    try {
        const std::optional<QByteArray> bytes = co_await ImageFilePicker::pick(self.data());
        if (self && bytes)
            self->setPickedLogo(*bytes);
    } catch (...) {
        // A failed pick changes nothing.
    }
}

QCoro::Task<> ManageCorvaleScreen::updateCorvale()
{
    QPointer<ManageCorvaleScreen> self(this);
    platform::ProviderContainer *container = &m_container;
    try {
        const QString nameMessage =
            m_name->text().isEmpty() ? QStringLiteral("Required") : QString();
        m_nameError->setText(nameMessage);
        m_nameError->setVisible(!nameMessage.isEmpty());
        const bool invitesValid = m_invites->validate();
        if (!nameMessage.isEmpty() || !invitesValid)
            co_return;
        QStringList invitedEmails;
        for (const QString &text : m_invites->texts()) {
            if (!text.isEmpty())
                invitedEmails.append(text);
        }
        // Only image data goes back: an address or a path relative to the API stays on the
        // server as it is.
        QString logo;
        if (m_pickedLogo)
            logo = QStringLiteral("data:image/png;base64,") + *m_pickedLogo;
        else if (m_logo.startsWith(QLatin1String("data:image")))
            logo = m_logo;
        const QString id = m_corvaleId;
        const QString name = m_name->text();
        const bool isPublic = m_isPublic;
        const QList<std::pair<QString, QString>> memberRoles = m_memberRoles;
        co_await container->future(global::encryptionKeyProvider);
        const std::shared_ptr<CorvaleService> service = container->read(corvaleServiceProvider);
        const bool updated =
            co_await service->updateCorvale(id, name, isPublic, logo, invitedEmails, memberRoles);
        if (!updated) {
            if (self)
                global::AppFrame::showMessage(
                    self, QStringLiteral("Error updating corvale"), global::MessageKind::Error);
            co_return;
        }
        if (self)
            global::AppFrame::showMessage(self,
                                          QStringLiteral("Corvale updated successfully!"),
                                          global::MessageKind::Success);
        container->invalidate(userCorvalesProvider);
        if (self)
            self->closeDialog();
    } catch (...) {
        // A save that cannot be sent ends without a message.
    }
}

QCoro::Task<> ManageCorvaleScreen::leaveCorvale()
{
    QPointer<ManageCorvaleScreen> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString id = m_corvaleId;
    try {
        const bool confirmed = co_await global::ConfirmDialog::ask(
            this,
            QStringLiteral("Leave Corvale?"),
            QStringLiteral("Are you sure you want to exit this corvale?"),
            QStringLiteral("Leave"),
            QStringLiteral("Cancel"));
        if (!confirmed || !self)
            co_return;
        if (self->isCurrentUserLastAdmin()) {
            global::AppFrame::showMessage(
                self,
                QStringLiteral("You are the last admin and cannot leave the corvale."),
                global::MessageKind::Error);
            co_return;
        }
        co_await container->future(global::encryptionKeyProvider);
        const std::shared_ptr<CorvaleService> service = container->read(corvaleServiceProvider);
        co_await service->leaveCorvale(id);
        if (self)
            global::AppFrame::showMessage(
                self, QStringLiteral("You left the corvale"), global::MessageKind::Success);
        container->invalidate(userCorvalesProvider);
        if (self)
            self->closeDialog();
    } catch (...) {
        if (self)
            global::AppFrame::showMessage(
                self, QStringLiteral("Error leaving corvale"), global::MessageKind::Error);
    }
}

QCoro::Task<> ManageCorvaleScreen::deleteCorvale()
{
    QPointer<ManageCorvaleScreen> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString id = m_corvaleId;
    try {
        const bool confirmed = co_await global::ConfirmDialog::ask(
            this,
            QStringLiteral("Delete Corvale?"),
            QStringLiteral("This action will mark the corvale as deleted."),
            QStringLiteral("Delete"),
            QStringLiteral("Cancel"));
        if (!confirmed || !self)
            co_return;
        co_await container->future(global::encryptionKeyProvider);
        const std::shared_ptr<CorvaleService> service = container->read(corvaleServiceProvider);
        co_await service->deleteCorvale(id);
        if (self)
            global::AppFrame::showMessage(
                self, QStringLiteral("Corvale marked as deleted"), global::MessageKind::Success);
        const QJsonArray memberships = co_await container->refresh(userCorvalesProvider);
        QStringList liveIds;
        for (const QJsonValue &item : memberships) {
            const QJsonObject corvale = item.toObject().value(QStringLiteral("corvale")).toObject();
            if (corvale.value(QStringLiteral("is_deleted")) != QJsonValue(true))
                liveIds.append(platform::textOfValue(corvale.value(QStringLiteral("id"))));
        }
        platform::Box &settings = global::settingsBox(*container);
        if (!liveIds.isEmpty()) {
            container->set(currentWorkspaceProvider, liveIds.constFirst());
            settings.put(global::SettingsKeys::currentWorkspaceId, liveIds.constFirst());
        } else {
            container->set(currentWorkspaceProvider, QString());
            settings.remove(global::SettingsKeys::currentWorkspaceId);
            QPointer<platform::Router> router;
            if (self)
                router = platform::RouterView::routerOf(self);
            if (!router)
                router = container->read(global::routerProvider);
            if (router) {
                QTimer::singleShot(0, router.data(), [router] {
                    if (router)
                        router->go(global::RoutePaths::newCorvale);
                });
            }
        }
        if (self)
            self->closeDialog();
    } catch (...) {
        if (self)
            global::AppFrame::showMessage(
                self, QStringLiteral("Error deleting corvale"), global::MessageKind::Error);
    }
}

QCoro::Task<QList<global::Suggestion>> ManageCorvaleScreen::searchUsers(QString text)
{
    QList<global::Suggestion> suggestions;
    if (text.trimmed().isEmpty())
        co_return suggestions;
    platform::ProviderContainer *container = &m_container;
    co_await container->future(global::encryptionKeyProvider);
    const std::shared_ptr<CorvaleService> service = container->read(corvaleServiceProvider);
    const QJsonArray users = co_await service->searchUsers(text);
    for (const QJsonValue &value : users) {
        const QJsonObject user = value.toObject();
        QString title = user.value(QStringLiteral("full_name")).toString();
        if (title.isEmpty())
            title = user.value(QStringLiteral("email")).toString();
        if (title.isEmpty())
            title = QStringLiteral("Unknown");
        suggestions.append(global::Suggestion{
            title, user.value(QStringLiteral("email")).toString(), QVariant::fromValue(user)});
    }
    co_return suggestions;
}

QCoro::Task<> ManageCorvaleScreen::addMember(QString userId, QString email)
{
    QPointer<ManageCorvaleScreen> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString id = m_corvaleId;
    const QString role = m_addRole;
    try {
        co_await container->future(global::encryptionKeyProvider);
        const std::shared_ptr<CorvaleService> service = container->read(corvaleServiceProvider);
        co_await service->addCorvaleMember(userId, role, id);
    } catch (...) {
        co_return;
    }
    try {
        if (!self)
            co_return;
        self->m_search->clear();
        self->m_search->hidePopup();
        co_await self->fetchCorvale(Reload::MembersOnly);
        if (self)
            global::AppFrame::showMessage(self, email + QStringLiteral(" added as ") + role);
    } catch (...) {
        // The reload shows its own message.
    }
}

QCoro::Task<> ManageCorvaleScreen::changeRole(QString membershipId, QString role, QString name)
{
    QPointer<ManageCorvaleScreen> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString id = m_corvaleId;
    try {
        co_await container->future(global::encryptionKeyProvider);
        const std::shared_ptr<CorvaleService> service = container->read(corvaleServiceProvider);
        co_await service->changeCorvaleMemberRole(membershipId, role, id);
    } catch (...) {
        // The selector goes back to the stored role.
        if (self)
            self->rebuildMembers();
        co_return;
    }
    try {
        if (!self)
            co_return;
        co_await self->fetchCorvale(Reload::MembersOnly);
        if (self)
            global::AppFrame::showMessage(self, QStringLiteral("Role updated for ") + name);
    } catch (...) {
        // The reload shows its own message.
    }
}

QCoro::Task<> ManageCorvaleScreen::confirmRemoveMember(QString membershipId, QString name)
{
    QPointer<ManageCorvaleScreen> self(this);
    try {
        const QString question =
            QStringLiteral("Remove ") + name + QStringLiteral(" from this corvale?");
        const bool confirmed = co_await global::ConfirmDialog::ask(this,
                                                                   QStringLiteral("Remove Member?"),
                                                                   question,
                                                                   QStringLiteral("Remove"),
                                                                   QStringLiteral("Cancel"));
        if (confirmed && self)
            co_await self->removeMember(membershipId);
    } catch (...) {
        // removeMember shows its own failures.
    }
}

QCoro::Task<> ManageCorvaleScreen::removeMember(QString membershipId)
{
    QPointer<ManageCorvaleScreen> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString id = m_corvaleId;
    try {
        co_await container->future(global::encryptionKeyProvider);
        const std::shared_ptr<CorvaleService> service = container->read(corvaleServiceProvider);
        co_await service->removeCorvaleMember(membershipId, id);
        if (!self)
            co_return;
        global::AppFrame::showMessage(
            self, QStringLiteral("Member removed"), global::MessageKind::Success);
        self->fetchCorvale(Reload::MembersOnly);
    } catch (...) {
        if (self)
            global::AppFrame::showMessage(
                self, QStringLiteral("Error removing member"), global::MessageKind::Error);
    }
}

} // namespace pelorin::core
