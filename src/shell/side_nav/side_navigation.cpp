#include "side_navigation.h"

#include "app_sidebar.h"
#include "core/screens/manage_corvale_screen.h"
#include "core/services/corvale_service.h"
#include "global/services/module_hooks.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "global/widgets/uncovered_column.h"
#include "meetings/widgets/meeting_layer.h"
#include "meetings/widgets/meeting_restore_card.h"
#include "module_table.h"
#include "platform/boxes/box.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "shell/lumexa/lumexa_drag_handle.h"
#include "shell/lumexa/lumexa_panel.h"
#include "shell/settings_screen/settings_dialog.h"
#include "shell/top_bar/global_header.h"
#include "workspace_sidebar.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPoint>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin::shell {

using namespace pelorin::global;

SideNavigation::SideNavigation(platform::ProviderContainer &container,
                               QWidget *child,
                               QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("sideNavigation"));
    setAccessibleName(QStringLiteral("Workspace"));

    m_controller.setDuration(300);
    m_controller.setStartValue(0.0);
    m_controller.setEndValue(1.0);
    // Starts unturned whatever the stored collapse state.
    m_controller.setCurrentTime(0);

    const platform::Box &settings = settingsBox(m_container);
    m_selectedIndex = settings.value(SettingsKeys::selectedTab, 0).toInt();
    m_isCollapsed = settings.value(SettingsKeys::isCollapsed, true).toBool();

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);

    m_workspaceSidebar = new WorkspaceSidebar(
        m_container,
        [this] { showWorkspaceSettings(); },
        [this] { toggleWorkspaceSidebar(); },
        this);
    m_row->addWidget(m_workspaceSidebar);

    AppSidebar::Actions actions;
    actions.toggleSidebar = [this] {
        toggleSidebar();
    };
    actions.tabChanged = [this](int index) {
        onTabChanged(index);
    };
    actions.toggleWorkspaceSidebar = [this] {
        toggleWorkspaceSidebar();
    };
    actions.openSettings = [this] {
        showWideProfileSettings();
    };
    m_appSidebar = new AppSidebar(m_container, &m_controller, std::move(actions), this);
    m_row->addWidget(m_appSidebar);

    auto *centre = new QWidget(this);
    m_centre = centre;
    centre->setObjectName(QStringLiteral("shellCentre"));
    auto *column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topBar = buildTopBar();
    column->addWidget(m_topBar);
    // The module area: the module page with the active meeting laid over it, then the card that
    // restores a minimised meeting.
    auto *moduleArea = new QWidget(centre);
    m_moduleArea = moduleArea;
    moduleArea->setObjectName(QStringLiteral("moduleArea"));
    auto *stack = new QGridLayout(moduleArea);
    stack->setContentsMargins(0, 0, 0, 0);
    child->setParent(moduleArea);
    stack->addWidget(child, 0, 0);
    m_meetingLayer = new meetings::MeetingLayer(m_container, moduleArea);
    stack->addWidget(m_meetingLayer, 0, 0);
    column->addWidget(moduleArea, 1);
    m_restoreCard = new meetings::MeetingRestoreCard(m_container, centre);
    column->addWidget(m_restoreCard);
    m_row->addWidget(centre, 1);

    m_lumexaHandle = buildLumexaHandle();
    m_row->addWidget(m_lumexaHandle);
    // The page's needs change with the page; the panel over the page follows the module area.
    centre->installEventFilter(this);
    moduleArea->installEventFilter(this);

    applyState();

    m_container.read(moduleRegistryProvider)
        ->shellBuilt(m_container, ModuleTable::routeAt(m_selectedIndex));
}

void SideNavigation::applyState()
{
    m_appSidebar->setCollapsed(m_isCollapsed);
    m_appSidebar->setSelectedIndex(highlightedIndex(currentLocation()));
    m_appSidebar->setSwitcherShown(m_switcherShown);
    // The panel exists only while open: closing discards its conversation, field and typing.
    if (m_lumexaOpen && !m_lumexaPanel) {
        m_lumexaPanel = buildLumexaPanel();
    } else if (!m_lumexaOpen && m_lumexaPanel) {
        LumexaPanel *closed = m_lumexaPanel;
        m_lumexaPanel = nullptr;
        m_row->removeWidget(closed);
        closed->hide();
        // Later: the close request may come from the panel's own button.
        closed->deleteLater();
    }
    layOutLumexa();
}

