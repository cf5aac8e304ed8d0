#include "chat_detail.h"

#include "convo/screens/image_preview_dialog.h"
#include "convo/screens/message_text_dialog.h"
#include "convo/services/chat_providers.h"
#include "convo/services/chat_socket_service.h"
#include "convo/services/messages_notifier.h"
#include "convo/widgets/action_sheet_list.h"
#include "convo/widgets/mention_field.h"
#include "convo/widgets/message_bubble.h"
#include "convo/widgets/message_bubble_delegate.h"
#include "convo/widgets/message_list_model.h"
#include "convo/widgets/message_list_view.h"
#include "core/models/user.h"
#include "core/services/auth_service.h"
#include "global/services/api_config.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "global/utils/signal_waiter.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/avatar.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/desktop_actions.h"
#include "global/widgets/dialog_backdrop.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "meetings/widgets/meeting_sheets.h"
#include "platform/boxes/box.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/iso8601.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::convo {

namespace {

Q_LOGGING_CATEGORY(lcChatScreen, "pelorin.chat")

const QColor deleteRed(0xD3, 0x2F, 0x2F);

/// A one-line bold name cut with an ellipsis at the label's width.
class ElidedNameLabel : public global::PlainLabel
{
public:
    explicit ElidedNameLabel(QWidget *parent)
        : PlainLabel(QString(), parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QFont bold = global::Theme::font(12, QFont::Bold);
        setFont(bold);
    }

    void setFullText(const QString &text)
    {
        m_full = text;
        setAccessibleName(text);
        setToolTip(text);
        refresh();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        PlainLabel::resizeEvent(event);
        refresh();
    }

private:
    void refresh() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width())); }

    QString m_full;
};

std::optional<QString> settingText(platform::ProviderContainer &container, const QString &key)
{
    const QJsonValue stored = global::settingsBox(container).value(key);
    if (stored.isUndefined() || stored.isNull())
        return std::nullopt;
    return platform::textOfValue(stored);
}

/// One candidate per user: the first load shows "name(e-mail)", a search the e-mail with the
/// name beside it.
QList<MentionCandidate> candidatesOf(const QJsonArray &users, bool fromSearch)
{
    QList<MentionCandidate> candidates;
    for (const QJsonValue &value : users) {
        const core::User user = core::User::fromJson(value);
        MentionCandidate candidate;
        candidate.insert(QStringLiteral("id"), user.email());
        if (fromSearch) {
            candidate.insert(QStringLiteral("display"), user.email());
            candidate.insert(QStringLiteral("name"),
                             user.name().isEmpty() ? user.email() : user.name());
        } else {
            candidate.insert(QStringLiteral("display"),
                             user.name().isEmpty() ? user.email()
                                                   : user.name() + QLatin1Char('(') + user.email()
                                                         + QLatin1Char(')'));
        }
        candidates.append(candidate);
    }
    return candidates;
}

QCoro::Task<> sendMarkRead(std::shared_ptr<ChatService> service, QString channelId)
{
    try {
        co_await service->markRead(std::move(channelId));
    } catch (...) {
        // A failed mark-read is ignored: the channel list is refreshed anyway.
    }
}

