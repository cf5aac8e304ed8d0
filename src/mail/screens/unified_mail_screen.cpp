/*
 * Runs the inbox screen around one UnifiedMailState. Widgets pass user input into the state, and
 * its signals bring the title, folder bar, search field, account filter, list width and detail
 * pane back in line with it. The wide and narrow bodies both exist from the start and show the
 * same list model; resizeEvent switches between them. An activated message goes through the state
 * in the wide layout, but becomes a page stacked over the home widget in the narrow one.
 */
#include "unified_mail_screen.h"

#include "compose_email_screen.h"
#include "connect_email_account_dialog.h"
#include "email_detail_view.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_room.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/divider_line.h"
#include "global/widgets/field_icon.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "mail/models/unified_mail_state.h"
#include "mail/widgets/accounts_drawer.h"
#include "mail/widgets/email_list_model.h"
#include "mail/widgets/email_list_view.h"
#include "mail/widgets/folder_bar.h"
#include "mail/widgets/mail_look.h"
#include "mail/widgets/pane_drag_handle.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>

#include <cmath>

namespace pelorin::mail {

namespace {
Q_LOGGING_CATEGORY(lcMail, "pelorin.mail")

constexpr int wideSearchWidth = 300;
constexpr int narrowSearchWidth = 220;
constexpr int composeSize = 56;
// The compose button and its margins.
constexpr int composeClearance = composeSize + 2 * 16;

QString folderTitle(const UnifiedMailState &state)
{
    // Changes only the displayed text: a folder named "Inbox" is titled "INBOX", while the state
    // keeps its own spelling.
    return state.selectedFolder().toUpper();
}
} // namespace

// The order matters. The state comes first because the model and the wide body read it, the
// widgets follow because the connections need them, and the handlers run once by hand at the end.
UnifiedMailScreen::UnifiedMailScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("unifiedMailScreen"));
    setAccessibleName(QStringLiteral("Unified Mail"));
    m_state = new UnifiedMailState(this);
    m_model = new EmailListModel(m_state, this);

    // Holds the home widget and, in the narrow layout, the opened message page; one of them shows
    // at a time.
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_home = new QWidget(this);
    m_home->setObjectName(QStringLiteral("mailHome"));
    m_home->setAttribute(Qt::WA_StyledBackground, true);
    m_home->setStyleSheet(QStringLiteral("#mailHome { background: white; }"));
    auto *homeLayout = new QVBoxLayout(m_home);
    homeLayout->setContentsMargins(0, 0, 0, 0);
    homeLayout->setSpacing(0);
    homeLayout->addWidget(buildAppBar());
    m_body = new QStackedWidget(m_home);
    // The order fixes the indexes applyLayout relies on: 0 is the wide body, 1 the narrow one.
    m_body->addWidget(buildWideBody());
    m_body->addWidget(buildNarrowBody());
    homeLayout->addWidget(m_body, 1);
    m_folderBar = new FolderBar(m_home);
    homeLayout->addWidget(m_folderBar);
    m_pages->addWidget(m_home);

    // Belongs to no layout, so placeComposeButton has to position it. Being created after the body
    // and the folder bar, it is stacked above both.
    m_compose = new QToolButton(m_home);
    m_compose->setObjectName(QStringLiteral("composeButton"));
    m_compose->setAccessibleName(QStringLiteral("Compose"));
    // Floats over the page's corner: Tab reaches it after what the page shows.
    m_compose->setProperty("floatingButton", true);
    m_compose->setToolTip(QStringLiteral("Compose"));
    m_compose->setIcon(global::IconFont::icon(QStringLiteral("pencil"), Qt::white, 24));
    m_compose->setIconSize(QSize(24, 24));
    m_compose->setFixedSize(composeSize, composeSize);
    m_compose->setCursor(Qt::PointingHandCursor);
    m_compose->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: none; border-radius: 16px; }"
                       "QToolButton:hover { background: %2; }"
                       "QToolButton:focus { border: 2px solid %3; }")
            .arg(MailLook::blue().name(),
                 QColor(global::Theme::Shade::blue600).name(),
                 MailLook::darkBlue().name()));
    // Installed once the button and the folder bar exist, because placeComposeButton uses both.
    m_home->installEventFilter(this);

    m_drawer = new AccountsDrawer(m_state, m_home);

    connect(m_folderBar, &FolderBar::folderSelected, m_state, [this](int index) {
        m_state->setSelectedFolderIndex(index);
    });
    connect(m_search, &QLineEdit::textChanged, m_state, [this](const QString &text) {
        m_state->setSearchQuery(text);
    });
    // The activated signal comes from the user's choice, not from code setting the index, so
    // syncAccountFilter does not feed back into the state.
    connect(m_accountFilter, &QComboBox::activated, this, [this](int index) {
        m_state->setSelectedAccount(m_accountFilter->itemText(index));
    });
    connect(m_state, &UnifiedMailState::filterChanged, this, &UnifiedMailScreen::followFilter);
    connect(
        m_state, &UnifiedMailState::accountInserted, this, &UnifiedMailScreen::syncAccountFilter);
    connect(
        m_state, &UnifiedMailState::accountRemoved, this, &UnifiedMailScreen::syncAccountFilter);
    connect(m_state,
            &UnifiedMailState::selectedEmailChanged,
            this,
            &UnifiedMailScreen::showSelectedEmail);
    // The width in the state may be fractional and is rounded only for the widget: 360.5 becomes
    // 361.
    connect(m_state, &UnifiedMailState::listWidthChanged, this, [this] {
        m_listPane->setFixedWidth(int(std::lround(m_state->listWidth())));
    });
    // The handle reports just the movement. The state works out the new width, and the pane
    // follows through listWidthChanged.
    connect(m_handle, &PaneDragHandle::dragged, m_state, [this](double delta) {
        m_state->resizeListBy(delta);
    });
    connect(m_wideList, &EmailListView::emailActivated, this, &UnifiedMailScreen::openEmail);
    connect(m_narrowList, &EmailListView::emailActivated, this, &UnifiedMailScreen::openEmail);
    connect(m_menuButton, &QToolButton::clicked, this, &UnifiedMailScreen::openAccountsDrawer);
    connect(m_manageAccounts, &QPushButton::clicked, this, &UnifiedMailScreen::openAccountsDrawer);
    connect(m_compose, &QToolButton::clicked, this, &UnifiedMailScreen::showComposeModal);
    connect(m_drawer,
            &AccountsDrawer::addAccountRequested,
            this,
            &UnifiedMailScreen::showConnectEmailDialog);

    // Nothing has been signalled to these handlers yet, so the first fill is done directly.
    syncAccountFilter();
    followFilter();
    // Needed even though m_isWide has a starting value: resizeEvent acts only on a change, so
    // without this call the body, menu button and search width might never be set for the starting
    // layout. The width here is provisional until the screen is laid out.
    applyLayout(usesWideLayout(width()));
}

