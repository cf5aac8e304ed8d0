/*
 * Shows the create form and the panel of invitations, side by side on a wide page and stacked on a
 * narrow one. There is one form and one panel, and setWide() moves them between three scroll areas
 * when the width crosses 768 px. The constructor starts loadUserData(), which waits for the key
 * and, if there is a token, starts fetchInvitedCorvales(). That replaces m_invitations and has
 * showInvitations() rebuild the rows, whose buttons call acceptInvite(); an accepted invitation
 * leads to another fetch. The coroutines hold the screen through a QPointer, as it can be
 * destroyed while they wait.
 */
#include "create_workspace_screen.h"

#include "core/screens/create_corvale_form.h"
#include "core/screens/workspace_card.h"
#include "core/services/corvale_service.h"
#include "global/services/secure_storage.h"
#include "global/widgets/focus_landing.h"
#include "global/widgets/plain_label.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelorin::core {

namespace {

QScrollArea *makeScroll(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    // Keeps the scroll area itself out of the Tab order, so that the focus goes straight to the
    // fields and buttons inside.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setAccessibleName(QStringLiteral("Create Corvale page"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    return scroll;
}

} // namespace

CreateWorkspaceScreen::CreateWorkspaceScreen(platform::ProviderContainer &container,
                                             QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("createWorkspaceScreen"));
    setAccessibleName(QStringLiteral("Create Corvale"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QWidget#createWorkspaceScreen { background: qlineargradient("
                                 "x1:0, y1:0, x2:0, y2:1, stop:0 #F4F7FF, stop:1 #E6ECFA); }"));
    // With no onCreated callback, a finished creation makes the new Corvale current and opens the
    // chat.
    m_form = new CreateCorvaleForm(container, {}, this);
    // Also sets m_panelCardLayout, which showInvitations() needs below.
    m_panel = buildSidePanel();
    m_formScroll = makeScroll(this);
    m_panelScroll = makeScroll(this);
    m_singleScroll = makeScroll(this);
    auto *layout = new QHBoxLayout(this);
    // Room round the columns and between them, so that no card touches the window's edge.
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(24);
    layout->addWidget(m_formScroll, 1);
    layout->addWidget(m_panelScroll, 1);
    layout->addWidget(m_singleScroll, 1);
    setWide(width() >= 768);
    showInvitations();
    loadUserData();
}

void CreateWorkspaceScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    global::FocusLanding::land(
        this, global::FocusLanding::Start::Field, global::FocusLanding::From::Window);
}

void CreateWorkspaceScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setWide(width() >= 768);
}

void CreateWorkspaceScreen::setWide(bool wide)
{
    // m_laidOut lets the first call through even when wide is false, the starting value of m_wide.
    // After that only a crossing of the limit moves the widgets: going from 900 to 700 px lays out
    // again, from 700 to 600 px returns here.
    if (m_laidOut && wide == m_wide)
        return;
    m_laidOut = true;
    m_wide = wide;
    // The same two widgets move between the two columns and the single column.
    m_formScroll->takeWidget();
    m_panelScroll->takeWidget();
    // In the single column both widgets are children of old, so they must be moved out before it
    // is deleted, or they would be destroyed with it.
    if (QWidget *old = m_singleScroll->takeWidget()) {
        m_form->setParent(this);
        m_panel->setParent(this);
        old->deleteLater();
    }
    if (wide) {
        m_formScroll->setWidget(m_form);
        m_panelScroll->setWidget(m_panel);
    } else {
        // A new column is made on each change to the narrow layout, and the scroll area takes
        // ownership of it.
        auto *column = new QWidget;
        column->setAttribute(Qt::WA_TranslucentBackground);
        auto *columnLayout = new QVBoxLayout(column);
        columnLayout->addWidget(m_panel);
        columnLayout->addWidget(m_form);
        m_singleScroll->setWidget(column);
    }
    // Qt hides a widget when its parent changes, so both have to be shown again.
    m_form->show();
    m_panel->show();
    m_formScroll->setVisible(wide);
    m_panelScroll->setVisible(wide);
    m_singleScroll->setVisible(!wide);
}

QWidget *CreateWorkspaceScreen::buildSidePanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("invitationsPanel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setSpacing(12);
    auto *heading = global::makeLabel(QStringLiteral("Corvales You Are Invited To"), panel);
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600;"));
    layout->addWidget(heading);
    auto *card = new WorkspaceCard(panel);
    m_panelCardLayout = card->column();
    layout->addWidget(card);
    layout->addStretch(1);
    return panel;
}