QToolButton *makeToolButton(QWidget *parent,
                            const QString &iconName,
                            const QString &tip,
                            int iconSize,
                            const QColor &color = {})
{
    auto *button = new QToolButton(parent);
    button->setIcon(global::IconFont::icon(
        iconName, color.isValid() ? color : global::Theme::colors().onSurfaceVariant, iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

const QStringList &ChatDetail::reactionEmoji()
{
    static const QStringList emoji{QStringLiteral("👍"),
                                   QStringLiteral("❤️"),
                                   QStringLiteral("😂"),
                                   QStringLiteral("🎉"),
                                   QStringLiteral("😮"),
                                   QStringLiteral("😢"),
                                   QStringLiteral("🙏")};
    return emoji;
}

ChatDetail::ChatDetail(Chat chat, platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_chat(std::move(chat))
    , m_desktop(std::make_shared<global::DesktopActions>())
    , m_picker(std::make_shared<global::FilePicker>())
{
    setObjectName(QStringLiteral("chatDetail"));
    setAccessibleName(m_chat.name());
    buildUi();

    // Scrolling keeps the near-bottom flag.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        m_nearBottom = value >= m_list->verticalScrollBar()->maximum() - nearBottomDistance;
    });
    // After the first frame the screen becomes the open conversation.
    QTimer::singleShot(
        0, this, [this] { m_container.set(currentChatProvider, std::optional<Chat>(m_chat)); });
    m_container.listen(currentChatProvider,
                       this,
                       [this](const std::optional<Chat> &, const std::optional<Chat> &next) {
                           if (next && next->id() == m_chat.id())
                               markRead();
                       });
    // The channel's message state (its creation starts the first page's load).
    watchChannel();
    // Marked read after the first frame.
    QTimer::singleShot(0, this, [this] { markRead(); });
    // The start-up loads, not awaited.
    loadCurrentUser();
    loadOtherUserProfile();
    connectSocket();
    loadAllMembers();
    connect(m_tabs, &QTabBar::currentChanged, this, &ChatDetail::handleTabChange);
}

ChatDetail::~ChatDetail()
{
    if (m_socket)
        m_socket->dispose();
    m_container.set(currentChatProvider, std::optional<Chat>());
}

void ChatDetail::buildUi()
{
    const auto &colors = global::Theme::colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_wideHeader = buildWideHeader();
    m_narrowHeader = buildNarrowHeader();
    layout->addWidget(m_wideHeader);
    layout->addWidget(m_narrowHeader);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("chatTabs"));
    m_tabs->setAccessibleName(QStringLiteral("Conversation tabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(true);
    m_tabs->addTab(global::IconFont::icon(QStringLiteral("message-text"), colors.primary, 18),
                   QStringLiteral("Messages"));
    m_tabs->addTab(global::IconFont::icon(QStringLiteral("file"), colors.primary, 18),
                   QStringLiteral("Media"));
    m_tabs->addTab(global::IconFont::icon(QStringLiteral("pin"), colors.primary, 18),
                   QStringLiteral("Pins"));
    layout->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    // The "Messages" tab: the list, the pending files and the composer.
    auto *messagesPage = new QWidget(m_pages);
    auto *messagesLayout = new QVBoxLayout(messagesPage);
    messagesLayout->setContentsMargins(0, 0, 0, 0);
    messagesLayout->setSpacing(0);

    m_listStates = new QStackedWidget(messagesPage);
    auto *loadingPage = new QWidget(m_listStates);
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    auto *spinner = new QProgressBar(loadingPage);
    spinner->setObjectName(QStringLiteral("messagesLoading"));
    spinner->setAccessibleName(QStringLiteral("Loading messages"));
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 6);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_errorLabel = global::makeLabel(QString(), m_listStates, true);
    m_errorLabel->setObjectName(QStringLiteral("messagesError"));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setContentsMargins(24, 24, 24, 24);
    m_list = new MessageListView(m_listStates);
    m_listStates->addWidget(loadingPage);
    m_listStates->addWidget(m_errorLabel);
    m_listStates->addWidget(m_list);
    messagesLayout->addWidget(m_listStates, 1);

    m_filesRow = new PendingFilesRow(messagesPage);
    m_filesRow->hide();
    messagesLayout->addWidget(m_filesRow);

    auto *composer = new QWidget(messagesPage);
    composer->setObjectName(QStringLiteral("composer"));
    auto *composerLayout = new QHBoxLayout(composer);
    composerLayout->setContentsMargins(8, 6, 8, 8);
    composerLayout->setSpacing(6);
    m_attach =
        makeToolButton(composer, QStringLiteral("paperclip"), QStringLiteral("Attach files"), 22);
    m_attach->setObjectName(QStringLiteral("attachButton"));
    m_field = new MentionField(composer);
    m_send = makeToolButton(
        composer, QStringLiteral("send"), QStringLiteral("Send"), 20, colors.onPrimary);
    m_send->setObjectName(QStringLiteral("sendButton"));
    m_send->setAutoRaise(false);
    m_send->setFixedSize(40, 40);
    m_send->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none;"
                                         " border-radius: 20px; }"
                                         "QToolButton:focus { border: 2px solid %2; }")
                              .arg(colors.primary.name(), colors.onPrimaryContainer.name()));
    composerLayout->addWidget(m_attach, 0, Qt::AlignBottom);
    composerLayout->addWidget(m_field, 1, Qt::AlignBottom);
    composerLayout->addWidget(m_send, 0, Qt::AlignBottom);
    messagesLayout->addWidget(composer);
    m_pages->addWidget(messagesPage);

    for (const QString &name : {QStringLiteral("Media"), QStringLiteral("Pins")}) {
        auto *page = new QWidget(m_pages);
        page->setAccessibleName(name);
        m_pages->addWidget(page);
    }

    connect(m_send, &QToolButton::clicked, this, [this] { sendMessage(); });
    connect(m_attach, &QToolButton::clicked, this, [this] { uploadFile(); });
    connect(m_field, &MentionField::markupChanged, this, [this](const QString &markup) {
        m_mirroredText = markup;
    });
    connect(m_field,
            &MentionField::searchChanged,
            this,
            [this](const QString &trigger, const QString &word) {
                if (trigger == MentionField::trigger)
                    searchMembers(word);
            });
    connect(m_filesRow, &PendingFilesRow::removeRequested, this, &ChatDetail::removePendingFile);

    connect(m_list, &MessageListView::optionsRequested, this, &ChatDetail::showOptions);
    connect(m_list,
            &MessageListView::reactionClicked,
            this,
            [this](const QString &id, const QString &emoji) { reactToMessage(id, emoji); });
    connect(m_list, &MessageListView::imageClicked, this, [this](const QString &address) {
        openImagePreview(address);
    });
    connect(m_list, &MessageListView::fileClicked, this, [this](const QString &address) {
        openFile(address);
    });
    connect(m_list, &MessageListView::joinHuddleClicked, this, &ChatDetail::joinHuddle);
    connect(m_list, &MessageListView::showMoreClicked, this, [this](const Message &message) {
        auto *dialog = new MessageTextDialog(
            message.sender().name(), message.content().value_or(QString()), this);
        dialog->open();
    });
    connect(m_list, &MessageListView::loadEarlierClicked, this, [this] { notifier().loadMore(); });
    connect(m_list, &MessageListView::selectionToggled, this, &ChatDetail::toggleSelected);

    setTabOrder(m_attach, m_field);
    setTabOrder(m_field, m_send);
    refreshHeader();
    buildChatAvatar();
    updateLayoutMode();
}