bool UnifiedMailScreen::usesWideLayout(int availableWidth)
{
    return global::Breakpoints::isAtLeast(availableWidth, global::Breakpoints::wider);
}

// Both lists live on all the time, so callers should ask here again after a resize instead of
// keeping the pointer.
EmailListView *UnifiedMailScreen::messageList() const
{
    return m_isWide ? m_wideList : m_narrowList;
}

EmailDetailView *UnifiedMailScreen::emailPage() const
{
    return m_emailPage;
}

// Fills the members for the menu button, title, account filter and search field, which the
// constructor connects later. The title has the stretch, so it takes the width the other controls
// leave.
QWidget *UnifiedMailScreen::buildAppBar()
{
    auto *bar = new QWidget(m_home);
    bar->setObjectName(QStringLiteral("mailAppBar"));
    QHBoxLayout *layout = MailLook::makeAppBarRow(bar, 64);
    layout->setContentsMargins(12, 0, 16, 0);

    global::IconButtonLook look;
    look.iconSize = 24;
    look.color = Qt::black;
    m_menuButton =
        global::makeIconButton(QStringLiteral("menu"), QStringLiteral("Open accounts"), bar, look);
    m_menuButton->setObjectName(QStringLiteral("accountsMenuButton"));
    m_menuButton->setToolTip(QStringLiteral("Connected Accounts"));
    layout->addWidget(m_menuButton);

    m_title = global::makeLabel(QString(), bar);
    m_title->setObjectName(QStringLiteral("mailTitle"));
    m_title->setFont(MailLook::font(20, QFont::Bold));
    m_title->setMinimumWidth(0);
    layout->addWidget(m_title, 1);

    m_accountFilter = new QComboBox(bar);
    m_accountFilter->setObjectName(QStringLiteral("accountFilter"));
    m_accountFilter->setAccessibleName(QStringLiteral("Account filter"));
    // The box resizes when syncAccountFilter replaces its entries, up to the 200 pixel limit
    // below.
    m_accountFilter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_accountFilter->setMaximumWidth(200);
    m_accountFilter->setMinimumHeight(40);
    m_accountFilter->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_accountFilter);
    // Tops up the layout's own spacing so that the gap before the search field is 10 pixels in
    // total; with a spacing of 4, this adds 6.
    layout->addSpacing(10 - layout->spacing());

    m_search = new QLineEdit(bar);
    m_search->setObjectName(QStringLiteral("mailSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search emails..."));
    m_search->setAccessibleName(QStringLiteral("Search emails"));
    m_search->setClearButtonEnabled(false);
    global::addLeadingIcon(
        m_search, QStringLiteral("magnify"), QStringLiteral("Search emails"), MailLook::grey());
    // Border and padding add up to the same inset in both states, 1 + 12 and 2 + 11 = 13 pixels,
    // so the text does not shift when the field gets the focus.
    m_search->setStyleSheet(
        QStringLiteral(
            "QLineEdit { background: %1; border: 1px solid transparent; border-radius: 19px; "
            "padding: 0 12px; }"
            "QLineEdit:focus { border: 2px solid %2; padding: 0 11px; }")
            .arg(MailLook::lightGrey().name(), MailLook::blue().name()));
    // Qt draws square corners when the radius exceeds half the height.
    m_search->setFixedHeight(40);
    layout->addWidget(m_search);
    return bar;
}

