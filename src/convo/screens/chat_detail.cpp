/*
 * Builds and runs one open conversation: two headers that swap with the window's width, a tab bar
 * over a page stack, the message list with its loading and error pages, and the composer. Message
 * state comes in through the watch on messagesProvider: applyMessages fills the list model, then
 * afterListBuild scrolls on the next turn of the event loop. m_nearBottom, kept by the scroll bar,
 * decides between following new messages and holding the reader's place. setChat reuses the same
 * widgets for another channel and raises m_channelGeneration, which the member coroutines that
 * wait compare before they store a result.
 */
#include "chat_detail.h"

#include "convo/screens/chat_composer.h"
#include "convo/screens/huddle_actions.h"
#include "convo/screens/message_actions.h"
#include "convo/screens/message_selection.h"
#include "convo/services/chat_providers.h"
#include "convo/services/chat_socket_service.h"
#include "convo/services/messages_notifier.h"
#include "convo/widgets/message_bubble.h"
#include "convo/widgets/message_bubble_delegate.h"
#include "convo/widgets/message_list_model.h"
#include "convo/widgets/message_list_view.h"
#include "core/services/auth_service.h"
#include "global/services/secure_storage.h"
#include "global/services/setting_text.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/avatar.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tab_bar.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QJsonObject>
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

/// A one-line bold name cut with an ellipsis at the label's width.
class ElidedNameLabel : public global::PlainLabel
{
public:
    explicit ElidedNameLabel(QWidget *parent)
        : PlainLabel(QString(), parent)
    {
        // With an ignored horizontal size hint a long name cannot widen the header or the window;
        // the label takes what the layout gives it and cuts the text to that.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QFont bold = global::Theme::font(12, QFont::Bold);
        setFont(bold);
    }

    // Use this in place of setText: the label's own text is the cut form and is overwritten at the
    // next resize. The tooltip and the accessible name carry the whole name even while the visible
    // one ends in an ellipsis.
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
    // Cuts from m_full and not from the text on show, so letters lost in a narrow header come back
    // when it widens. A name that fits is returned unchanged by elidedText.
    void refresh() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width())); }

    QString m_full;
};

// A free function with arguments by value: the coroutine holds its own service pointer and channel
// id, so the request can finish after the screen that started it is gone. Callers drop the task,
// so nobody would see an exception; it ends here.
QCoro::Task<> sendMarkRead(std::shared_ptr<ChatService> service, QString channelId)
{
    try {
        co_await service->markRead(std::move(channelId));
    } catch (...) {
        // A failed mark-read is ignored: the channel list is refreshed anyway.
    }
}

} // namespace

ChatDetail::ChatDetail(Chat chat, platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_chat(std::move(chat))
{
    setObjectName(QStringLiteral("chatDetail"));
    setAccessibleName(m_chat.name());
    // Comes before the connections and loads below, which use the list, the composer and the tabs
    // it creates.
    buildUi();

    // Scrolling keeps the near-bottom flag.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // A list on its way to the end is at the end for what arrives meanwhile.
        m_nearBottom = m_list->isMovingToEnd()
                       || (value >= m_list->verticalScrollBar()->maximum() - nearBottomDistance
                           && m_list->listModel()->reachesNewest());
    });
    // After the first frame the screen becomes the open conversation.
    QTimer::singleShot(
        0, this, [this] { m_container.set(currentChatProvider, std::optional<Chat>(m_chat)); });
    // Reacts when this conversation becomes the open one, whoever sets the provider. It is
    // registered before the zero timer above can fire, so the screen's own announcement is heard
    // too.
    m_container.listen(currentChatProvider,
                       this,
                       [this](const std::optional<Chat> &, const std::optional<Chat> &next) {
                           // An empty value, such as the one the destructor sets, and another
                           // chat's id are passed over. The id is compared with the present
                           // m_chat, so the test follows setChat.
                           if (next && next->id() == m_chat.id())
                               markRead();
                       });
    // The channel's message state (its creation starts the first page's load).
    watchChannel();
    // Marked read after the first frame.
    QTimer::singleShot(0, this, [this] { markRead(); });
    // The start-up loads, not awaited.
    loadCurrentUser();
    // A QCoro task starts running when it is called, and dropping the returned task does not
    // cancel it. The ones that wait must therefore check for themselves that the screen still
    // exists.
    loadOtherUserProfile();
    connectSocket();
    m_composer->loadAllMembers();
    // Connected last on purpose: QTabBar makes the first added tab current and reports it, which
    // inside buildUi would reach handleTabChange before the page stack exists.
    connect(m_tabs, &QTabBar::currentChanged, this, &ChatDetail::handleTabChange);
}