ChatDetail::HeaderButtons
ChatDetail::addHeaderButtons(QWidget *parent, int iconSize, QLayout *layout)
{
    HeaderButtons buttons;
    buttons.manage = makeToolButton(parent,
                                    QStringLiteral("account-multiple-plus"),
                                    QStringLiteral("Manage Members"),
                                    iconSize);
    buttons.convert = makeToolButton(
        parent, QStringLiteral("account-multiple"), QStringLiteral("Convert to Team"), iconSize);
    buttons.huddle =
        makeToolButton(parent, QStringLiteral("headset"), QStringLiteral("Start Huddle"), iconSize);
    buttons.copyLink = makeToolButton(
        parent, QStringLiteral("link-variant"), QStringLiteral("Copy Huddle Link"), iconSize);
    buttons.select = makeToolButton(
        parent, QStringLiteral("pencil"), QStringLiteral("Select Messages"), iconSize);
    buttons.deleteSelected = makeToolButton(
        parent, QStringLiteral("delete"), QStringLiteral("Delete Selected"), iconSize, deleteRed);
    for (QToolButton *button : {buttons.manage,
                                buttons.convert,
                                buttons.huddle,
                                buttons.copyLink,
                                buttons.select,
                                buttons.deleteSelected})
        layout->addWidget(button);
    connect(buttons.manage, &QToolButton::clicked, this, [this] {
        emit manageMembersRequested(m_chat);
    });
    connect(buttons.convert, &QToolButton::clicked, this, &ChatDetail::convertToTeam);
    connect(buttons.huddle, &QToolButton::clicked, this, &ChatDetail::startHuddle);
    connect(buttons.copyLink, &QToolButton::clicked, this, &ChatDetail::copyHuddleLink);
    connect(buttons.select, &QToolButton::clicked, this, &ChatDetail::toggleSelectionMode);
    connect(
        buttons.deleteSelected, &QToolButton::clicked, this, &ChatDetail::confirmDeleteSelected);
    return buttons;
}

QWidget *ChatDetail::buildWideHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("wideHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(10);
    m_avatar = new global::Avatar(36, header);
    m_avatar->setObjectName(QStringLiteral("chatAvatar"));
    m_avatar->setFocusPolicy(Qt::StrongFocus);
    m_avatar->setCursor(Qt::PointingHandCursor);
    m_avatar->setToolTip(QStringLiteral("Profile"));
    connect(m_avatar, &global::Avatar::clicked, this, [this] { emit profileRequested(m_chat); });
    auto *name = new ElidedNameLabel(header);
    name->setObjectName(QStringLiteral("wideChatName"));
    m_wideName = name;
    row->addWidget(m_avatar);
    row->addWidget(name, 1);
    m_wideButtons = addHeaderButtons(header, 22, row);
    return header;
}

