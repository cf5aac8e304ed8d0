#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::shell {

class SideNavigation;

/// The page of the shell route: loads the user's Corvales and shows a progress indicator, the
/// failure, or the first-Corvale page until there is at least one; then the side navigation
/// around the module pages.
class ShellGate : public QWidget
{
    Q_OBJECT

public:
    enum class Phase { Loading, Failed, NoCorvale, Frame };

    /// navigator is the router's page stack of the shell route.
    ShellGate(platform::ProviderContainer &container,
              QWidget *navigator,
              QWidget *parent = nullptr);

    Phase phase() const { return m_phase; }
    /// The failure text on screen ("Error: " and the failure text, "Exception: " and the message).
    QString errorText() const;
    /// The frame, once built.
    SideNavigation *sideNavigation() const { return m_frame; }
    /// The failure page's controls.
    QPushButton *retryButton() const { return m_retryButton; }
    QPushButton *signOutButton() const { return m_signOutButton; }

private:
    /// Loads the user's Corvales again, showing the progress page meanwhile.
    void retry();
    /// Ends the session as the settings dialog's sign-out does; shows "Logout failed: " and the
    /// error when that fails.
    QCoro::Task<> signOut();
    void showItems(const QJsonArray &items);
    void releaseFirstFrame();
    void selectFirstIfUnknown(const QJsonArray &items);

    platform::ProviderContainer &m_container;
    QPointer<QWidget> m_navigator;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_failed = nullptr;
    QLabel *m_errorLabel = nullptr;
    QPushButton *m_retryButton = nullptr;
    QPushButton *m_signOutButton = nullptr;
    QWidget *m_noCorvale = nullptr;
    SideNavigation *m_frame = nullptr;
    Phase m_phase = Phase::Loading;
    bool m_selectScheduled = false;
    bool m_listLoadedHere = false;
};

} // namespace pelorin::shell