ChatDetail::~ChatDetail()
{
    // Empty while the encryption key is still awaited, or when the feed could not be opened.
    if (m_socket)
        m_socket->dispose();
    m_container.set(currentChatProvider, std::optional<Chat>());
}

// Order matters here: the selection is given the list and the actions, the connections need both
// ends, and the three calls at the end read the headers, the selection and the avatar. Pages are
// added in the order of the tabs, because handleTabChange uses the tab's index as the page's
// index.
void ChatDetail::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_wideHeader = buildWideHeader();
    m_narrowHeader = buildNarrowHeader();
    layout->addWidget(m_wideHeader);
    layout->addWidget(m_narrowHeader);

    // Each tab's icon stands beside its label, the pair centred in the tab's share of the width.
    auto *tabs = new global::IconTabBar(this);
    m_tabs = tabs;
    m_tabs->setObjectName(QStringLiteral("chatTabs"));
    m_tabs->setAccessibleName(QStringLiteral("Conversation tabs"));
    m_tabs->setDrawBase(true);
    tabs->addIconTab(QStringLiteral("message-text"), QStringLiteral("Messages"));
    tabs->addIconTab(QStringLiteral("file"), QStringLiteral("Media"));
    tabs->addIconTab(QStringLiteral("pin"), QStringLiteral("Pins"));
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
    // An equal minimum and maximum of zero turns the bar into a busy indicator without a
    // percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 6);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_errorLabel = global::makeLabel(QString(), m_listStates, true);
    m_errorLabel->setObjectName(QStringLiteral("messagesError"));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setContentsMargins(24, 24, 24, 24);
    m_list = new MessageListView(m_listStates);
    // The loading page must be added first: applyMessages selects it as index 0, and a stacked
    // widget shows its first page until another is chosen.
    m_listStates->addWidget(loadingPage);
    m_listStates->addWidget(m_errorLabel);
    m_listStates->addWidget(m_list);
    messagesLayout->addWidget(m_listStates, 1);

    m_composer = new ChatComposer(m_container, m_chat.id(), messagesPage);
    messagesLayout->addWidget(m_composer);
    m_pages->addWidget(messagesPage);

    // Empty pages hold index 1 and 2, so the tabs work before setTabPage puts real pages in their
    // place.
    for (const QString &name : {QStringLiteral("Media"), QStringLiteral("Pins")}) {
        auto *page = new QWidget(m_pages);
        page->setAccessibleName(name);
        m_pages->addWidget(page);
    }

    m_actions = new MessageActions(m_container, m_chat.id(), this);
    m_selection = new MessageSelection(m_list, m_actions, this);
    m_huddles = new HuddleActions(m_container, m_chat, this);
    connect(m_selection, &MessageSelection::modeChanged, this, &ChatDetail::refreshHeader);
    // Scrolls to the sender's own message even if the reader was far up, unlike afterListBuild,
    // which asks m_nearBottom. The scroll waits one turn so it does not run inside the composer's
    // signal, and with m_list as context it is dropped if the list is destroyed first. A list
    // hidden behind another tab is left alone; handleTabChange asks for the jump on return.
    connect(m_composer, &ChatComposer::messageQueued, this, [this] {
        QTimer::singleShot(0, m_list, [list = m_list] {
            if (list->isVisible())
                list->animateToEnd();
        });
    });
    // Also arrives after a failed send, so the reader's position decides, not the outcome.
    connect(m_composer, &ChatComposer::sendEnded, this, [this] {
        if (m_nearBottom)
            markRead();
    });

    connect(m_list, &MessageListView::optionsRequested, m_actions, &MessageActions::showOptions);
    connect(m_list,
            &MessageListView::reactionClicked,
            m_actions,
            [actions = m_actions](const QString &id, const QString &emoji) {
                actions->reactToMessage(id, emoji);
            });
    connect(m_list,
            &MessageListView::imageClicked,
            m_actions,
            [actions = m_actions](const QString &address) { actions->openImagePreview(address); });
    connect(m_list,
            &MessageListView::fileClicked,
            m_actions,
            [actions = m_actions](const QString &address) { actions->openFile(address); });
    connect(m_list, &MessageListView::joinHuddleClicked, m_huddles, &HuddleActions::joinHuddle);
    connect(m_list, &MessageListView::showMoreClicked, m_actions, &MessageActions::showFullText);
    // The notifier is looked up at the click, so after setChat the request goes to the new channel
    // and not to the one open when this was connected.
    connect(m_list, &MessageListView::loadEarlierClicked, this, [this] { notifier().loadMore(); });
    connect(m_list, &MessageListView::selectionToggled, m_selection, &MessageSelection::toggle);

    refreshHeader();
    buildChatAvatar();
    updateLayoutMode();
}