QWidget *ChatDetail::buildNarrowHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("narrowHeader"));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(4, 4, 8, 6);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(2);
    auto *back = makeToolButton(header, QStringLiteral("arrow-left"), QStringLiteral("Back"), 22);
    back->setObjectName(QStringLiteral("backButton"));
    connect(back, &QToolButton::clicked, this, &ChatDetail::closeRequested);
    top->addWidget(back);
    top->addStretch(1);
    m_narrowButtons = addHeaderButtons(header, 18, top);
    column->addLayout(top);
    auto *name = new ElidedNameLabel(header);
    name->setObjectName(QStringLiteral("narrowChatName"));
    name->setContentsMargins(12, 0, 0, 0);
    m_narrowName = name;
    column->addWidget(name);
    return header;
}

void ChatDetail::refreshHeader()
{
    static_cast<ElidedNameLabel *>(m_wideName)->setFullText(m_chat.name());
    static_cast<ElidedNameLabel *>(m_narrowName)->setFullText(m_chat.name());
    for (HeaderButtons *buttons : {&m_wideButtons, &m_narrowButtons}) {
        buttons->manage->setVisible(m_chat.isGroup());
        buttons->convert->setVisible(m_chat.isMeeting());
        const QString tip =
            m_selectionMode ? QStringLiteral("Cancel Select") : QStringLiteral("Select Messages");
        const int size = buttons->select->iconSize().width();
        buttons->select->setIcon(global::IconFont::icon(m_selectionMode ? QStringLiteral("close")
                                                                        : QStringLiteral("pencil"),
                                                        global::Theme::colors().onSurfaceVariant,
                                                        size));
        buttons->select->setToolTip(tip);
        buttons->select->setAccessibleName(tip);
        buttons->deleteSelected->setVisible(m_selectionMode);
    }
}

void ChatDetail::updateLayoutMode()
{
    const int width = window() ? window()->width() : this->width();
    m_wide = global::Breakpoints::isAtLeast(width, global::Breakpoints::wider);
    m_wideHeader->setVisible(m_wide);
    m_narrowHeader->setVisible(!m_wide);
    m_tabs->setIconSize(m_wide ? QSize(18, 18) : QSize(14, 14));
    m_tabs->setFont(global::Theme::font(m_wide ? 10.5 : 9.5));
}

void ChatDetail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayoutMode();
}

void ChatDetail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateLayoutMode();
}

void ChatDetail::buildChatAvatar()
{
    const QString base = m_container.read(chatServiceProvider)->baseUrl();
    if (m_chat.isGroup() || m_chat.isMeeting()) {
        m_avatar->setPlaceholderIcon(QStringLiteral("account-multiple"));
        const QString address = m_chat.avatar().value_or(QString());
        m_avatar->setImageUrl(address.isEmpty() ? QUrl()
                                                : MessageBubble::resolveAddress(address, base));
    } else {
        m_avatar->setPlaceholderIcon(QStringLiteral("account"));
        const QString address = m_otherPicture.value_or(QString());
        m_avatar->setImageUrl(address.isEmpty() ? QUrl()
                                                : MessageBubble::resolveAddress(address, base));
    }
    m_avatar->setAccessibleName(m_chat.name() + QStringLiteral(", open profile"));
}

void ChatDetail::setChat(Chat chat)
{
    if (chat.id() == m_chat.id())
        return;
    m_chat = std::move(chat);
    ++m_channelGeneration;
    setAccessibleName(m_chat.name());
    m_firstListBuild = false;
    m_container.invalidate(messagesProvider(m_chat.id()));
    m_container.invalidate(attachmentsProvider(m_chat.id()));
    m_otherPicture.reset();
    refreshHeader();
    buildChatAvatar();
    watchChannel();
    connectSocket();
    loadOtherUserProfile();
}

void ChatDetail::setTabPage(int index, QWidget *page)
{
    if (index < 1 || index > 2 || !page)
        return;
    QWidget *old = m_pages->widget(index);
    m_pages->insertWidget(index, page);
    m_pages->removeWidget(old);
    old->deleteLater();
}

void ChatDetail::setDesktopActions(std::shared_ptr<global::DesktopActions> actions)
{
    m_desktop = std::move(actions);
}

void ChatDetail::setFilePicker(std::shared_ptr<global::FilePicker> picker)
{
    m_picker = std::move(picker);
}

MessagesNotifier &ChatDetail::notifier()
{
    return m_container.notifier(messagesProvider(m_chat.id()));
}

void ChatDetail::showMessage(const QString &text)
{
    global::AppFrame::showMessage(this, text);
}

// ---- Message list ------------------------------------------------------------------------

void ChatDetail::watchChannel()
{
    m_messagesWatch.cancel();
    m_messagesWatch = m_container.watch(
        messagesProvider(m_chat.id()), this, [this](const auto &) { applyMessages(); });
}