void CreateWorkspaceScreen::showInvitations()
{
    // deleteLater() acts only when control is back in the event loop; hiding the old list first
    // keeps it from being seen beside the new one.
    if (m_invitationList) {
        m_invitationList->hide();
        m_invitationList->deleteLater();
    }
    QWidget *card = m_panelCardLayout->parentWidget();
    if (m_invitations.isEmpty()) {
        auto *empty = global::makeLabel(QStringLiteral("No invitations at the moment"), card);
        empty->setObjectName(QStringLiteral("noInvitationsText"));
        empty->setStyleSheet(QStringLiteral("color: grey;"));
        m_invitationList = empty;
        m_panelCardLayout->addWidget(empty);
        return;
    }
    auto *scroll = new QScrollArea(card);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setObjectName(QStringLiteral("invitationList"));
    scroll->setAccessibleName(QStringLiteral("Corvales You Are Invited To"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A longer list scrolls inside the card instead of stretching the page.
    scroll->setMaximumHeight(300);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *rows = new QWidget;
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    for (const QJsonValue &item : std::as_const(m_invitations)) {
        // An entry that is not an object becomes an empty one, and its row is still listed, as
        // "Unnamed Corvale". An empty name string is kept as it is.
        const QJsonObject corvale = item.toObject();
        const QJsonValue nameValue = corvale.value(QStringLiteral("name"));
        const QString name =
            nameValue.isString() ? nameValue.toString() : QStringLiteral("Unnamed Corvale");
        const QString id = platform::textOfValue(corvale.value(QStringLiteral("id")));
        auto *row = new QWidget(rows);
        auto *rowLayout = new QHBoxLayout(row);
        auto *texts = new QVBoxLayout;
        auto *title = global::makeLabel(name, row);
        title->setObjectName(QStringLiteral("invitationTitle"));
        title->setStyleSheet(QStringLiteral("font-weight: 600;"));
        texts->addWidget(title);
        texts->addWidget(global::makeLabel(QStringLiteral("Tap to accept invite"), row));
        rowLayout->addLayout(texts, 1);
        auto *accept = new QPushButton(QStringLiteral("Accept"), row);
        accept->setObjectName(QStringLiteral("acceptInviteButton"));
        accept->setAccessibleName(QStringLiteral("Accept ") + name);
        rowLayout->addWidget(accept);
        rowsLayout->addWidget(row);
        connect(accept, &QPushButton::clicked, this, [this, id] { acceptInvite(id); });
    }
    rowsLayout->addStretch(1);
    scroll->setWidget(rows);
    m_invitationList = scroll;
    m_panelCardLayout->addWidget(scroll);
}

QCoro::Task<> CreateWorkspaceScreen::loadUserData()
{
    QPointer<CreateWorkspaceScreen> self(this);
    platform::ProviderContainer *container = &m_container;
    try {
        const QByteArray key = co_await container->future(global::encryptionKeyProvider);
        const std::optional<QString> token = global::getToken(*container, key);
        // The fetch is started but not awaited; it catches its own failures.
        if (self && token && !token->isEmpty())
            self->fetchInvitedCorvales();
    } catch (...) {
        // Without a key or token there is nothing to list.
    }
}

QCoro::Task<> CreateWorkspaceScreen::fetchInvitedCorvales()
{
    QPointer<CreateWorkspaceScreen> self(this);
    platform::ProviderContainer *container = &m_container;
    try {
        const std::shared_ptr<CorvaleService> service = co_await readyCorvaleService(container);
        const QJsonArray invited = co_await service->getInvitedCorvales();
        if (!self)
            co_return;
        // The whole list is replaced, and the signal comes last, so a listener finds both
        // invitations() and the shown rows up to date.
        self->m_invitations = invited;
        self->showInvitations();
        emit self->invitationsChanged();
    } catch (...) {
        // The panel keeps what it showed.
    }
}

// corvaleId is taken by value because the coroutine still needs it after its first co_await, when
// a reference into the caller could be dangling.
QCoro::Task<> CreateWorkspaceScreen::acceptInvite(QString corvaleId)
{
    QPointer<CreateWorkspaceScreen> self(this);
    platform::ProviderContainer *container = &m_container;
    try {
        const std::shared_ptr<CorvaleService> service = co_await readyCorvaleService(container);
        const bool accepted = co_await service->acceptInvite(corvaleId);
        // The row disappears only through a fresh fetch; when the service answers false, the list
        // stays as it was.
        if (accepted && self)
            self->fetchInvitedCorvales();
    } catch (...) {
        // An acceptance that cannot be sent ends quietly.
    }
}

} // namespace pelorin::core
