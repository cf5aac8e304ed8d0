#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QToolButton;
class QVariantAnimation;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::global {
class Avatar;
}

namespace pelorin::shell {

class AppNavigationItem;

/// The dark bar between the Corvale switcher and the module page: logo, modules, the user's
/// avatar, "Data Refresh" and the collapse button. The shell owns its state and calls the
/// setters; the bar reports what the user asks for through the callbacks.
class AppSidebar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int collapsedWidth = 70;
    static constexpr int expandedWidth = 130;

    struct Actions
    {
        std::function<void()> toggleSidebar;
        std::function<void(int)> tabChanged;
        std::function<void()> toggleWorkspaceSidebar;
        /// Opens the settings dialog.
        std::function<void()> openSettings;
    };

    /// controller turns the collapse button's icon from 0 (not turned) to 1 (half a turn).
    AppSidebar(platform::ProviderContainer &container,
               QVariantAnimation *controller,
               Actions actions,
               QWidget *parent = nullptr);

    void setCollapsed(bool collapsed);
    void setSelectedIndex(int index);
    void setSwitcherShown(bool shown);

    QList<AppNavigationItem *> items() const { return m_items; }
    QToolButton *refreshButton() const { return m_refresh; }
    QToolButton *collapseButton() const { return m_collapse; }
    QToolButton *openSwitcherButton() const { return m_openSwitcher; }
    global::Avatar *avatar() const { return m_avatar; }

    /// Marks every list of the current Corvale stale and, once the user's Corvales have loaded
    /// again, shows "Refresh successful", or "Refresh failed: " and the error.
    QCoro::Task<> refreshData();
    /// The entry list's scrolling, which keeps the highlighted entry in view.
    QScrollArea *entryScroll() const { return m_scroll; }
    /// The rule under the entries, above the profile section.
    QFrame *entriesEnd() const { return m_entriesEnd; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateCollapseIcon();
    void revealSelected();
    /// Packs the entries when the rail is too short to show all of them at full height.
    void fitEntries();

    platform::ProviderContainer &m_container;
    QVariantAnimation *m_controller;
    Actions m_actions;
    QLabel *m_logo = nullptr;
    QList<AppNavigationItem *> m_items;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QFrame *m_entriesEnd = nullptr;
    int m_selected = -1;
    global::Avatar *m_avatar = nullptr;
    QToolButton *m_openSwitcher = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_collapse = nullptr;
    bool m_collapsed = true;
};

} // namespace pelorin::shell