QList<ConversationRow> ChatDetail::groupedMessages(const QList<Message> &messages)
{
    return m_grouping.groupedMessages(messages, platform::Clock::current().now());
}

void ChatDetail::applyMessages()
{
    const auto state = m_container.read(messagesProvider(m_chat.id()));
    if (state.hasValue()) {
        const MessagesPage &page = state.value();
        const MessageListView::Anchor kept = m_list->anchor();
        m_list->listModel()->setRows(
            groupedMessages(page.messages()), page.hasMore(), page.isLoadingMore());
        m_listStates->setCurrentWidget(m_list);
        if (!m_nearBottom && !kept.id.isEmpty()) {
            // Rows that arrive above keep the reader where they were.
            m_list->layoutNow();
            m_list->restoreAnchor(kept);
        }
        if (!m_afterBuildQueued) {
            m_afterBuildQueued = true;
            QTimer::singleShot(0, this, &ChatDetail::afterListBuild);
        }
        return;
    }
    if (state.hasError()) {
        m_errorLabel->setText(QStringLiteral("Error: ")
                              + global::shownFailureText(state.errorMessage()));
        m_listStates->setCurrentWidget(m_errorLabel);
        return;
    }
    m_listStates->setCurrentIndex(0);
}

void ChatDetail::afterListBuild()
{
    m_afterBuildQueued = false;
    const bool onScreen = m_list->isVisible();
    m_list->layoutNow();
    if (!m_firstListBuild) {
        m_firstListBuild = true;
        if (onScreen) {
            m_list->jumpToEnd();
            markRead();
        }
    } else if (m_jumpPending) {
        m_jumpPending = false;
        m_list->jumpToEnd();
    } else if (m_nearBottom && onScreen) {
        m_list->animateToEnd();
    }
    emit listSettled();
}

void ChatDetail::handleTabChange(int index)
{
    m_pages->setCurrentIndex(index);
    if (index != 0)
        return;
    m_jumpPending = true;
    if (m_listStates->currentWidget() == m_list && !m_afterBuildQueued) {
        m_afterBuildQueued = true;
        QTimer::singleShot(0, this, &ChatDetail::afterListBuild);
    }
}

void ChatDetail::markRead()
{
    sendMarkRead(m_container.read(chatServiceProvider), m_chat.id());
    m_container.invalidate(getTeamsProvider);
}

// ---- Start-up loads ----------------------------------------------------------------------

QCoro::Task<> ChatDetail::loadCurrentUser()
{
    try {
        m_userId = settingText(m_container, global::SettingsKeys::userId).value_or(QString());
        refreshReader();
    } catch (...) {
        qCWarning(lcChatScreen) << "Could not read the signed-in user:"
                                << global::currentExceptionText();
    }
    co_return;
}

void ChatDetail::refreshReader()
{
    m_list->bubbleDelegate()->setReader(m_userId,
                                        settingText(m_container, global::SettingsKeys::userEmail),
                                        m_container.read(chatServiceProvider)->baseUrl());
    m_list->relayout();
}

QCoro::Task<> ChatDetail::loadOtherUserProfile()
{
    if (m_chat.isGroup() || m_chat.isMeeting())
        co_return;
    QPointer<ChatDetail> self(this);
    const quint64 generation = m_channelGeneration;
    try {
        const std::optional<QString> userId =
            settingText(m_container, global::SettingsKeys::userId);
        if (!userId || !m_chat.members())
            co_return;
        std::optional<QString> otherId;
        for (const Member &member : *m_chat.members()) {
            if (member.id() != *userId) {
                otherId = member.id();
                break;
            }
        }
        if (!otherId || otherId->isEmpty())
            co_return;
        auto service = m_container.read(core::authServiceProvider);
        const QJsonObject profile = co_await service->getUserProfile(*otherId);
        if (!self || generation != m_channelGeneration)
            co_return;
        const QJsonValue picture = profile.value(QStringLiteral("profile_picture"));
        m_otherPicture =
            picture.isString() ? std::optional<QString>(picture.toString()) : std::nullopt;
        buildChatAvatar();
    } catch (...) {
        qCWarning(lcChatScreen).noquote() << QStringLiteral("Error loading other user profile: ")
                                                 + global::currentShownFailureText();
    }
}

