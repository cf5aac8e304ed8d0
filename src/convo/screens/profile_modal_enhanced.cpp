/*
 * Shows the profile of a chat in a dialog: a group with its description and members, or the other
 * person of a direct chat with contact details and shared groups. The constructor builds the
 * widgets for one of these two kinds and starts loadProfileData, which fills the state. Handlers
 * and coroutines change that state and then call refresh, which carries it to the widgets. The
 * coroutines can outlive the modal, so after a wait they check a QPointer before touching members.
 */
#include "profile_modal_enhanced.h"

#include "convo/screens/manage_team_members_dialog.h"
#include "convo/services/chat_providers.h"
#include "convo/widgets/chat_dialog.h"
#include "convo/widgets/chat_list_model.h"
#include "convo/widgets/message_bubble.h"
#include "convo/widgets/team_member_delegate.h"
#include "convo/widgets/team_member_list_model.h"
#include "core/services/auth_service.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/avatar.h"
#include "global/widgets/file_picker.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/image_loader.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::convo {

Q_LOGGING_CATEGORY(lcProfile, "pelorin.chat.profile")

using global::Theme;

namespace {

constexpr int avatarSide = 88;
constexpr int pageHeight = 300;
const QString defaultBio = QStringLiteral("Team workspace for collaboration");
// Shown as the bio of direct chats; refreshInfo takes nothing from the loaded profile for it.
const QString directBio = QStringLiteral("Hey there! I'm using Pelorin");

QToolButton *actionButton(const QString &icon, const QString &label, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(global::IconFont::icon(icon, Theme::colors().primary, 24));
    button->setIconSize(QSize(24, 24));
    button->setText(label);
    button->setAccessibleName(label);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The icon has a fixed 28-pixel column, so the texts of rows placed under one another start at the
// same x. The row belongs to parent, but the caller still has to put it in a layout.
QWidget *infoRow(const QString &icon, const QString &label, const QString &value, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *glyph = new QLabel(row);
    glyph->setPixmap(global::IconFont::pixmap(icon, Theme::colors().primary, 22, 1.0));
    glyph->setFixedWidth(28);
    layout->addWidget(glyph, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *title = global::makeLabel(label, row);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::colors().onSurfaceVariant.name()));
    texts->addWidget(title);
    texts->addWidget(global::makeLabel(value, row, true));
    layout->addLayout(texts, 1);
    return row;
}

} // namespace