QWidget *UnifiedMailScreen::buildWideBody()
{
    auto *body = new QWidget(m_home);
    auto *layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_listPane = new QWidget(body);
    m_listPane->setObjectName(QStringLiteral("mailListPane"));
    // A fixed width lets the state alone decide the list's size; the detail pane has the stretch
    // and takes the rest.
    m_listPane->setFixedWidth(int(std::lround(m_state->listWidth())));
    auto *paneLayout = new QVBoxLayout(m_listPane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);
    m_wideList = new EmailListView(m_listPane);
    m_wideList->setModel(m_model);
    // The last messages scroll out from under the compose button.
    global::BottomRoom::keep(m_wideList, composeClearance);
    paneLayout->addWidget(m_wideList, 1);
    paneLayout->addWidget(global::makeDivider(Qt::Horizontal, m_listPane, MailLook::divider()));
    layout->addWidget(m_listPane);

    m_handle = new PaneDragHandle(body);
    layout->addWidget(m_handle);

    m_detailPane = new QStackedWidget(body);
    m_detailPane->setObjectName(QStringLiteral("mailDetailPane"));
    m_noSelection = global::makeLabel(QStringLiteral("Select an email to view details"), body);
    m_noSelection->setObjectName(QStringLiteral("noSelectionLabel"));
    m_noSelection->setAlignment(Qt::AlignCenter);
    m_noSelection->setFont(MailLook::font(15));
    m_noSelection->setStyleSheet(QStringLiteral("color: %1;").arg(MailLook::grey().name()));
    // Being the first page, the hint shows until a message is selected. It stays in the stack for
    // good, so showSelectedEmail can return to it.
    m_detailPane->addWidget(m_noSelection);
    layout->addWidget(m_detailPane, 1);
    return body;
}