QCoro::Task<> ChatDetail::connectSocket()
{
    QPointer<ChatDetail> self(this);
    if (m_socket) {
        m_socket->dispose();
        m_socket.reset();
    }
    const quint64 generation = m_channelGeneration;
    const QString channelId = m_chat.id();
    platform::ProviderContainer *container = &m_container;
    try {
        const QByteArray key = co_await container->future(global::encryptionKeyProvider);
        if (!self || generation != m_channelGeneration)
            co_return;
        m_socket = ChatSocketService::create(channelId, key, *container, nullptr);
    } catch (...) {
        qCWarning(lcChatScreen) << "The chat feed could not open:"
                                << global::currentExceptionText();
    }
}

QCoro::Task<> ChatDetail::loadAllMembers()
{
    QPointer<ChatDetail> self(this);
    try {
        auto service = m_container.read(chatServiceProvider);
        const QJsonArray users = co_await service->getCorvaleMembersUsers(QString());
        if (!self)
            co_return;
        m_candidates = candidatesOf(users, false);
        m_field->setCandidates(m_candidates);
    } catch (...) {
        // The candidates stay as they were.
    }
}

QCoro::Task<> ChatDetail::searchMembers(QString word)
{
    QPointer<ChatDetail> self(this);
    try {
        auto service = m_container.read(chatServiceProvider);
        const QJsonArray users = co_await service->getCorvaleMembersUsers(word);
        if (!self)
            co_return;
        m_candidates = candidatesOf(users, true);
        m_field->setCandidates(m_candidates);
    } catch (...) {
        // A failed search changes nothing.
    }
}

// ---- Composer ----------------------------------------------------------------------------

void ChatDetail::showPendingFiles()
{
    m_filesRow->setFiles(m_pendingFiles);
    m_filesRow->setVisible(!m_pendingFiles.isEmpty());
}

void ChatDetail::addPendingFiles(const QList<PendingFile> &files)
{
    for (PendingFile file : files) {
        file.key = QString::number(++m_nextFileKey);
        m_pendingFiles.append(std::move(file));
    }
    showPendingFiles();
}

void ChatDetail::removePendingFile(int index)
{
    if (index < 0 || index >= m_pendingFiles.size())
        return;
    m_pendingFiles.removeAt(index);
    showPendingFiles();
}

QCoro::Task<> ChatDetail::uploadFile()
{
    QPointer<ChatDetail> self(this);
    std::shared_ptr<global::FilePicker> picker = m_picker;
    try {
        const global::FilePickOptions options = PendingFile::pickOptions();
        const QList<global::PickedFile> picked = co_await picker->pick(this, options);
        if (!self || picked.isEmpty())
            co_return;
        addPendingFiles(PendingFile::fromPicked(picked));
    } catch (...) {
        if (self)
            showMessage(global::currentShownFailureText());
    }
}

QCoro::Task<> ChatDetail::sendMessage()
{
    QPointer<ChatDetail> self(this);
    const QString text = m_field->toPlainText().trimmed();
    const QList<PendingFile> files = m_pendingFiles;
    if (text.isEmpty() && files.isEmpty())
        co_return;
    platform::ProviderContainer *container = &m_container;
    const QString channelId = m_chat.id();
    std::optional<QString> localId;
    bool cleared = false;
    try {
        const std::optional<QString> userName =
            settingText(*container, global::SettingsKeys::userName);
        const QString tempId = MessagesNotifier::temporaryId();
        const std::optional<QString> userId = settingText(*container, global::SettingsKeys::userId);
        if (!userId)
            throw global::AppException(QStringLiteral("No signed-in user"));
        Message::Fields fields;
        fields.id = tempId;
        fields.content = text;
        fields.createdAt = platform::Iso8601::write(platform::Clock::current().now().toLocalTime());
        fields.sender = core::User(*userId, userName.value_or(QStringLiteral("You")), QString());
        fields.messageType = QStringLiteral("optimistic");
        fields.channel = channelId;
        notifier().addOptimisticMessage(Message(std::move(fields)));
        localId = tempId;

        m_pendingFiles.clear();
        showPendingFiles();
        m_mirroredText.clear();
        m_field->clearText();
        cleared = true;
        QTimer::singleShot(0, m_list, [list = m_list] {
            if (list->isVisible())
                list->animateToEnd();
        });

        std::optional<QList<ChatFile>> chatFiles;
        if (!files.isEmpty()) {
            chatFiles.emplace();
            for (const PendingFile &file : files)
                chatFiles->append(ChatFile{file.name, file.bytes});
        }
        auto service = container->read(chatServiceProvider);
        const Message reply = co_await service->sendMessage(channelId, text, chatFiles, tempId);
        // The reply takes the local copy's place at once; the feed's echo then changes nothing.
        container->notifier(messagesProvider(channelId)).handleWebSocketMessage(reply, tempId);
    } catch (...) {
        const QString error = global::currentShownFailureText();
        if (localId)
            container->notifier(messagesProvider(channelId)).removeMessage(*localId);
        if (self) {
            if (cleared) {
                // Nothing typed or picked is lost: the text returns to an empty composer and
                // the files rejoin the pending ones.
                if (m_field->toPlainText().isEmpty())
                    m_field->setPlainText(text);
                QList<PendingFile> back = files;
                back.append(m_pendingFiles);
                m_pendingFiles = back;
                showPendingFiles();
            }
            showMessage(QStringLiteral("Failed to send: ") + error);
        }
    }
    if (self && m_nearBottom)
        markRead();
}