ProfileModalEnhanced::ProfileModalEnhanced(Chat chat,
                                           platform::ProviderContainer &container,
                                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_chat(std::move(chat))
    , m_picker(std::make_shared<global::FilePicker>())
{
    setObjectName(QStringLiteral("profileModal"));
    setAccessibleName(m_chat.name());
    m_groupName = m_chat.name();
    // These two hold what is displayed until loadProfileData brings the server's values, and they
    // stay if loading fails.
    m_groupBio = m_chat.description().value_or(defaultBio);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    m_tabs = new QTabBar(this);
    m_tabs->setExpanding(true);
    m_tabs->setAccessibleName(QStringLiteral("Profile tabs"));
    m_tabs->addTab(isGroup() ? QStringLiteral("Info") : QStringLiteral("Profile"));
    m_tabs->addTab(isGroup() ? QStringLiteral("Members") : QStringLiteral("Shared Groups"));
    column->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    // 300 px where the window allows; a short window squeezes the pages, not the header.
    m_pages->setMinimumHeight(120);
    m_pages->setMaximumHeight(pageHeight);
    m_pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *loadingPage = new QWidget(m_pages);
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    auto *progress = new QProgressBar(loadingPage);
    // An empty range turns the bar into a busy indicator, since the loading has no measurable
    // progress.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(160, 4);
    progress->setAccessibleName(QStringLiteral("Loading profile"));
    loadingLayout->addWidget(progress, 0, Qt::AlignCenter);
    // The order of the pages matters: loading is page 0, info page 1 and the second tab page 2.
    // refresh relies on it when it adds one to the tab index.
    m_pages->addWidget(loadingPage);

    auto *infoScroll = new QScrollArea(m_pages);
    infoScroll->setAccessibleName(isGroup() ? QStringLiteral("Info") : QStringLiteral("Profile"));
    infoScroll->setFrameShape(QFrame::NoFrame);
    infoScroll->setWidgetResizable(true);
    // Made without a parent because the scroll area takes ownership in setWidget. The page gets
    // its layout before that call; a layout added later would not make it show by itself.
    m_infoPage = new QWidget;
    auto *infoLayout = new QVBoxLayout(m_infoPage);
    infoLayout->setContentsMargins(20, 12, 20, 12);
    // The rows have a container of their own so that refreshInfo can empty it without touching the
    // bio field below.
    m_infoRows = new QWidget(m_infoPage);
    auto *rowsLayout = new QVBoxLayout(m_infoRows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->addWidget(m_infoRows);
    m_bioField = new QPlainTextEdit(m_infoPage);
    m_bioField->setAccessibleName(QStringLiteral("About"));
    // Room for three lines and 16 pixels of frame and padding; with a line spacing of 17 that is
    // 67 pixels.
    m_bioField->setFixedHeight(QFontMetrics(m_bioField->font()).lineSpacing() * 3 + 16);
    m_bioField->hide();
    infoLayout->addWidget(m_bioField);
    infoLayout->addStretch(1);
    infoScroll->setWidget(m_infoPage);
    m_pages->addWidget(infoScroll);

    auto *second = new QWidget(m_pages);
    auto *secondLayout = new QVBoxLayout(second);
    secondLayout->setContentsMargins(12, 8, 12, 8);
    // Only one branch runs, so the member widgets exist for groups alone and the shared-group
    // widgets for direct chats alone. Code that uses them must check isGroup() first, as refresh
    // does.
    if (isGroup()) {
        auto *heading = new QHBoxLayout;
        m_membersHeading = global::makeLabel(QString(), second);
        m_membersHeading->setFont(Theme::font(11, QFont::DemiBold));
        heading->addWidget(m_membersHeading, 1);
        m_addMember = new QToolButton(second);
        m_addMember->setIcon(
            global::IconFont::icon(QStringLiteral("account-plus"), Theme::colors().primary, 22));
        m_addMember->setToolTip(QStringLiteral("Manage Members"));
        m_addMember->setAccessibleName(QStringLiteral("Manage Members"));
        m_addMember->setAutoRaise(true);
        // Hidden until refresh finds that the user may edit the group.
        m_addMember->hide();
        heading->addWidget(m_addMember);
        secondLayout->addLayout(heading);
        m_memberList = new QListView(second);
        m_memberList->setAccessibleName(QStringLiteral("Members"));
        m_members = new TeamMemberListModel(m_memberList);
        m_memberList->setModel(m_members);
        m_memberDelegate = new TeamMemberDelegate(TeamMemberDelegate::Mode::Profile, m_memberList);
        m_memberList->setItemDelegate(m_memberDelegate);
        // The view then measures one row and uses its height for the rest, so the delegate has to
        // keep its rows equally tall.
        m_memberList->setUniformItemSizes(true);
        m_memberList->setFrameShape(QFrame::NoFrame);
        m_memberList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_memberList->setSelectionMode(QAbstractItemView::NoSelection);
        secondLayout->addWidget(m_memberList, 1);
        connect(m_addMember, &QToolButton::clicked, this, [this] {
            ManageTeamMembersDialog::open(this, m_container, m_chat);
        });
    } else {
        m_noShared = global::makeLabel(QStringLiteral("No shared groups"), second);
        m_noShared->setAlignment(Qt::AlignCenter);
        secondLayout->addWidget(m_noShared, 1);
        m_sharedList = new QListView(second);
        m_sharedList->setAccessibleName(QStringLiteral("Shared Groups"));
        m_sharedModel = new ChatListModel(m_sharedList);
        m_sharedList->setModel(m_sharedModel);
        m_sharedList->setFrameShape(QFrame::NoFrame);
        m_sharedList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_sharedList->setIconSize(QSize(22, 22));
        m_sharedList->setSelectionMode(QAbstractItemView::NoSelection);
        // The list and the "No shared groups" label share this place; refresh shows the one that
        // fits m_shared.
        m_sharedList->hide();
        secondLayout->addWidget(m_sharedList, 1);
    }
    m_pages->addWidget(second);
    column->addWidget(m_pages);

    m_actions = new QWidget(this);
    new QHBoxLayout(m_actions);
    column->addWidget(m_actions);
    // Connected only now because adding the first tab already emits currentChanged, and refresh
    // would then run before the pages and the action row exist.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { refresh(); });
    refresh();
    // The coroutine runs at once up to its first wait. If there is nobody to look up it finishes
    // inside the constructor, refresh and loaded signal included, so the widgets must be complete
    // by this point.
    loadProfileData();
}

// Building the content already starts the loading, before the dialog is opened round it.
ProfileModalEnhanced *
ProfileModalEnhanced::open(QWidget *origin, platform::ProviderContainer &container, Chat chat)
{
    auto *content = new ProfileModalEnhanced(std::move(chat), container);
    ChatDialog::Placement sizing = ChatDialog::capped(600, 0.9, 0.8);
    // Room for the full 300-pixel tab pages under the header when the window has it.
    sizing.maxHeight = 620;
    sizing.fillHeight = true;
    ChatDialog::open(origin, QString(), content, sizing);
    return content;
}

QWidget *ProfileModalEnhanced::buildHeader()
{
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("profileHeader"));
    // The header's own blue gradient.
    header->setStyleSheet(QStringLiteral(
        "#profileHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1565C0, "
        "stop:1 #42A5F5); border-top-left-radius: 16px; border-top-right-radius: 16px; }"));
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(16, 20, 16, 16);
    layout->setSpacing(6);
    auto *holder = new QWidget(header);
    // The positions derive from the 88-pixel avatar: the holder is 96 by 92, the status dot sits
    // at (74, 72) on the lower right, and the 30-pixel edit button at x 66 ends exactly at the
    // holder's right edge of 96.
    holder->setFixedSize(avatarSide + 8, avatarSide + 4);
    m_avatar = new global::Avatar(avatarSide, holder);
    m_avatar->move(4, 0);
    m_avatar->setAccessibleName(QStringLiteral("Picture"));
    m_dot = new QLabel(holder);
    m_dot->setFixedSize(18, 18);
    m_dot->move(avatarSide - 14, avatarSide - 16);
    m_dot->setVisible(!isGroup());
    m_edit = new QToolButton(holder);
    m_edit->setFixedSize(30, 30);
    m_edit->move(avatarSide - 22, 0);
    m_edit->setAutoRaise(false);
    m_edit->hide();
    // One button serves two steps: a pencil that starts editing, then a camera that picks a new
    // picture. refresh swaps its icon and tooltip to match.
    connect(m_edit, &QToolButton::clicked, this, [this] {
        if (m_editing)
            pickGroupImage();
        else
            startEditing();
    });
    layout->addWidget(holder, 0, Qt::AlignHCenter);
    m_name = global::makeLabel(QString(), header, true);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setFont(Theme::font(15, QFont::Bold));
    m_name->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(m_name);
    m_nameField = new QLineEdit(header);
    m_nameField->setAccessibleName(QStringLiteral("Group name"));
    m_nameField->setAlignment(Qt::AlignCenter);
    m_nameField->setFrame(false);
    m_nameField->hide();
    layout->addWidget(m_nameField);
    m_status = global::makeLabel(QString(), header);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setStyleSheet(QStringLiteral("color: white;"));
    m_status->setVisible(!isGroup());
    layout->addWidget(m_status);
    return header;
}

// Compares without regard to case, so "Away" and "away" both give orange. A status outside the
// three known ones, an empty one included, is grey.
QColor ProfileModalEnhanced::getStatusColor(const QString &status)
{
    const QString lower = status.toLower();
    if (lower == QLatin1String("available"))
        return QColor(0x43, 0xA0, 0x47);
    if (lower == QLatin1String("busy"))
        return QColor(global::Theme::Shade::red600);
    if (lower == QLatin1String("away"))
        return QColor(0xFB, 0x8C, 0x00);
    return QColor(global::Theme::Shade::grey500);
}

// Finds whom a direct chat is with: the first member whose id differs from userId. With members u1
// and u2 and user u1 it gives u2. Without a userId it gives the first member, and so it does when
// the user is the only member, which then is the user's own id. No members give no id.
std::optional<QString> ProfileModalEnhanced::otherUserId(const Chat &chat,
                                                         const std::optional<QString> &userId)
{
    if (!chat.members() || chat.members()->isEmpty())
        return std::nullopt;
    for (const Member &member : *chat.members()) {
        if (!userId || member.id() != *userId)
            return member.id();
    }
    return chat.members()->first().id();
}

QCoro::Task<> ProfileModalEnhanced::loadProfileData()
{
    QPointer<ProfileModalEnhanced> self(this);
    // The container and the chat are held in locals so that the coroutine can go on after a wait
    // without reading members of a modal that may be gone.
    platform::ProviderContainer *container = &m_container;
    const Chat chat = m_chat;
    try {
        const std::optional<QString> userId = container->read(currentUserIdProvider);
        // Ends in the handler below like a failed request, so the loading page still goes away.
        if (!userId)
            throw global::AppException(QStringLiteral("No signed-in user id"));
        if (isGroup()) {
            const QList<Member> members =
                co_await container->future(channelMembersProvider(chat.id()));
            // No check of self is needed between the two requests, as this one uses only locals.
            const Chat fresh =
                co_await container->read(chatServiceProvider)->getGroupInfo(chat.id());
            if (!self)
                co_return;
            std::optional<Member> me;
            for (const Member &member : members) {
                if (member.id() == *userId)
                    me = member;
            }
            // A user who isn't among the members counts as a plain member and gets no editing
            // rights. The role is lowered first, so "Admin" passes as well as "admin".
            const QString role = me ? me->role().toLower() : QStringLiteral("member");
            m_members->setRecords(members);
            m_canEdit = role == QLatin1String("admin") || role == QLatin1String("moderator");
            m_groupName = fresh.name();
            // A group without a description on the server keeps the text already shown.
            m_groupBio = fresh.description().value_or(m_groupBio);
            m_nameField->setText(m_groupName);
            m_bioField->setPlainText(m_groupBio);
        } else if (const std::optional<QString> other = otherUserId(chat, userId)) {
            const QJsonObject reply =
                co_await container->read(core::authServiceProvider)->getUserProfile(*other);
            if (!self)
                co_return;
            m_profile = UserProfile::fromJson(reply);
            // Awaited here so that the loading page stays until the shared groups have arrived
            // too.
            co_await loadSharedGroups(userId);
        }
    } catch (...) {
        // The failure is only logged; the modal goes on with what the chat handed to it contained.
        qCWarning(lcProfile) << "Error loading profile data:" << global::currentExceptionText();
    }
    if (!self)
        co_return;
    // Reached after success and failure alike, so the busy bar never stays for good once the
    // requests have ended.
    m_loading = false;
    refresh();
    // Sent after refresh, so a listener finds the widgets already filled.
    Q_EMIT loaded();
}

// Catches its own failure, so that the profile loaded just before is still shown, with the shared
// groups left as they were.
QCoro::Task<> ProfileModalEnhanced::loadSharedGroups(std::optional<QString> userId)
{
    QPointer<ProfileModalEnhanced> self(this);
    const std::optional<QString> other = otherUserId(m_chat, userId);
    if (!other)
        co_return;
    try {
        const QList<Chat> groups =
            co_await m_container.read(chatServiceProvider)->getSharedGroups(*other);
        if (self)
            m_shared = groups;
    } catch (...) {
        qCWarning(lcProfile) << "Error loading shared groups:" << global::currentExceptionText();
    }
}

void ProfileModalEnhanced::startEditing()
{
    if (!m_canEdit)
        return;
    m_editing = true;
    // The fields are refilled from the shown values, so text typed in an earlier, cancelled edit
    // does not come back.
    m_nameField->setText(m_groupName);
    m_bioField->setPlainText(m_groupBio);
    refresh();
    // Follows refresh because that is what makes the field visible.
    m_nameField->setFocus();
}

void ProfileModalEnhanced::cancelEditing()
{
    m_editing = false;
    refresh();
}

// Takes a picture from the user and keeps it for the next save; nothing is sent from here. Only
// the avatar is refreshed, so the choice shows at once and the text being typed stays as it is.
QCoro::Task<> ProfileModalEnhanced::pickGroupImage()
{
    QPointer<ProfileModalEnhanced> self(this);
    std::shared_ptr<global::FilePicker> picker = m_picker;
    try {
        const std::optional<QByteArray> bytes =
            co_await picker->pickPicture(this, QStringLiteral("Choose a picture"));
        // No bytes means no picture was chosen, and the earlier state stands.
        if (!self || !bytes)
            co_return;
        // Decoded only as a test, before anything is stored. The original bytes are what is kept
        // and later uploaded.
        if (global::ImageLoader::decode(*bytes).isNull())
            throw global::AppException(QStringLiteral("The file is not a picture"));
        m_picked = *bytes;
        m_pictureChanged = true;
        refreshAvatar();
    } catch (...) {
        const QString error = global::currentShownFailureText();
        qCWarning(lcProfile) << "Error picking group image:" << error;
        if (self)
            global::AppFrame::showMessage(this, QStringLiteral("Failed to select image: ") + error);
    }
}

// Sends the edited name, bio and picture, then reads the group back, so that the modal shows what
// the server stored and not merely what was typed.
QCoro::Task<> ProfileModalEnhanced::saveGroupChanges()
{
    QPointer<ProfileModalEnhanced> self(this);
    platform::ProviderContainer *container = &m_container;
    // The input is copied before the first wait, so later typing or a closed modal can't change
    // what is sent.
    const QString id = m_chat.id();
    const QString name = m_nameField->text();
    const QString bio = m_bioField->toPlainText();
    // Without a newly picked picture none is passed on.
    const std::optional<QByteArray> picture = m_pictureChanged ? m_picked : std::nullopt;
    try {
        auto service = container->read(chatServiceProvider);
        // Mind the order: bio, id and name are all strings, so the compiler would not notice if
        // they were swapped.
        co_await service->updateGroupInfo(bio, id, picture, name);
        const Chat fresh = co_await service->getGroupInfo(id);
        // Done before the check of self, so the service is renewed even if the modal was closed
        // while saving.
        container->invalidate(chatServiceProvider);
        if (!self)
            co_return;
        m_groupName = fresh.name();
        // If the reply carries no description, the bio just sent is shown.
        m_groupBio = fresh.description().value_or(bio);
        m_editing = false;
        m_pictureChanged = false;
        m_picked.reset();
        refresh();
        global::AppFrame::showMessage(this, QStringLiteral("Group info updated successfully"));
    } catch (...) {
        // m_editing is left on, so the fields keep the user's input and saving can be tried again.
        const QString error = global::currentShownFailureText();
        qCWarning(lcProfile) << "Error saving group changes:" << error;
        if (self)
            global::AppFrame::showMessage(this,
                                          QStringLiteral("Failed to update group info: ") + error);
    }
}

// For a group a newly picked picture wins over the chat's avatar, and without either the group
// icon is the fallback. A direct chat takes picture and status from the loaded profile and never
// reaches the group part.
void ProfileModalEnhanced::refreshAvatar()
{
    const QString base = m_container.read(chatServiceProvider)->baseUrl();
    if (isGroup()) {
        m_avatar->setPlaceholderIcon(QStringLiteral("account-multiple"));
        if (m_picked) {
            m_avatar->setImageBytes(*m_picked);
        } else if (const QString address = m_chat.avatar().value_or(QString());
                   !address.isEmpty()) {
            m_avatar->setImageUrl(MessageBubble::resolveAddress(address, base));
        } else {
            // The empty image replaces a picture set by an earlier refresh.
            m_avatar->setImage(QImage());
        }
        return;
    }
    m_avatar->setPlaceholderIcon(QStringLiteral("account"));
    const QString address = m_profile ? m_profile->profilePicture.value_or(QString()) : QString();
    if (!address.isEmpty())
        m_avatar->setImageUrl(MessageBubble::resolveAddress(address, base));
    else
        m_avatar->setImage(QImage());
    // While no profile is loaded the status reads "Available", which getStatusColor turns into a
    // green dot.
    const QString status = m_profile ? m_profile->availabilityStatus : QStringLiteral("Available");
    m_status->setText(status);
    m_dot->setStyleSheet(
        QStringLiteral("background: %1; border: 2px solid white; border-radius: 9px;")
            .arg(getStatusColor(status).name()));
    m_dot->setAccessibleName(status);
}

void ProfileModalEnhanced::refreshInfo()
{
    QLayout *rows = m_infoRows->layout();
    // takeAt hands over only the layout item; the widget remains a child of m_infoRows, so both
    // have to be deleted or old rows would pile up with every refresh.
    while (QLayoutItem *item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The contact rows wait for the profile; until it is loaded a direct chat shows just the bio.
    if (!isGroup() && m_profile) {
        rows->addWidget(infoRow(QStringLiteral("email-outline"),
                                QStringLiteral("Email"),
                                m_profile->email,
                                m_infoRows));
        rows->addWidget(infoRow(
            QStringLiteral("phone"), QStringLiteral("Phone"), m_profile->phoneNumber, m_infoRows));
        rows->addWidget(infoRow(QStringLiteral("map-marker"),
                                QStringLiteral("Location"),
                                m_profile->location,
                                m_infoRows));
    }
    auto *heading =
        global::makeLabel(isGroup() ? QStringLiteral("About") : QStringLiteral("Bio"), m_infoRows);
    heading->setFont(Theme::font(11, QFont::DemiBold));
    rows->addWidget(heading);
    // While a group is edited the text field stands in for the label. The field lives outside the
    // rebuilt rows, so it keeps its text and cursor through a refresh.
    const bool editingBio = isGroup() && m_editing;
    if (!editingBio)
        rows->addWidget(global::makeLabel(isGroup() ? m_groupBio : directBio, m_infoRows, true));
    m_bioField->setVisible(editingBio);
    if (isGroup()) {
        // After the field when editing: the member count closes the tab.
        delete m_infoPage->findChild<QWidget *>(QStringLiteral("memberCountRow"),
                                                Qt::FindDirectChildrenOnly);
        auto *count = infoRow(QStringLiteral("account-multiple"),
                              QStringLiteral("Members"),
                              QString::number(m_members->rowCount()) + QStringLiteral(" members"),
                              m_infoPage);
        count->setObjectName(QStringLiteral("memberCountRow"));
        auto *pageLayout = static_cast<QVBoxLayout *>(m_infoPage->layout());
        // The page holds the rows at index 0, the bio field at 1 and the stretch at 2, so the
        // count goes in at 2 and pushes the stretch to the end.
        pageLayout->insertWidget(pageLayout->indexOf(m_bioField) + 1, count);
    }
}

// Rebuilds the bottom row for the current mode: Save and Cancel while editing, otherwise Close,
// with Call before it in a direct chat.
void ProfileModalEnhanced::refreshActions()
{
    QLayout *layout = m_actions->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The cast holds because the constructor gives m_actions a QHBoxLayout; another layout there
    // would break it.
    auto *row = static_cast<QHBoxLayout *>(layout);
    row->addStretch(1);
    // The dialog is looked up at the click, since the constructor runs before the content has been
    // placed in one. Outside a dialog the click does nothing.
    auto closeDialog = [this] {
        if (ChatDialog *dialog = ChatDialog::of(this))
            dialog->dismiss();
    };
    if (m_editing) {
        auto *save = new QPushButton(QStringLiteral("Save"), m_actions);
        Theme::setButtonVariant(save, Theme::ButtonVariant::Filled);
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), m_actions);
        Theme::setButtonVariant(cancel, Theme::ButtonVariant::Text);
        row->addWidget(save);
        row->addStretch(1);
        row->addWidget(cancel);
        // The returned task is dropped; the coroutine runs on by itself and reports its own
        // outcome.
        connect(save, &QPushButton::clicked, this, [this] { saveGroupChanges(); });
        connect(cancel, &QPushButton::clicked, this, &ProfileModalEnhanced::cancelEditing);
    } else {
        if (!isGroup()) {
            // "Call" starts no call: it closes the profile.
            auto *call = actionButton(QStringLiteral("video"), QStringLiteral("Call"), m_actions);
            row->addWidget(call);
            row->addStretch(1);
            connect(call, &QToolButton::clicked, this, closeDialog);
        }
        auto *close = actionButton(QStringLiteral("close"), QStringLiteral("Close"), m_actions);
        row->addWidget(close);
        connect(close, &QToolButton::clicked, this, closeDialog);
    }
    row->addStretch(1);
}

