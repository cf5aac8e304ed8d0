#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::shell {

class NotificationDropdownMenu;

/// The bar across the top of the shell's centre column: the search box, whose text becomes the
/// board's search text, the notification bell and the Lumexa button. In a window narrower than
/// 768 pixels the search box moves to a second row that a search button opens and closes.
class AppBarHeader : public QWidget
{
    Q_OBJECT

public:
    /// toggleLumexaPanel is called by the Lumexa button; it may be empty.
    AppBarHeader(platform::ProviderContainer &container,
                 std::function<void()> toggleLumexaPanel,
                 QWidget *parent = nullptr);

    /// Whether the window is at least 768 pixels wide, so the search box stands inline.
    bool isWide() const { return m_isWide; }
    /// Whether the narrow search row is open.
    bool isSearchRowOpen() const { return m_isSearchRowOpen; }
    /// The search box on screen, or null while none shows.
    QLineEdit *searchField() const;
    /// The narrow layout's search button.
    QToolButton *searchButton() const { return m_searchButton; }
    NotificationDropdownMenu *notificationMenu() const { return m_notifications; }
    QToolButton *lumexaButton() const { return m_lumexaButton; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindow();
    void setWide(bool wide);
    void applyWidth();
    void toggleSearchRow();
    void placeSearchField();

    platform::ProviderContainer &m_container;
    std::function<void()> m_toggleLumexaPanel;
    QVBoxLayout *m_rows = nullptr;
    QHBoxLayout *m_topRow = nullptr;
    QWidget *m_searchRow = nullptr;
    QToolButton *m_searchButton = nullptr;
    QWidget *m_narrowSpacer = nullptr;
    NotificationDropdownMenu *m_notifications = nullptr;
    QToolButton *m_lumexaButton = nullptr;
    QPointer<QLineEdit> m_searchField;
    QPointer<QWidget> m_window;
    bool m_isWide = false;
    bool m_isSearchRowOpen = false;
};

} // namespace pelorin::shell
