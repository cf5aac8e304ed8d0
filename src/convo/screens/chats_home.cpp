/*
 * Arranges the channel list and one conversation from three inputs: the state of getTeamsProvider,
 * the selected chat and the window's width. The provider's state picks the loading, error or list
 * page in applyTeams. Selections, removals and the back button change m_current or m_narrowDetail
 * and then run updateLayout, as a resize does; it shows or hides the parts and creates or deletes
 * the ChatDetail through showDetail and dropDetail. Separately, watchFirstLoad waits for the first
 * finished load and has openFeed start one feed. New chats and teams pass through openStartedChat
 * and are then selected like a clicked row.
 */
#include "chats_home.h"

#include "convo/screens/chat_detail.h"
#include "convo/screens/huddle_history_modal.h"
#include "convo/screens/manage_team_members_dialog.h"
#include "convo/screens/message_actions.h"
#include "convo/screens/new_chat_page.h"
#include "convo/screens/profile_modal_enhanced.h"
#include "convo/screens/team_form.h"
#include "convo/services/chat_providers.h"
#include "convo/services/chat_socket_service.h"
#include "convo/widgets/chat_list_categories.h"
#include "convo/widgets/files_tab.h"
#include "convo/widgets/pins_tab.h"
#include "convo/widgets/resizable_sidebar.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/widgets/assets.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "global/widgets/uncovered_column.h"
#include "platform/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pelorin::convo {

Q_LOGGING_CATEGORY(lcChatsHome, "pelorin.chat")

namespace {

constexpr int fabSide = 56;
constexpr int fabMargin = 16;
// How much of the picture shows through the pane's white.
constexpr qreal backgroundOpacity = 0.25;

// The refusal is recognised by a phrase in the error text alone. If that wording changed at its
// source, watchFirstLoad would take the refusal for a finished first load and open no feed
// afterwards.
bool isCorvaleRefusal(const platform::AsyncValue<QList<Chat>> &state)
{
    return state.hasError()
           && state.errorMessage().contains(QStringLiteral("Corvale ID not found"));
}

} // namespace