// Brings the widgets in line with the state and can be called at any time after construction, also
// on a mere change of tab. Code that changes the state calls it afterwards.
void ProfileModalEnhanced::refresh()
{
    refreshAvatar();
    m_name->setText(isGroup() ? m_groupName : m_chat.name());
    m_name->setVisible(!m_editing);
    m_nameField->setVisible(m_editing);
    // Gates the edit button, the member management button and the roles in the list together.
    const bool rights = isGroup() && m_canEdit;
    m_edit->setVisible(rights);
    m_edit->setIcon(
        global::IconFont::icon(m_editing ? QStringLiteral("camera") : QStringLiteral("pencil"),
                               Theme::colors().primary,
                               18));
    m_edit->setToolTip(m_editing ? QStringLiteral("Change picture") : QStringLiteral("Edit group"));
    // Read back from the tooltip just set, so the two texts can't differ.
    m_edit->setAccessibleName(m_edit->toolTip());
    if (isGroup()) {
        m_membersHeading->setText(QStringLiteral("Members (")
                                  + QString::number(m_members->rowCount()) + QLatin1Char(')'));
        m_addMember->setVisible(rights);
        m_memberDelegate->setShowsRoles(rights);
        // The records haven't changed, so the view is told to repaint for the roles to appear or
        // vanish.
        m_memberList->viewport()->update();
    } else {
        m_sharedModel->setRecords(m_shared);
        m_noShared->setVisible(m_shared.isEmpty());
        m_sharedList->setVisible(!m_shared.isEmpty());
    }
    refreshInfo();
    refreshActions();
    // Loading wins over the chosen tab: page 0 stays in front until it ends, then tab 0 shows page
    // 1 and tab 1 page 2.
    m_pages->setCurrentIndex(m_loading ? 0 : m_tabs->currentIndex() + 1);
}

// Collects the texts the info page would show. Visibility is asked relative to the page, so it
// works while another tab is in front or the dialog is not on screen. Icon labels hold a pixmap
// and no text, and so drop out.
QStringList ProfileModalEnhanced::infoTexts() const
{
    QStringList texts;
    for (QLabel *label : m_infoPage->findChildren<QLabel *>()) {
        if (label->isVisibleTo(m_infoPage) && !label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

QStringList ProfileModalEnhanced::actionLabels() const
{
    QStringList labels;
    // The common base class catches tool buttons and push buttons alike: a direct chat gives
    // "Call" and "Close", an edited group "Save" and "Cancel".
    for (QAbstractButton *button : m_actions->findChildren<QAbstractButton *>())
        labels.append(button->text());
    return labels;
}

} // namespace pelorin::convo