int SideNavigation::centreRoom() const
{
    // The strip exists only while the switcher is shown.
    const int strip =
        m_switcherShown && m_workspaceSidebar ? m_workspaceSidebar->minimumWidth() : 0;
    return width() - strip - m_appSidebar->minimumWidth();
}

int SideNavigation::pageRoom() const
{
    return std::max(minCentreWidth, m_centre->minimumSizeHint().width());
}

int SideNavigation::besideWidth() const
{
    const int room = centreRoom() - m_lumexaHandle->minimumWidth();
    return std::min(m_lumexaWidth, room - pageRoom());
}

int SideNavigation::shownLumexaWidth() const
{
    const int beside = besideWidth();
    if (beside >= minLumexaWidth)
        return beside;
    // Over the page: the width asked for, within the module area, beside the page's leading
    // column where the page has one (its controls stay within reach).
    const int room = centreRoom() - m_lumexaHandle->minimumWidth();
    int shown = std::min(m_lumexaWidth, room);
    const int column = UncoveredColumn::rightEdge(m_moduleArea);
    if (column >= 0) {
        const int edge = m_moduleArea->mapTo(this, QPoint(column, 0)).x();
        shown = std::min(shown, width() - edge - m_lumexaHandle->minimumWidth());
    }
    return std::max(minLumexaWidth, shown);
}

void SideNavigation::layOutLumexa()
{
    m_lumexaHandle->setVisible(m_lumexaOpen);
    const int shownWidth = shownLumexaWidth();
    {
        // A drag goes on from the width on screen; the wider width asked for stays.
        const QSignalBlocker quiet(m_lumexaHandle);
        m_lumexaHandle->setPanelWidth(shownWidth);
    }
    // Squeezing a page under what it needs cuts it; laid over, the page keeps its width.
    m_lumexaOverPage = m_lumexaPanel && besideWidth() < minLumexaWidth;
    const QList<QWidget *> pieces = {m_lumexaHandle, m_lumexaPanel};
    for (QWidget *piece : pieces) {
        if (!piece)
            continue;
        const bool inRow = m_row->indexOf(piece) >= 0;
        if (m_lumexaOverPage && inRow)
            m_row->removeWidget(piece);
        else if (!m_lumexaOverPage && !inRow)
            m_row->addWidget(piece);
    }
    if (!m_lumexaPanel)
        return;
    m_lumexaPanel->setPanelWidth(shownWidth);
    if (m_lumexaOverPage)
        placeLumexaOverPage();
    m_lumexaPanel->show();
}

void SideNavigation::placeLumexaOverPage()
{
    // At the right edge of the module area, under the top bar, over the page and its meeting.
    const int top = m_moduleArea->mapTo(this, QPoint(0, 0)).y();
    const int height = m_moduleArea->height();
    const int panelWidth = shownLumexaWidth();
    const int handleWidth = m_lumexaHandle->minimumWidth();
    {
        // The page's column moved or grew: the panel follows it; the width asked for stays.
        const QSignalBlocker quiet(m_lumexaHandle);
        m_lumexaHandle->setPanelWidth(panelWidth);
    }
    m_lumexaPanel->setPanelWidth(panelWidth);
    m_lumexaPanel->setGeometry(width() - panelWidth, top, panelWidth, height);
    m_lumexaHandle->setGeometry(width() - panelWidth - handleWidth, top, handleWidth, height);
    m_lumexaHandle->raise();
    m_lumexaPanel->raise();
}

QSize SideNavigation::minimumSizeHint() const
{
    // The panel beside the page gives way to a narrower window (it goes over the page then)
    // instead of holding the window wide.
    QSize least = QWidget::minimumSizeHint();
    if (m_lumexaPanel && !m_lumexaOverPage)
        least.rwidth() -= m_lumexaPanel->minimumWidth() + m_lumexaHandle->minimumWidth();
    return least;
}

void SideNavigation::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_lumexaOpen)
        layOutLumexa();
}

bool SideNavigation::eventFilter(QObject *watched, QEvent *event)
{
    if (m_lumexaPanel && (watched == m_centre || watched == m_moduleArea)) {
        const QEvent::Type type = event->type();
        if (type == QEvent::LayoutRequest && watched == m_centre)
            layOutLumexa();
        else if ((type == QEvent::Resize || type == QEvent::Move) && m_lumexaOverPage)
            placeLumexaOverPage();
    }
    return QWidget::eventFilter(watched, event);
}

int SideNavigation::highlightedIndex(const QString &location) const
{
    // The entry of the page on screen is highlighted, also when a route (a link, the command
    // line) led there; the stored choice stays as it is.
    const int shown = ModuleTable::indexOfRoute(location);
    return shown >= 0 ? shown : m_selectedIndex;
}