QWidget *UnifiedMailScreen::buildNarrowBody()
{
    auto *body = new QWidget(m_home);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(8);
    // Stands in for the app bar's menu button, which applyLayout hides in the narrow layout; both
    // open the same drawer.
    m_manageAccounts = new QPushButton(QStringLiteral("Manage Accounts"), body);
    m_manageAccounts->setObjectName(QStringLiteral("manageAccountsButton"));
    m_manageAccounts->setAccessibleName(QStringLiteral("Manage Accounts"));
    m_manageAccounts->setFixedHeight(40);
    global::Theme::setButtonVariant(m_manageAccounts, global::Theme::ButtonVariant::Filled);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(16, 0, 16, 0);
    buttonRow->addWidget(m_manageAccounts);
    layout->addLayout(buttonRow);
    m_narrowTitle = global::makeLabel(QString(), body);
    m_narrowTitle->setObjectName(QStringLiteral("narrowMailTitle"));
    m_narrowTitle->setFont(MailLook::font(20, QFont::Bold));
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(16, 4, 16, 0);
    titleRow->addWidget(m_narrowTitle);
    layout->addLayout(titleRow);
    m_narrowList = new EmailListView(body);
    // Sharing the model with the wide list means a change of folder, search or account needs no
    // separate handling per layout.
    m_narrowList->setModel(m_model);
    // Reserves 56 + 2 * 16 = 88 pixels, the same as in the wide list.
    global::BottomRoom::keep(m_narrowList, composeClearance);
    layout->addWidget(m_narrowList, 1);
    return body;
}

void UnifiedMailScreen::applyLayout(bool wide)
{
    m_isWide = wide;
    m_body->setCurrentIndex(wide ? 0 : 1);
    m_menuButton->setVisible(wide);
    m_search->setFixedWidth(wide ? wideSearchWidth : narrowSearchWidth);
}

// Answers any filter change by reading everything from the state again, so it need not know which
// part changed.
void UnifiedMailScreen::followFilter()
{
    m_title->setText(folderTitle(*m_state));
    m_narrowTitle->setText(m_title->text());
    m_folderBar->setSelectedIndex(m_state->selectedFolderIndex());
    // Skips the field when it already matches, as it does while the user types: setText would move
    // the cursor to the end and drop the undo history.
    if (m_search->text() != m_state->searchQuery())
        m_search->setText(m_state->searchQuery());
    syncAccountFilter();
}

// Brings the box in line with the state's entries and selected account. The entries are replaced
// only when their text or order differs, so a plain change of selection leaves the items alone.
void UnifiedMailScreen::syncAccountFilter()
{
    // Lasts until the function returns, so neither the refill nor the new index is announced as a
    // change.
    const QSignalBlocker blocker(m_accountFilter);
    const QStringList entries = m_state->accountFilterEntries();
    QStringList shown;
    for (int i = 0; i < m_accountFilter->count(); ++i)
        shown.append(m_accountFilter->itemText(i));
    if (shown != entries) {
        m_accountFilter->clear();
        m_accountFilter->addItems(entries);
    }
    // Selects by text, because positions can move when accounts come and go. If the account is not
    // among the entries, indexOf gives -1 and the box shows no selection.
    m_accountFilter->setCurrentIndex(int(entries.indexOf(m_state->selectedAccount())));
}

// Builds a new view for each selection, since a view keeps the message it was created with.
void UnifiedMailScreen::showSelectedEmail()
{
    if (m_detailView) {
        // removeWidget only takes the view out of the stack; deleting it is a separate step. The
        // member is cleared at once so that detailView() does not hand out a view about to go.
        m_detailPane->removeWidget(m_detailView);
        m_detailView->deleteLater();
        m_detailView = nullptr;
    }
    const Email *email = m_state->selectedEmail();
    if (!email) {
        m_detailPane->setCurrentWidget(m_noSelection);
        return;
    }
    // The view copies the message, so the pointer into the state is not needed after this call.
    m_detailView = new EmailDetailView(*email, false, m_detailPane);
    m_detailPane->addWidget(m_detailView);
    m_detailPane->setCurrentWidget(m_detailView);
}