// ---- Message actions ---------------------------------------------------------------------

void ChatDetail::showOptions(const Message &message)
{
    global::AppFrame *frame = global::AppFrame::of(this);
    if (!frame)
        return;
    const bool isPinned = message.pinned();
    const bool isMe = !m_userId.isEmpty() && message.sender().id() == m_userId;
    auto *list = new ActionSheetList;
    list->setObjectName(QStringLiteral("messageOptions"));
    QPointer<ChatDetail> self(this);
    list->addEntry(isPinned ? QStringLiteral("pin-off") : QStringLiteral("pin"),
                   isPinned ? QStringLiteral("Unpin Message") : QStringLiteral("Pin Message"),
                   [self, message] {
                       if (self)
                           self->togglePin(message);
                   });
    list->addEntry(
        QStringLiteral("emoticon"), QStringLiteral("Add / Remove Reaction"), [self, message] {
            if (self)
                self->showEmojiPicker(message);
        });
    const QString id = message.id();
    if (isMe) {
        list->addEntry(
            QStringLiteral("delete-forever"), QStringLiteral("Delete for Everyone"), [self, id] {
                if (self)
                    self->deleteMessage(id, true);
            });
    }
    list->addEntry(QStringLiteral("broom"),
                   isMe ? QStringLiteral("Delete for Me") : QStringLiteral("Remove"),
                   [self, id] {
                       if (self)
                           self->deleteMessage(id, false);
                   });
    frame->showBottomSheet(list);
}