// Runs once for each header, so every action has two buttons that refreshHeader must keep in step.
// The handlers read m_chat and the helpers at the click, which lets the same buttons serve the
// next conversation after setChat.
ChatDetail::HeaderButtons
ChatDetail::addHeaderButtons(QWidget *parent, int iconSize, QLayout *layout)
{
    global::IconButtonLook look;
    look.iconSize = iconSize;
    look.clickFocus = true;
    const auto button = [&](const char *icon, const char *name) {
        auto *made = global::makeIconButton(
            QString::fromLatin1(icon), QString::fromLatin1(name), parent, look);
        layout->addWidget(made);
        return made;
    };
    HeaderButtons buttons;
    buttons.manage = button("account-multiple-plus", "Manage Members");
    buttons.convert = button("account-multiple", "Convert to Team");
    buttons.huddle = button("headset", "Start Huddle");
    buttons.copyLink = button("link-variant", "Copy Huddle Link");
    buttons.select = button("pencil", "Select Messages");
    // The button lambda holds look by reference, so a change here affects the buttons made after
    // it: the delete button gets this colour, the five above keep the default.
    look.color = MessageSelection::deleteColor();
    buttons.deleteSelected = button("delete", "Delete Selected");
    connect(buttons.manage, &QToolButton::clicked, this, [this] {
        emit manageMembersRequested(m_chat);
    });
    connect(buttons.convert, &QToolButton::clicked, this, [this] { m_huddles->convertToTeam(); });
    connect(buttons.huddle, &QToolButton::clicked, this, [this] { m_huddles->startHuddle(); });
    connect(buttons.copyLink, &QToolButton::clicked, this, [this] { m_huddles->copyHuddleLink(); });
    connect(buttons.select, &QToolButton::clicked, this, [this] { m_selection->toggleMode(); });
    connect(buttons.deleteSelected, &QToolButton::clicked, this, [this] {
        m_selection->confirmDelete();
    });
    return buttons;
}

// The avatar exists in this header alone; the narrow one does without it and has a back button
// instead.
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
    // The stretch gives the name the width that the avatar and the buttons leave over.
    row->addWidget(name, 1);
    m_wideButtons = addHeaderButtons(header, 22, row);
    return header;
}

// Two rows: the back button and the actions above, the name below, where it has the full width to
// itself.
QWidget *ChatDetail::buildNarrowHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("narrowHeader"));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(4, 4, 8, 6);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(2);
    global::IconButtonLook look;
    look.clickFocus = true;
    auto *back =
        global::makeIconButton(QStringLiteral("arrow-left"), QStringLiteral("Back"), header, look);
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

// Brings both headers in line with the chat and the selection mode, the hidden one included, so
// updateLayoutMode can swap them without refreshing anything. Runs after a change of chat and
// whenever the selection mode changes.
void ChatDetail::refreshHeader()
{
    // The casts hold because both header builders create these labels as ElidedNameLabel; another
    // label type there would make them undefined behaviour.
    static_cast<ElidedNameLabel *>(m_wideName)->setFullText(m_chat.name());
    static_cast<ElidedNameLabel *>(m_narrowName)->setFullText(m_chat.name());
    for (HeaderButtons *buttons : {&m_wideButtons, &m_narrowButtons}) {
        buttons->manage->setVisible(m_chat.isGroup());
        buttons->convert->setVisible(m_chat.isMeeting());
        const bool on = m_selection->isOn();
        const QString tip =
            on ? QStringLiteral("Cancel Select") : QStringLiteral("Select Messages");
        // Read from the button itself, since the two headers use different sizes: 22 in the wide
        // one, 18 in the narrow one.
        const int size = buttons->select->iconSize().width();
        buttons->select->setIcon(
            global::IconFont::icon(on ? QStringLiteral("close") : QStringLiteral("pencil"),
                                   global::Theme::colors().onSurfaceVariant,
                                   size));
        buttons->select->setToolTip(tip);
        buttons->select->setAccessibleName(tip);
        buttons->deleteSelected->setVisible(on);
    }
}

// Measures the window and not this widget, so the choice of header stays tied to the whole window
// when the conversation fills only part of it.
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

