#pragma once

#include "workspace_sidebar.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {
class MeetingLayer;
class MeetingRestoreCard;
} // namespace pelorin::meetings

namespace pelorin::shell {

class AppSidebar;
class LumexaDragHandle;
class LumexaPanel;

/// The shell's frame around the module page: the Corvale switcher strip, the app sidebar, the
/// top bar over the module page (with the active meeting laid over it) and the Lumexa panel. It
/// owns the chosen module, the collapse state, whether the strip shows and the Lumexa panel's
/// state; its pieces call back into it.
class SideNavigation : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minLumexaWidth = 260;
    static constexpr int maxLumexaWidth = 700;
    /// What the module page keeps beside an open panel at least (more when the page needs
    /// more); a narrow window narrows the panel first, down to its least width, and below that
    /// the panel is laid over the page's right edge instead of squeezing it.
    static constexpr int minCentreWidth = 300;

    /// child is the router's page stack of the shell; the frame places it in the module area.
    SideNavigation(platform::ProviderContainer &container,
                   QWidget *child,
                   QWidget *parent = nullptr);

    /// Chooses the module at index, stores it under "selectedTab" and goes to its route.
    void onTabChanged(int index);
    /// Flips the collapse state, turns the collapse button and stores "isCollapsed".
    void toggleSidebar();
    /// Shows or hides the Corvale switcher strip.
    void toggleWorkspaceSidebar();
    /// Opens or closes the Lumexa panel.
    void toggleLumexaPanel();
    /// Opens the manage dialog of the current Corvale, or says "No workspace selected".
    void showWorkspaceSettings();
    /// Opens the settings dialog of the user's profile.
    void showWideProfileSettings();

    int selectedIndex() const { return m_selectedIndex; }
    bool isCollapsed() const { return m_isCollapsed; }
    bool isSwitcherShown() const { return m_switcherShown; }
    bool isLumexaOpen() const { return m_lumexaOpen; }
    int lumexaWidth() const { return m_lumexaWidth; }
    /// The width the open panel is drawn at: its width, narrowed to leave the page its room.
    int shownLumexaWidth() const;
    /// True while the open panel lies over the module page rather than beside it.
    bool isLumexaOverPage() const { return m_lumexaOpen && m_lumexaOverPage; }
    /// Sets the Lumexa panel's width, held between 260 and 700.
    void setLumexaWidth(int width);
    const QVariantAnimation &controller() const { return m_controller; }

    QSize minimumSizeHint() const override;

    AppSidebar *appSidebar() const { return m_appSidebar; }
    /// The strip while it is shown, else null.
    WorkspaceSidebar *workspaceSidebar() const { return m_workspaceSidebar; }
    QWidget *topBar() const { return m_topBar; }
    /// The Lumexa panel while it is open, else null.
    LumexaPanel *lumexaPanel() const { return m_lumexaPanel; }
    LumexaDragHandle *lumexaHandle() const { return m_lumexaHandle; }
    /// The active meeting over the module area.
    meetings::MeetingLayer *meetingLayer() const { return m_meetingLayer; }
    /// The card under the module area while a meeting is minimised.
    meetings::MeetingRestoreCard *restoreCard() const { return m_restoreCard; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTopBar();
    LumexaPanel *buildLumexaPanel();
    LumexaDragHandle *buildLumexaHandle();
    void applyState();
    /// The room left to the centre column beside the strip and the sidebar.
    int centreRoom() const;
    /// What the module page needs beside the panel.
    int pageRoom() const;
    /// The panel's width beside the page; under the least width it does not fit there.
    int besideWidth() const;
    /// Beside the page or over it, at the width that fits; places the panel and its handle.
    void layOutLumexa();
    void placeLumexaOverPage();
    int highlightedIndex(const QString &location) const;
    QString currentLocation() const;

    platform::ProviderContainer &m_container;
    QVariantAnimation m_controller;
    int m_selectedIndex = 0;
    bool m_followsRouter = false;
    bool m_isCollapsed = true;
    bool m_switcherShown = true;
    bool m_lumexaOpen = false;
    int m_lumexaWidth = 420;
    bool m_lumexaOverPage = false;
    bool m_narrowChecked = false;

    QHBoxLayout *m_row = nullptr;
    QPointer<WorkspaceSidebar> m_workspaceSidebar;
    AppSidebar *m_appSidebar = nullptr;
    QWidget *m_topBar = nullptr;
    QWidget *m_centre = nullptr;
    QWidget *m_moduleArea = nullptr;
    LumexaDragHandle *m_lumexaHandle = nullptr;
    LumexaPanel *m_lumexaPanel = nullptr;
    meetings::MeetingLayer *m_meetingLayer = nullptr;
    meetings::MeetingRestoreCard *m_restoreCard = nullptr;
};

} // namespace pelorin::shell