void ChatDetail::showEmojiPicker(const Message &message)
{
    global::AppFrame *frame = global::AppFrame::of(this);
    if (!frame)
        return;
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("emojiPicker"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(8);
    QPointer<ChatDetail> self(this);
    const QString id = message.id();
    const QStringList &emoji = reactionEmoji();
    for (int i = 0; i < emoji.size(); ++i) {
        auto *button = new QToolButton(grid);
        button->setText(emoji.at(i));
        button->setAccessibleName(QStringLiteral("React with ") + emoji.at(i));
        button->setFont(MessageBubble::emojiFont(global::Theme::font(20)));
        button->setFixedSize(56, 56);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(button, i / 6, i % 6);
        const QString chosen = emoji.at(i);
        connect(button, &QToolButton::clicked, grid, [grid, self, id, chosen] {
            if (global::BottomSheet *sheet = global::BottomSheet::of(grid))
                sheet->dismiss();
            if (self)
                self->reactToMessage(id, chosen);
        });
    }
    frame->showBottomSheet(grid);
}

QCoro::Task<> ChatDetail::reactToMessage(QString messageId, QString emoji)
{
    QPointer<ChatDetail> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString channelId = m_chat.id();
    container->notifier(messagesProvider(channelId)).updateMessageReaction(messageId, emoji);
    try {
        auto service = container->read(chatServiceProvider);
        co_await service->reactToMessage(emoji, messageId);
    } catch (...) {
        const QString error = global::currentShownFailureText();
        container->notifier(messagesProvider(channelId)).updateMessageReaction(messageId, emoji);
        if (self)
            showMessage(QStringLiteral("Reaction failed: ") + error);
    }
}

QCoro::Task<> ChatDetail::togglePin(Message message)
{
    QPointer<ChatDetail> self(this);
    platform::ProviderContainer *container = &m_container;
    const QString channelId = m_chat.id();
    const QString id = message.id();
    auto flip = [](const Message &held) {
        return held.copyWith(!held.pinned());
    };
    container->notifier(messagesProvider(channelId)).updateMessage(id, flip);
    try {
        auto service = container->read(chatServiceProvider);
        co_await service->togglePin(id);
        container->invalidate(pinnedMessagesProvider(channelId));
    } catch (...) {
        const QString error = global::currentShownFailureText();
        container->notifier(messagesProvider(channelId)).updateMessage(id, flip);
        if (self)
            showMessage(QStringLiteral("Pin/unpin failed: ") + error);
    }
}

QCoro::Task<> ChatDetail::deleteMessage(QString messageId, bool forEveryone)
{
    QPointer<ChatDetail> self(this);
    try {
        auto service = m_container.read(chatServiceProvider);
        co_await service->deleteMessage(messageId, forEveryone);
    } catch (...) {
        const QString error = global::currentShownFailureText();
        if (self)
            showMessage(QStringLiteral("Delete failed: ") + error);
    }
}

void ChatDetail::toggleSelectionMode()
{
    m_selectionMode = !m_selectionMode;
    if (!m_selectionMode)
        m_selectedIds.clear();
    m_list->setSelectionModeOn(m_selectionMode,
                               QSet<QString>(m_selectedIds.cbegin(), m_selectedIds.cend()));
    refreshHeader();
}

void ChatDetail::toggleSelected(const QString &messageId)
{
    if (!m_selectionMode)
        return;
    if (m_selectedIds.contains(messageId))
        m_selectedIds.removeAll(messageId);
    else
        m_selectedIds.append(messageId);
    m_list->setSelectionModeOn(true, QSet<QString>(m_selectedIds.cbegin(), m_selectedIds.cend()));
}

void ChatDetail::confirmDeleteSelected()
{
    global::AppFrame *frame = global::AppFrame::of(this);
    if (!frame)
        return;
    auto *list = new ActionSheetList;
    list->setObjectName(QStringLiteral("deleteSelectedOptions"));
    QPointer<ChatDetail> self(this);
    auto run = [self](bool forEveryone) {
        if (!self)
            return;
        const QStringList ids = self->m_selectedIds;
        for (const QString &id : ids)
            self->deleteMessage(id, forEveryone);
        self->m_selectedIds.clear();
        self->m_selectionMode = true;
        self->toggleSelectionMode();
    };
    list->addEntry(
        QStringLiteral("delete-forever"),
        QStringLiteral("Delete for Everyone"),
        [run] { run(true); },
        deleteRed);
    list->addEntry(QStringLiteral("broom"), QStringLiteral("Delete for Me"), [run] { run(false); });
    frame->showBottomSheet(list);
}

QCoro::Task<> ChatDetail::openFile(QString address)
{
    try {
        // A relative address is the server's, as the bubble's pictures are.
        const QUrl url = MessageBubble::resolveAddress(
            address, m_container.read(chatServiceProvider)->baseUrl());
        if (!global::DesktopActions::isOpenable(url) || !m_desktop->openExternally(url))
            showMessage(QStringLiteral("Can't open file."));
    } catch (...) {
        showMessage(QStringLiteral("Can't open file."));
    }
    co_return;
}

QCoro::Task<> ChatDetail::openImagePreview(QString address)
{
    QPointer<ChatDetail> self(this);
    try {
        const QUrl url = MessageBubble::resolveAddress(
            address, m_container.read(chatServiceProvider)->baseUrl());
        QPointer<ImagePreviewDialog> dialog = new ImagePreviewDialog(url, window());
        global::DialogBackdrop::attach(dialog);
        dialog->open();
        const bool closed = co_await global::SignalWaiter(dialog.data(), &QDialog::finished);
        Q_UNUSED(closed);
    } catch (...) {
        if (self)
            showMessage(global::currentShownFailureText());
    }
}

QString ChatDetail::huddleLink() const
{
    return global::ApiConfig::webAppUrl() + QStringLiteral("/join/")
           + m_chat.roomIdentifier().value_or(QString());
}

void ChatDetail::startHuddle()
{
    meetings::showStartInstantMeetingSheet(
        this, m_container, m_chat.roomId(), m_chat.name(), m_chat.id(), true);
}

void ChatDetail::copyHuddleLink()
{
    m_desktop->copyText(huddleLink());
    showMessage(QStringLiteral("Huddle link successfully copied"));
}

void ChatDetail::convertToTeam()
{
    showMessage(QStringLiteral("Converting a meeting chat to a team is not available yet"));
}

void ChatDetail::joinHuddle(const Message &message)
{
    if (!message.meetingDetails())
        return;
    const MeetingDetails &details = *message.meetingDetails();
    meetings::Meeting meeting;
    meeting.id = details.id();
    meeting.meetingId = details.id();
    meeting.room = details.id();
    meeting.title = details.title();
    meeting.meetingType = QStringLiteral("chatroom");
    meeting.startTime = details.startTime();
    meetings::showJoinScheduledSheet(this, m_container, meeting);
}

} // namespace pelorin::convo