// The constructor already chose a layout, but the widget may have been placed in another window
// since, so the width is measured again on showing.
void ChatDetail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateLayoutMode();
}

// A group or meeting shows its own picture, a one-to-one chat the other person's. That one comes
// later from loadOtherUserProfile, which calls this again, so the first pass shows the person
// icon. A missing or empty address becomes an empty QUrl and is not resolved against the base
// address.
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

// Moves the screen to another conversation without rebuilding its widgets. A chat with the id
// already open is ignored, even if its other fields differ. m_chat must change first, because the
// calls below read the channel from it.
void ChatDetail::setChat(Chat chat)
{
    if (chat.id() == m_chat.id())
        return;
    m_chat = std::move(chat);
    // Makes replies still under way for the previous channel stale: a profile request begun at
    // generation 3 finds 4 when it resumes and drops its result.
    ++m_channelGeneration;
    setAccessibleName(m_chat.name());
    // Lets the new channel's first build jump straight to the end, as on opening the screen.
    m_firstListBuild = false;
    // Invalidated before watchChannel, so the new watch starts from a fresh load and not from
    // messages kept from an earlier visit.
    m_container.invalidate(messagesProvider(m_chat.id()));
    m_container.invalidate(attachmentsProvider(m_chat.id()));
    // Cleared before buildChatAvatar, or the previous person's picture would stand beside the new
    // name until the profile arrives.
    m_otherPicture.reset();
    m_composer->setChannel(m_chat.id());
    m_actions->setChannel(m_chat.id());
    m_huddles->setChat(m_chat);
    refreshHeader();
    buildChatAvatar();
    watchChannel();
    connectSocket();
    loadOtherUserProfile();
}

// Accepts 1 (Media) and 2 (Pins); the messages page at 0 cannot be replaced, and a null page or
// other index does nothing. For index 1 the new page goes in at 1 and pushes the old one to 2 and
// Pins to 3; removing the old one brings Pins back to 2.
void ChatDetail::setTabPage(int index, QWidget *page)
{
    if (index < 1 || index > 2 || !page)
        return;
    // Fetched before the insertion, after which this index names the new page. removeWidget does
    // not delete, hence the deleteLater below.
    QWidget *old = m_pages->widget(index);
    m_pages->insertWidget(index, page);
    m_pages->removeWidget(old);
    old->deleteLater();
}

void ChatDetail::setDesktopActions(std::shared_ptr<global::DesktopActions> actions)
{
    // Copied here and moved in the next line; the moving call has to stay last, as it leaves the
    // pointer empty.
    m_actions->setDesktopActions(actions);
    m_huddles->setDesktopActions(std::move(actions));
}

// Resolves the channel afresh at each call, so a reference kept across setChat would still belong
// to the old channel.
MessagesNotifier &ChatDetail::notifier()
{
    return m_container.notifier(messagesProvider(m_chat.id()));
}

// ---- Message list ------------------------------------------------------------------------

void ChatDetail::watchChannel()
{
    // Ends the old watch first, so changes in the channel left behind no longer call
    // applyMessages.
    m_messagesWatch.cancel();
    m_messagesWatch = m_container.watch(
        messagesProvider(m_chat.id()), this, [this](const auto &) { applyMessages(); });
}