ChatsHome::ChatsHome(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("chatsHome"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_states = new QStackedWidget(this);
    layout->addWidget(m_states);

    auto *loading = new QWidget(m_states);
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *progress = new QProgressBar(loading);
    // An empty range makes the bar a busy indicator, as the load reports no progress.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(160);
    progress->setAccessibleName(QStringLiteral("Loading chats"));
    loadingLayout->addWidget(progress, 0, Qt::AlignCenter);
    // This page has to be added first, because applyTeams returns to it by index 0.
    m_states->addWidget(loading);

    m_error = global::makeLabel(QString(), m_states, true);
    m_error->setObjectName(QStringLiteral("chatsError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setContentsMargins(24, 24, 24, 24);
    m_states->addWidget(m_error);

    m_content = new QWidget(m_states);
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_categories = new ChatListCategories(container, m_content);
    m_sidebar = new ResizableSidebar(m_categories, m_content);
    row->addWidget(m_sidebar);
    m_pane = new QWidget(m_content);
    m_pane->setObjectName(QStringLiteral("chatPane"));
    // The pane's picture is painted from eventFilter, so the pane needs no class of its own.
    m_pane->installEventFilter(this);
    auto *paneLayout = new QVBoxLayout(m_pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    m_paneStack = new QStackedWidget(m_pane);
    paneLayout->addWidget(m_paneStack);
    m_placeholder =
        global::makeLabel(QStringLiteral("Select a chat to start messaging"), m_paneStack);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setStyleSheet(
        QStringLiteral("color: %1;").arg(global::Theme::colors().onSurfaceVariant.name()));
    m_paneStack->addWidget(m_placeholder);
    row->addWidget(m_pane, 1);
    m_states->addWidget(m_content);
    // A failed load leaves the image null; eventFilter then paints the plain surface colour.
    m_background.load(global::Assets::path(QStringLiteral("chatbg.jpg")));

    // The button is a child of the page and in no layout, so that it can float over the list.
    // updateLayout has to place and raise it.
    m_fab = new QPushButton(this);
    m_fab->setObjectName(QStringLiteral("newChatFab"));
    m_fab->setIcon(global::IconFont::icon(QStringLiteral("message-plus"), Qt::white, 24));
    m_fab->setIconSize(QSize(24, 24));
    m_fab->setToolTip(QStringLiteral("New Chat"));
    m_fab->setAccessibleName(QStringLiteral("New Chat"));
    m_fab->setFixedSize(fabSide, fabSide);
    m_fab->setCursor(Qt::PointingHandCursor);
    global::Theme::setButtonVariant(m_fab, global::Theme::ButtonVariant::Filled);
    m_fab->setStyleSheet(QStringLiteral("border-radius: 16px;"));
    m_fab->hide();
    // The returned task is dropped here and in the connections below. A QCoro coroutine starts at
    // once and runs on without its task object, so failures have to be caught inside the
    // coroutines.
    connect(m_fab, &QPushButton::clicked, this, [this] { openNewChat(); });

    connect(m_categories, &ChatListCategories::chatSelected, this, &ChatsHome::onChatSelected);
    connect(m_categories, &ChatListCategories::chatDeleted, this, &ChatsHome::deleteChat);
    connect(m_categories, &ChatListCategories::chatArchived, this, &ChatsHome::archiveChat);
    connect(m_categories, &ChatListCategories::newChatRequested, this, [this] { openNewChat(); });
    connect(
        m_categories, &ChatListCategories::createTeamRequested, this, [this] { createNewTeam(); });
    connect(
        m_categories, &ChatListCategories::huddleRequested, this, [this] { openHuddleModal(); });

    watchFirstLoad();
    // Registered after the widgets are built, since applyTeams uses the pages, the categories and
    // the button.
    m_container.watch(getTeamsProvider, this, [this](const auto &) { applyTeams(); });
    updateLayout();
}

// The conversation is deleted here because the QWidget destructor, which would otherwise delete it
// as a child, runs after this class's members are gone. It also closes before the feed is
// disposed.
ChatsHome::~ChatsHome()
{
    delete m_detail;
    if (m_feed)
        m_feed->dispose();
}

ChatDetail *ChatsHome::detail() const
{
    return m_detail;
}

int ChatsHome::stateIndex() const
{
    return m_states->currentIndex();
}

// Finds the one moment at which the feed may open. For example, with the list still loading, a
// refusal is passed over, and a following load of channels A and B opens the feed for A; later
// loads change nothing.
void ChatsHome::watchFirstLoad()
{
    const auto state = m_container.read(getTeamsProvider);
    // A list loaded before the home appeared opens no feed.
    if (!state.isLoading()
        && (state.hasValue() || (state.hasError() && !isCorvaleRefusal(state)))) {
        m_firstLoadSeen = true;
        return;
    }
    // The listener is not removed after its work is done; m_firstLoadSeen turns its later calls
    // into no-ops.
    m_container.listen(getTeamsProvider,
                       this,
                       [this](const auto &, const platform::AsyncValue<QList<Chat>> &next) {
                           if (m_firstLoadSeen || next.isLoading())
                               return;
                           // Asked before the shell chose a Corvale: the reload that follows the
                           // choice counts.
                           if (isCorvaleRefusal(next))
                               return;
                           // Set for a failed or empty load too, so a list that fills up later
                           // opens no feed.
                           m_firstLoadSeen = true;
                           if (next.hasValue() && !next.value().isEmpty() && !m_feed
                               && !m_feedOpening)
                               openFeed(next.value().first().id());
                       });
}

// The id is taken by value because the coroutine outlives the call that started it, and a
// reference into the provider's list could dangle after the wait.
QCoro::Task<> ChatsHome::openFeed(QString channelId)
{
    QPointer<ChatsHome> self(this);
    platform::ProviderContainer *container = &m_container;
    // Set before the first suspension: m_feed stays null while the key is awaited, and this flag
    // marks that time as taken.
    m_feedOpening = true;
    try {
        const QByteArray key = co_await container->future(global::encryptionKeyProvider);
        // The page may have been destroyed during the wait, so no member may be touched before
        // this check.
        if (!self)
            co_return;
        m_feed = ChatSocketService::create(channelId, key, *container, nullptr);
    } catch (...) {
        // A failure is only logged. The page works on without a feed, and m_firstLoadSeen keeps a
        // later load from trying again.
        qCWarning(lcChatsHome) << "The chat home's feed could not open:"
                               << global::currentExceptionText();
    }
    if (self)
        m_feedOpening = false;
}

// An error is tested before a value, so a state that has both shows the error. isLoading is not
// asked: a state that holds a value shows its list even while a reload runs.
void ChatsHome::applyTeams()
{
    const auto state = m_container.read(getTeamsProvider);
    if (state.hasError()) {
        m_error->setText(QStringLiteral("Error loading teams: ")
                         + global::shownFailureText(state.errorMessage()));
        m_states->setCurrentWidget(m_error);
        m_fab->hide();
        return;
    }
    if (!state.hasValue()) {
        m_states->setCurrentIndex(0);
        m_fab->hide();
        return;
    }
    m_categories->setChats(state.value());
    m_states->setCurrentWidget(m_content);
    // The floating button depends on which page is current, so the layout is worked out again
    // after the switch.
    updateLayout();
}

void ChatsHome::onChatSelected(const Chat &chat)
{
    m_current = chat;
    m_categories->setCurrentChat(m_current);
    // m_wide is brought up to date before updateLayout runs. Were it still true in a 700 px
    // window, updateLayout would see a change from wide to narrow, clear m_narrowDetail and show
    // the list instead of the chosen conversation.
    m_wide = global::Breakpoints::isAtLeast(window()->width(), global::Breakpoints::wider);
    if (!m_wide)
        m_narrowDetail = true;
    updateLayout();
}

void ChatsHome::deleteChat(const Chat &chat)
{
    afterRemoval(chat);
}

void ChatsHome::archiveChat(const Chat &chat)
{
    afterRemoval(chat);
}

// The list reloads for any removed chat, but the selection is cleared only if it was the open one.
// m_current has to be empty before updateLayout, or showDetail would keep the conversation in a
// wide window.
void ChatsHome::afterRemoval(const Chat &chat)
{
    m_container.invalidate(getTeamsProvider);
    if (!m_current || m_current->id() != chat.id())
        return;
    m_current.reset();
    m_categories->setCurrentChat(m_current);
    m_narrowDetail = false;
    updateLayout();
}

void ChatsHome::showDetail()
{
    if (!m_current) {
        dropDetail();
        return;
    }
    // updateLayout comes here on each resize in a wide window; matching by id keeps the open
    // screen, with its draft and scroll position, from being rebuilt.
    if (m_detail && m_detail->chat().id() == m_current->id())
        return;
    // The previous conversation closes before the next opens.
    dropDetail();
    m_detail = new ChatDetail(*m_current, m_container, m_paneStack);
    m_paneStack->addWidget(m_detail);
    m_paneStack->setCurrentWidget(m_detail);
    connect(m_detail, &ChatDetail::closeRequested, this, [this] {
        m_narrowDetail = false;
        updateLayout();
    });
    const QString id = m_current->id();
    m_detail->setTabPage(1, new FilesTab(id, m_container));
    auto *pins = new PinsTab(id, m_container);
    m_detail->setTabPage(2, pins);
    // The connection below belongs to this page, not to the conversation, so the lambda holds a
    // guarded pointer that turns null once the conversation is deleted.
    QPointer<ChatDetail> detail = m_detail;
    connect(pins, &PinsTab::imageRequested, this, [detail](const QString &address) {
        if (detail)
            detail->messageActions()->openImagePreview(address);
    });
    connect(m_detail, &ChatDetail::profileRequested, this, [this](const Chat &chat) {
        ProfileModalEnhanced::open(this, m_container, chat);
    });
    connect(m_detail, &ChatDetail::manageMembersRequested, this, [this](const Chat &chat) {
        ManageTeamMembersDialog::open(this, m_container, chat);
    });
}

// Also called with no conversation open: deleting null does nothing, and the QPointer clears
// itself after a real deletion.
void ChatsHome::dropDetail()
{
    delete m_detail;
    m_paneStack->setCurrentWidget(m_placeholder);
}

// Can run any number of times with the same result. Take an open conversation at 1000 px:
// shrinking to 700 px clears m_narrowDetail, so the list shows and the conversation closes.
// m_current is kept, so growing back to 1000 px builds the conversation anew.
void ChatsHome::updateLayout()
{
    const bool wide = global::Breakpoints::isAtLeast(window()->width(), global::Breakpoints::wider);
    if (wide != m_wide && !wide)
        m_narrowDetail = false;
    m_wide = wide;
    // The button belongs to the list page, so it stays hidden during loading and after an error.
    const bool listed = m_states->currentWidget() == m_content;
    // Beside the conversation the list is a column a panel over the page leaves uncovered;
    // alone it is the page.
    global::UncoveredColumn::mark(m_sidebar, m_wide);
    if (m_wide) {
        m_sidebar->setWide(true);
        m_sidebar->setVisible(true);
        m_pane->setVisible(true);
        m_fab->hide();
        m_categories->setBottomRoom(0);
        showDetail();
        return;
    }
    m_sidebar->setWide(false);
    m_sidebar->setVisible(!m_narrowDetail);
    m_pane->setVisible(m_narrowDetail);
    if (m_narrowDetail)
        showDetail();
    else
        dropDetail();
    m_fab->setVisible(listed && !m_narrowDetail);
    // The room equals the button's side plus its margin, 56 + 16 = 72 px, so the last row can
    // scroll clear of it.
    m_categories->setBottomRoom(m_fab->isVisible() ? fabSide + fabMargin : 0);
    if (m_fab->isVisible()) {
        // Keeps the margin to the right and bottom edges: in a page of 700 by 600 px the button's
        // corner goes to (628, 528).
        m_fab->move(width() - fabSide - fabMargin, height() - fabSide - fabMargin);
        m_fab->raise();
    }
}

void ChatsHome::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayout();
}

bool ChatsHome::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pane && event->type() == QEvent::Paint) {
        QPainter painter(m_pane);
        painter.fillRect(m_pane->rect(), global::Theme::colors().surface);
        if (!m_background.isNull()) {
            // The picture covers the pane without distortion and is centred, the excess cut off. A
            // 1000 by 500 image in an 800 by 600 pane becomes 1200 by 600 and starts at x = -200.
            const QSize scaled =
                m_background.size().scaled(m_pane->size(), Qt::KeepAspectRatioByExpanding);
            const QRect target((m_pane->width() - scaled.width()) / 2,
                               (m_pane->height() - scaled.height()) / 2,
                               scaled.width(),
                               scaled.height());
            painter.setOpacity(backgroundOpacity);
            painter.drawImage(target, m_background);
        }
        // Returning false lets the pane's own paint handling go on after the background.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> ChatsHome::openNewChat()
{
    QCoro::Task<std::optional<Chat>> dialog = NewChatPage::open(this, m_container);
    co_await openStartedChat(std::move(dialog), "New chat:");
}

QCoro::Task<> ChatsHome::createNewTeam()
{
    QCoro::Task<std::optional<Chat>> dialog = TeamForm::open(this, m_container);
    co_await openStartedChat(std::move(dialog), "New team:");
}

// Shared end of the two creating dialogs. The task is taken by value, so the coroutine's frame
// owns it while the dialog is open.
QCoro::Task<> ChatsHome::openStartedChat(QCoro::Task<std::optional<Chat>> dialog, const char *what)
{
    QPointer<ChatsHome> self(this);
    try {
        const std::optional<Chat> started = co_await std::move(dialog);
        // Without a result nothing is reloaded or selected, and the open conversation stays.
        if (!self || !started)
            co_return;
        // The selection does not wait for the reload, because the dialog's result already carries
        // the chat.
        m_container.invalidate(getTeamsProvider);
        onChatSelected(*started);
    } catch (...) {
        qCWarning(lcChatsHome) << what << global::currentExceptionText();
    }
}

QCoro::Task<> ChatsHome::openHuddleModal()
{
    try {
        co_await HuddleHistoryModal::open(this, m_container);
    } catch (...) {
        qCWarning(lcChatsHome) << "Huddle history:" << global::currentExceptionText();
    }
}

} // namespace pelorin::convo