QString SideNavigation::currentLocation() const
{
    const platform::Router *router = platform::RouterView::routerOf(this);
    return router ? router->currentLocation() : QString();
}

void SideNavigation::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (platform::Router *router = platform::RouterView::routerOf(this);
        router && !m_followsRouter) {
        m_followsRouter = true;
        connect(router, &platform::Router::locationChanged, this, [this](const QString &location) {
            m_appSidebar->setSelectedIndex(highlightedIndex(location));
        });
    }
    m_appSidebar->setSelectedIndex(highlightedIndex(currentLocation()));
    if (m_narrowChecked)
        return;
    m_narrowChecked = true;
    // Once per frame, after it is first drawn: a narrow window starts without the strip.
    QPointer<SideNavigation> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        if (!Breakpoints::isAtLeast(self->window()->width(), Breakpoints::medium)
            && self->m_switcherShown) {
            self->toggleWorkspaceSidebar();
        }
    });
}

void SideNavigation::onTabChanged(int index)
{
    m_selectedIndex = index;
    applyState();
    // Shown at once; the location follows below.
    m_appSidebar->setSelectedIndex(index);
    try {
        settingsBox(m_container).put(SettingsKeys::selectedTab, index);
    } catch (...) {
        AppFrame::showMessage(this, QStringLiteral("Could not store the chosen module"));
    }
    if (platform::Router *router = platform::RouterView::routerOf(this))
        router->go(ModuleTable::routeAt(index));
}

void SideNavigation::toggleSidebar()
{
    m_isCollapsed = !m_isCollapsed;
    m_controller.stop();
    m_controller.setDirection(m_isCollapsed ? QAbstractAnimation::Forward
                                            : QAbstractAnimation::Backward);
    m_controller.start();
    applyState();
    try {
        settingsBox(m_container).put(SettingsKeys::isCollapsed, m_isCollapsed);
    } catch (...) {
        AppFrame::showMessage(this, QStringLiteral("Could not store the sidebar state"));
    }
}

void SideNavigation::toggleWorkspaceSidebar()
{
    m_switcherShown = !m_switcherShown;
    if (m_switcherShown) {
        // A strip shown again starts afresh.
        m_workspaceSidebar = new WorkspaceSidebar(
            m_container,
            [this] { showWorkspaceSettings(); },
            [this] { toggleWorkspaceSidebar(); },
            this);
        m_row->insertWidget(0, m_workspaceSidebar);
    } else if (m_workspaceSidebar) {
        m_workspaceSidebar->hide();
        m_workspaceSidebar->deleteLater();
        m_workspaceSidebar = nullptr;
    }
    applyState();
}

void SideNavigation::toggleLumexaPanel()
{
    m_lumexaOpen = !m_lumexaOpen;
    applyState();
}

void SideNavigation::setLumexaWidth(int width)
{
    m_lumexaWidth = std::clamp(width, minLumexaWidth, maxLumexaWidth);
    applyState();
}

void SideNavigation::showWorkspaceSettings()
{
    const QString id = settingsBox(m_container).value(SettingsKeys::currentWorkspaceId).toString();
    if (id.isEmpty()) {
        AppFrame::showMessage(this, QStringLiteral("No workspace selected"));
        return;
    }
    core::ManageCorvaleScreen::openDialog(this, m_container, id);
}

void SideNavigation::showWideProfileSettings()
{
    showSettingsDialog(this, m_container);
}

QWidget *SideNavigation::buildTopBar()
{
    auto *bar = new GlobalHeader(
        m_container, [this] { toggleLumexaPanel(); }, this);
    bar->setObjectName(QStringLiteral("topBar"));
    return bar;
}

LumexaDragHandle *SideNavigation::buildLumexaHandle()
{
    auto *handle = new LumexaDragHandle(this);
    handle->setPanelWidth(m_lumexaWidth);
    connect(handle, &LumexaDragHandle::panelWidthChanged, this, [this](qreal width) {
        setLumexaWidth(qRound(width));
    });
    return handle;
}

LumexaPanel *SideNavigation::buildLumexaPanel()
{
    auto *panel = new LumexaPanel(
        m_lumexaWidth,
        [this] { toggleLumexaPanel(); },
        LumexaPanel::defaultConnectedServices(),
        this);
    panel->setObjectName(QStringLiteral("lumexaPanel"));
    return panel;
}

} // namespace pelorin::shell