// Shows the list, the error or the loading page. The value is tested first, so a state that
// carries both messages and an error keeps the messages on screen.
void ChatDetail::applyMessages()
{
    const auto state = m_container.read(messagesProvider(m_chat.id()));
    if (state.hasValue()) {
        const MessagesPage &page = state.value();
        // Only a reader away from the newest rows keeps their place; finding it lays the rows
        // out, which a burst of pushed messages would pay for at every change.
        const MessageListView::Anchor kept =
            m_nearBottom ? MessageListView::Anchor{} : m_list->anchor();
        m_list->listModel()->setRows(
            m_grouping.groupedMessages(page.messages(), platform::Clock::current().now()),
            page.hasMore(),
            page.isLoadingMore(),
            m_nearBottom);
        m_listStates->setCurrentWidget(m_list);
        // An empty id means there is no row to return to.
        if (!m_nearBottom && !kept.id.isEmpty()) {
            // Rows that arrive above keep the reader where they were.
            m_list->layoutNow();
            // Follows layoutNow because the anchor has to be found among the positions of the new
            // rows.
            m_list->restoreAnchor(kept);
        }
        // Joins a burst into one pass: three changes within one turn of the event loop set the
        // rows three times but queue a single afterListBuild.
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

// Decides the scroll after the rows changed, by the first case that fits: a first build jumps to
// the end, a return to the Messages tab jumps too, and a reader near the bottom is carried along
// with an animation. Otherwise the list stays put. listSettled is emitted in all cases.
void ChatDetail::afterListBuild()
{
    // Cleared before the work, so a change that arrives during it can queue another pass.
    m_afterBuildQueued = false;
    const bool onScreen = m_list->isVisible();
    m_list->layoutNow();
    if (!m_firstListBuild) {
        // Set even when the list is hidden. Messages that load behind the Media tab use up the
        // first build without a jump or a mark-read; coming back then jumps through m_jumpPending.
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
    // If the messages are still loading, the flag simply waits: applyMessages queues the pass that
    // uses it. With the list already up, no new state may come, so the pass is queued here.
    m_jumpPending = true;
    if (m_listStates->currentWidget() == m_list && !m_afterBuildQueued) {
        m_afterBuildQueued = true;
        QTimer::singleShot(0, this, &ChatDetail::afterListBuild);
    }
}

// Does not wait for the request. The channel list is invalidated whether or not the server accepts
// the mark.
void ChatDetail::markRead()
{
    sendMarkRead(m_container.read(chatServiceProvider), m_chat.id());
    m_container.invalidate(getTeamsProvider);
}

// ---- Start-up loads ----------------------------------------------------------------------

QCoro::Task<> ChatDetail::loadCurrentUser()
{
    try {
        // With no stored id the reader becomes an empty string, and the actions and the list are
        // still told.
        m_userId =
            global::settingText(m_container, global::SettingsKeys::userId).value_or(QString());
        m_actions->setUserId(m_userId);
        refreshReader();
    } catch (...) {
        qCWarning(lcChatScreen) << "Could not read the signed-in user:"
                                << global::currentExceptionText();
    }
    // Nothing above waits, so this statement is what makes the function a coroutine, and its work
    // is finished by the time the call returns.
    co_return;
}

void ChatDetail::refreshReader()
{
    m_list->bubbleDelegate()->setReader(
        m_userId,
        global::settingText(m_container, global::SettingsKeys::userEmail),
        m_container.read(chatServiceProvider)->baseUrl());
    // Rows measured earlier were laid out for the previous reader.
    m_list->relayout();
}

QCoro::Task<> ChatDetail::loadOtherUserProfile()
{
    // A group or meeting has no single other person; its picture comes from the chat itself.
    if (m_chat.isGroup() || m_chat.isMeeting())
        co_return;
    QPointer<ChatDetail> self(this);
    const quint64 generation = m_channelGeneration;
    try {
        const std::optional<QString> userId =
            global::settingText(m_container, global::SettingsKeys::userId);
        // Without the signed-in id the search below could not tell the user from the other member.
        if (!userId || !m_chat.members())
            co_return;
        std::optional<QString> otherId;
        // Takes the first member who is not the user: for user 7 and members 7, 9 and 12 that is
        // 9.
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
        // The pointer is tested first, because reading m_channelGeneration of a destroyed screen
        // would be invalid.
        if (!self || generation != m_channelGeneration)
            co_return;
        const QJsonValue picture = profile.value(QStringLiteral("profile_picture"));
        // A missing or null picture gives no value, and the avatar keeps its icon.
        m_otherPicture =
            picture.isString() ? std::optional<QString>(picture.toString()) : std::nullopt;
        buildChatAvatar();
    } catch (...) {
        // Touches no member, so it may run even if the screen was destroyed during the wait.
        qCWarning(lcChatScreen).noquote() << QStringLiteral("Error loading other user profile: ")
                                                 + global::currentShownFailureText();
    }
}

// Closes the old feed before waiting for the key, so messages of the previous channel stop at once
// and there is no feed until the key arrives. If opening fails, m_socket stays empty and the
// conversation goes on without it.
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

// ---- What a user does ---------------------------------------------------------------------

bool ChatDetail::isSelectionMode() const
{
    return m_selection->isOn();
}

QStringList ChatDetail::selectedIds() const
{
    return m_selection->selectedIds();
}

// The reference points into the composer's own list: it changes as files are added or removed and
// ends with the composer.
const QList<PendingFile> &ChatDetail::pendingFiles() const
{
    return m_composer->pendingFiles();
}

const QList<MentionCandidate> &ChatDetail::mentionCandidates() const
{
    return m_composer->mentionCandidates();
}

QString ChatDetail::mirroredText() const
{
    return m_composer->mirroredText();
}

MentionField *ChatDetail::mentionField() const
{
    return m_composer->field();
}

} // namespace pelorin::convo
