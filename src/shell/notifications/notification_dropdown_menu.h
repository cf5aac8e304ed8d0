#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::shell {

class NotificationMenuPopup;

/// The bell of the top bar: shows the number of unread notifications and, when pressed,
/// reloads the list and opens the notification menu under itself.
class NotificationDropdownMenu : public QWidget
{
    Q_OBJECT

public:
    /// How far the badge reaches beyond the bell's top-right corner.
    static constexpr int badgeOverhang = 2;
    static constexpr int buttonSize = 40;

    /// Creates the notification holder on first use, which starts the first load.
    explicit NotificationDropdownMenu(platform::ProviderContainer &container,
                                      QWidget *parent = nullptr);

    /// The badge text for an unread count: empty for none, the count up to 99, else "99+".
    static QString badgeText(int unreadCount);

    /// The bell button.
    QToolButton *bellButton() const { return m_bell; }
    /// The text of the badge on screen, or the empty text while none shows.
    QString badge() const;
    /// The open menu, or null.
    NotificationMenuPopup *menu() const;

Q_SIGNALS:
    /// The menu was (re)opened; menu() is the new one.
    void menuShown();
    /// The menu closed and what was chosen in it is done (or failed).
    void menuFinished();

private:
    QCoro::Task<> openMenu();
    void setUnreadCount(int unreadCount);

    platform::ProviderContainer &m_container;
    QToolButton *m_bell = nullptr;
    QLabel *m_badge = nullptr;
    QPointer<NotificationMenuPopup> m_menu;
    bool m_isMenuRunning = false;
};

} // namespace pelorin::shell