void UnifiedMailScreen::openEmail(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The list shows filtered rows, so a row number is not a position in the state's messages. The
    // first visible row may, for instance, be message 4.
    const int emailIndex = m_model->emailIndexAt(index.row());
    // The tap follows the layout in force when it happens.
    if (usesWideLayout(width())) {
        // No view is built here; showSelectedEmail does that when the state reports the new
        // selection.
        m_state->openEmailDetail(emailIndex);
        return;
    }
    // Keeps at most one message page in the stack.
    if (m_emailPage)
        closeEmailPage();
    m_emailPage = new EmailDetailView(m_state->emails().at(emailIndex), true, this);
    connect(m_emailPage, &EmailDetailView::backRequested, this, &UnifiedMailScreen::closeEmailPage);
    m_pages->addWidget(m_emailPage);
    m_pages->setCurrentWidget(m_emailPage);
    // Key events travel from the focused widget up through its parents, so focus inside the page
    // is what lets its keyPressEvent see Escape and Alt+Left.
    if (auto *back = m_emailPage->findChild<QToolButton *>(QStringLiteral("backButton")))
        back->setFocus(Qt::OtherFocusReason);
}

void UnifiedMailScreen::closeEmailPage()
{
    if (!m_emailPage)
        return;
    EmailDetailView *page = m_emailPage;
    // Cleared first, so emailPage() is null from here on and a repeated back request returns
    // early.
    m_emailPage = nullptr;
    m_pages->setCurrentWidget(m_home);
    m_pages->removeWidget(page);
    // The page is often still inside its own signal or key handler at this point, so deletion has
    // to wait for the event loop.
    page->deleteLater();
    // Asks for the list of the layout in force now, which may have changed while the page was
    // open.
    messageList()->setFocus(Qt::OtherFocusReason);
}

// Within a signal, sender() is the button that was clicked; a direct call has no sender and passes
// null to the drawer.
void UnifiedMailScreen::openAccountsDrawer()
{
    // The button pressed gets the focus back when the drawer closes, clicked or not.
    m_drawer->open(qobject_cast<QWidget *>(sender()));
}

void UnifiedMailScreen::showComposeModal()
{
    global::AppFrame *frame = global::AppFrame::of(this);
    if (!frame) {
        qCWarning(lcMail) << "No application frame to open the compose sheet in";
        return;
    }
    // The sheet is created only once a frame is known, because it has no parent and would
    // otherwise have no owner.
    frame->showBottomSheet(new ComposeEmailScreen, this);
}

void UnifiedMailScreen::showConnectEmailDialog()
{
    // The dialog keeps this callback, and the guarded pointer turns null if the state is destroyed
    // first, so a late result is dropped.
    QPointer<UnifiedMailState> state(m_state);
    auto *dialog = new ConnectEmailAccountDialog(
        [state](const EmailAccount &account) {
            if (state)
                state->addAccount(account);
        },
        this);
    // Returns at once; the account arrives later through the callback.
    dialog->open();
}

void UnifiedMailScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = usesWideLayout(width());
    // Sizes that stay on one side of the breakpoint change nothing; going from 799 to 800 switches
    // to the wide body.
    if (wide != m_isWide)
        applyLayout(wide);
}

// Watches the home widget because the compose button is positioned in its coordinates.
bool UnifiedMailScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_home && event->type() == QEvent::Resize)
        placeComposeButton();
    return QWidget::eventFilter(watched, event);
}

// Puts the button 16 pixels from the right edge and 16 above the folder bar. With a home 400 wide
// and the bar's top at 640, it lands at x = 400 - 56 - 16 = 328 and y = 640 - 56 - 16 = 568.
void UnifiedMailScreen::placeComposeButton()
{
    // While the bar is not visible, for example before the window is first shown, its position
    // cannot be relied on, so its preferred height is taken off the bottom instead.
    const int bottom = m_folderBar->isVisible()
                           ? m_folderBar->geometry().top()
                           : m_home->height() - m_folderBar->sizeHint().height();
    m_compose->move(m_home->width() - composeSize - 16, bottom - composeSize - 16);
}

} // namespace pelorin::mail
