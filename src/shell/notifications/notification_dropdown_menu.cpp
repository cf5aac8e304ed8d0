/*
 * Shows a bell with an unread badge and runs the notification menu as one long coroutine. The
 * badge follows the watched notification state, while a press on the bell starts openMenu(), which
 * loads the list, shows a popup, waits for it to finish and carries out the choice. Some choices
 * lead round the loop to a fresh popup, others end it. A running flag keeps a second coroutine
 * from starting meanwhile, and the widget may vanish at any wait, so its existence is checked
 * again after each one.
 */
#include "notification_dropdown_menu.h"

#include "global/services/notification_notifier.h"
#include "global/utils/app_exception.h"
#include "global/utils/signal_waiter.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"
#include "shell/notifications/notification_menu_popup.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QToolButton>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {

Q_LOGGING_CATEGORY(lcNotifications, "pelorin.notifications")

constexpr int badgeMinimum = 16;

} // namespace

NotificationDropdownMenu::NotificationDropdownMenu(platform::ProviderContainer &container,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setAccessibleName(QStringLiteral("Notifications"));
    // Room for the badge to stand out beyond the bell's top-right corner.
    setFixedSize(buttonSize + badgeOverhang, buttonSize + badgeOverhang);

    global::IconButtonLook look;
    look.iconSize = 24;
    look.color = Theme::colors().onSurface;
    look.clickFocus = true;
    m_bell = global::makeIconButton(
        QStringLiteral("bell-outline"), QStringLiteral("Notifications"), this, look);
    m_bell->setObjectName(QStringLiteral("notificationBell"));
    // The widget is 42 pixels square and the bell 40, placed at the bottom left; this leaves 2
    // pixels free at the top and right for the badge.
    m_bell->setGeometry(0, badgeOverhang, buttonSize, buttonSize);
    m_bell->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: %1px; }"
                       "QToolButton:hover { background: %2; }"
                       "QToolButton:focus { border: 2px solid %3; }")
            .arg(buttonSize / 2)
            .arg(Theme::withAlpha(Theme::colors().onSurface, 0.08).name(QColor::HexArgb))
            .arg(Theme::colors().primary.name()));

    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("notificationBadge"));
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setAlignment(Qt::AlignCenter);
    // The badge covers a corner of the bell; letting mouse events through keeps that corner
    // clickable.
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont badgeFont = m_badge->font();
    badgeFont.setPixelSize(10);
    badgeFont.setBold(true);
    m_badge->setFont(badgeFont);
    m_badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: %2px;"
                                          " padding: 0 3px;")
                               .arg(Theme::colors().error.name())
                               .arg(badgeMinimum / 2));
    m_badge->hide();

    connect(m_bell, &QToolButton::clicked, this, [this] {
        // A press while the menu is loading or open (the press that closes it) starts nothing.
        if (!m_isMenuRunning)
            openMenu();
    });
    // Only the unread count matters here; the menu reads the rest when it opens.
    container.watch(notificationProvider, this, [this](const NotificationState &state) {
        setUnreadCount(state.unreadCount());
    });
}

QString NotificationDropdownMenu::badgeText(int unreadCount)
{
    if (unreadCount <= 0)
        return QString();
    if (unreadCount > 99)
        return QStringLiteral("99+");
    return QString::number(unreadCount);
}

QString NotificationDropdownMenu::badge() const
{
    // Tests the explicit hide() rather than visibility, so the text is reported even before the
    // window itself is shown.
    return m_badge->isHidden() ? QString() : m_badge->text();
}

NotificationMenuPopup *NotificationDropdownMenu::menu() const
{
    return m_menu;
}

void NotificationDropdownMenu::setUnreadCount(int unreadCount)
{
    const QString text = badgeText(unreadCount);
    if (text.isEmpty()) {
        m_badge->hide();
        // Clears the spoken count too, or a screen reader would go on announcing the old number.
        m_bell->setAccessibleDescription(QString());
        return;
    }
    m_badge->setText(text);
    // The minimum width equals the height, so a single digit sits in a circle; longer texts such
    // as "99+" may widen it to a pill.
    const int badgeWidth = std::max(badgeMinimum, m_badge->sizeHint().width());
    // The right edge stays fixed and the badge grows to the left: a width of 16 starts at x = 26,
    // a width of 24 at x = 18.
    m_badge->setGeometry(width() - badgeWidth, 0, badgeWidth, badgeMinimum);
    m_badge->show();
    m_badge->raise();
    m_bell->setAccessibleDescription(text + QStringLiteral(" unread"));
}

QCoro::Task<> NotificationDropdownMenu::openMenu()
{
    // This coroutine can outlive the widget, so members are reached through self once it has been
    // checked after a wait.
    QPointer<NotificationDropdownMenu> self(this);
    platform::ProviderContainer *container = &m_container;
    // Set before the first wait, so that a second press during loading is already ignored.
    m_isMenuRunning = true;
    try {
        // A filter choice or "Mark all as read" goes round again with a new popup; other outcomes
        // leave the loop.
        while (true) {
            QPointer<NotificationNotifier> notifier = &container->notifier(notificationProvider);
            // Every opening reloads the list first; the badge follows the new state.
            co_await notifier->load();
            // The load may end after the widget is gone, and the popup below needs it as parent.
            if (!self)
                co_return;
            // Read after the load, so the popup is built from the reloaded list; it is not updated
            // while open.
            const NotificationState state = container->read(notificationProvider);
            QPointer<NotificationMenuPopup> popup = new NotificationMenuPopup(state, self);
            self->m_menu = popup;
            popup->showBelow(self->m_bell);
            Q_EMIT self->menuShown();
            const bool closed =
                co_await SignalWaiter(popup.data(), &NotificationMenuPopup::finished);
            if (!self || !closed || !popup)
                co_return;
            // The choice is still readable because the popup is not deleted when it closes.
            const NotificationMenuPopup::Choice choice = popup->choice();
            // finished() is emitted from the popup's own hideEvent, which may still be on the call
            // stack, so deletion has to wait for the event loop.
            popup->deleteLater();
            // Fetched again because the wait for the user can be long and the earlier pointer may
            // have been cleared.
            notifier = &container->notifier(notificationProvider);
            if (choice.kind == NotificationMenuPopup::ChoiceKind::Filter) {
                // The new filter takes effect on screen through the next round, which reloads and
                // opens a popup with that filter marked.
                notifier->applyFilter(choice.filter);
                continue;
            }
            if (choice.kind == NotificationMenuPopup::ChoiceKind::MarkAllRead) {
                co_await notifier->markAllRead();
                if (!self)
                    co_return;
                continue;
            }
            if (choice.kind == NotificationMenuPopup::ChoiceKind::Notification)
                co_await notifier->markRead(choice.notification);
            break;
        }
    } catch (...) {
        // A failed mark-read changes nothing on screen and shows no message.
        qCWarning(lcNotifications).noquote() << "Notification menu:" << currentExceptionText();
    }
    // Reached after a normal end and after an exception alike, and either may follow a wait in
    // which the widget was destroyed.
    if (!self)
        co_return;
    // Cleared before the signal, so a slot connected to menuFinished() can already open the menu
    // again.
    self->m_isMenuRunning = false;
    Q_EMIT self->menuFinished();
}

} // namespace pelorin::shell
