#include "app_sidebar.h"

#include "app_navigation_item.h"
#include "core/services/corvale_service.h"
#include "corvale_entry.h"
#include "corvale_switch.h"
#include "global/services/api_config.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "global/widgets/accessible_roles.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/assets.h"
#include "global/widgets/avatar.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/page_scroll_area.h"
#include "global/widgets/startup_warmup.h"
#include "module_table.h"
#include "platform/boxes/box.h"
#include "platform/state/provider_container.h"
#include "rail_look.h"
#include "sidebar_button.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {

QToolButton *barButton(const QString &icon, const QString &tip, QWidget *parent)
{
    return makeSidebarButton(icon, tip, 38, parent);
}

// The thin light line that sets the entries apart from the logo above and the profile below.
QFrame *lightRule(QWidget *parent)
{
    auto *rule = new QFrame(parent);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.18);"));
    return rule;
}

// Collapsed entries stand closer together than expanded ones.
constexpr int collapsedEntrySpacing = 0;
constexpr int expandedEntrySpacing = 4;

} // namespace

AppSidebar::AppSidebar(platform::ProviderContainer &container,
                       QVariantAnimation *controller,
                       Actions actions,
                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(controller)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("appSidebar"));
    setAccessibleName(QStringLiteral("App sidebar"));
    RailLook::apply(this, RailLook::appSidebar, 19, QStringLiteral("moduleList"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 12, 4, 10);
    layout->setSpacing(4);

    m_logo = new QLabel(this);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setFixedHeight(32);
    layout->addWidget(m_logo);
    layout->addSpacing(4);
    layout->addWidget(lightRule(this));
    layout->addSpacing(4);

    // The kit's thin light bar shows when the entries do not fit; Tab brings a focused entry into
    // view.
    auto *scroll = global::makePageScrollArea(this);
    m_scroll = scroll;
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("moduleList"));
    auto *listLayout = new QVBoxLayout(list);
    m_listLayout = listLayout;
    listLayout->setContentsMargins(0, 2, 0, 2);
    listLayout->setAlignment(Qt::AlignTop);
    const QList<ModuleEntry> &modules = ModuleTable::entries();
    for (int i = 0; i < modules.size(); ++i) {
        auto *item = new AppNavigationItem(modules.at(i), list);
        m_items.append(item);
        listLayout->addWidget(item);
        if (!modules.at(i).comingSoon) {
            connect(item, &AppNavigationItem::clicked, this, [this, i] {
                if (m_actions.tabChanged)
                    m_actions.tabChanged(i);
            });
        }
    }
    scroll->setWidget(list);
    // The entries' room follows the bar's size, and also changes without it when the
    // switcher's button comes or goes below them.
    scroll->installEventFilter(this);
    // A short rail scrolls its entries between the two rules; the profile below stays whole.
    layout->addWidget(scroll, 1);
    m_entriesEnd = lightRule(this);
    m_entriesEnd->setObjectName(QStringLiteral("entriesEnd"));
    layout->addWidget(m_entriesEnd);

    // The profile section: read once when the bar is built.
    const platform::Box &settings = settingsBox(m_container);
    m_avatar = new Avatar(32, this);
    const QJsonValue userName = settings.value(SettingsKeys::userName);
    const QString name = userName.isString() ? userName.toString() : QStringLiteral("User");
    m_avatar->setName(name);
    m_avatar->setToolTip(name);
    m_avatar->setAccessibleName(name);
    m_avatar->setAccessibleDescription(QStringLiteral("Opens the settings"));
    m_avatar->setFocusPolicy(Qt::StrongFocus);
    // Screen readers meet the avatar as the button it is.
    AccessibleRoles::markButton(m_avatar);
    m_avatar->setCursor(Qt::PointingHandCursor);
    const QJsonValue picture = settings.value(SettingsKeys::userAvatar);
    if (picture.isString()) {
        QString baseUrl;
        try {
            baseUrl = ApiConfig::baseUrl(*m_container.read(envProvider));
        } catch (...) {
            baseUrl.clear();
        }
        m_avatar->setImageUrl(CorvaleEntry::resolvePicture(picture.toString(), baseUrl));
    }
    connect(m_avatar, &Avatar::clicked, this, [this] {
        if (m_actions.openSettings)
            m_actions.openSettings();
    });
    layout->addWidget(m_avatar, 0, Qt::AlignHCenter);
    layout->addSpacing(6);

    m_openSwitcher =
        barButton(QStringLiteral("account-switch"), QStringLiteral("Open Corvale Switcher"), this);
    m_refresh = barButton(QStringLiteral("refresh"), QStringLiteral("Data Refresh"), this);
    m_collapse = barButton(QStringLiteral("chevron-double-left"), QStringLiteral("Expand"), this);
    layout->addWidget(m_openSwitcher, 0, Qt::AlignHCenter);
    layout->addWidget(m_refresh, 0, Qt::AlignHCenter);
    layout->addWidget(m_collapse, 0, Qt::AlignHCenter);
    connect(m_openSwitcher, &QToolButton::clicked, this, [this] {
        if (m_actions.toggleWorkspaceSidebar)
            m_actions.toggleWorkspaceSidebar();
    });
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        QCoro::Task<> refreshing = refreshData();
        Q_UNUSED(refreshing);
    });
    connect(m_collapse, &QToolButton::clicked, this, [this] {
        if (m_actions.toggleSidebar)
            m_actions.toggleSidebar();
    });
    if (m_controller) {
        connect(
            m_controller, &QVariantAnimation::valueChanged, this, [this] { updateCollapseIcon(); });
    }

    setCollapsed(true);
    updateCollapseIcon();
}

void AppSidebar::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    setFixedWidth(collapsed ? collapsedWidth : expandedWidth);
    const QString image =
        collapsed ? QStringLiteral("image/logo_2.png") : QStringLiteral("image/fulllogo_white.png");
    const int width = collapsed ? 30 : 100;
    const QPixmap logo = StartupWarmup::picture(image, width, devicePixelRatioF());
    if (!logo.isNull())
        m_logo->setPixmap(logo);
    m_logo->setAlignment(collapsed ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    m_logo->setContentsMargins(collapsed ? 0 : 8, 0, 0, 0);
    for (AppNavigationItem *item : std::as_const(m_items))
        item->setCollapsed(collapsed);
    m_listLayout->setSpacing(collapsed ? collapsedEntrySpacing : expandedEntrySpacing);
    fitEntries();
    m_collapse->setToolTip(collapsed ? QStringLiteral("Expand") : QStringLiteral("Collapse"));
    m_collapse->setAccessibleName(m_collapse->toolTip());
    updateCollapseIcon();
}

void AppSidebar::setSelectedIndex(int index)
{
    // The highlight moves with a fade from one module to another; the first one (at start-up)
    // shows at once.
    const bool moving =
        std::any_of(m_items.cbegin(), m_items.cend(), [](const AppNavigationItem *item) {
            return item->isSelected();
        });
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setSelected(i == index, moving);
    m_selected = index;
    revealSelected();
}

bool AppSidebar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll && event->type() == QEvent::Resize) {
        fitEntries();
        revealSelected();
    }
    return QWidget::eventFilter(watched, event);
}

void AppSidebar::fitEntries()
{
    // A rail that scrolls hides its last entries and shows only a badge of the next one at its
    // edge: where the entries fit packed, they are packed instead. The scroll area holds the
    // height left between the two rules once the bar is laid out.
    const int count = int(m_items.size());
    const QMargins margins = m_listLayout->contentsMargins();
    const auto needed = [&](bool compact) {
        const int spacing = m_collapsed || compact ? collapsedEntrySpacing : expandedEntrySpacing;
        return count * AppNavigationItem::rowHeight(m_collapsed, compact)
               + std::max(0, count - 1) * spacing + margins.top() + margins.bottom();
    };
    const bool compact = needed(false) > m_scroll->height();
    for (AppNavigationItem *item : std::as_const(m_items))
        item->setCompact(compact);
    m_listLayout->setSpacing(m_collapsed || compact ? collapsedEntrySpacing : expandedEntrySpacing);
}

void AppSidebar::revealSelected()
{
    // After the list is laid out: a page opened by route shows its own entry, also when the
    // rail is too short for all of them.
    QTimer::singleShot(0, this, [this] {
        if (m_selected >= 0 && m_selected < m_items.size())
            m_scroll->ensureWidgetVisible(m_items.at(m_selected), 0, 8);
    });
}

void AppSidebar::setSwitcherShown(bool shown)
{
    m_openSwitcher->setVisible(!shown);
}

void AppSidebar::updateCollapseIcon()
{
    // At rest the arrow points where the button leads: right to expand, left to collapse; the
    // controller turns it while the bar changes.
    const bool turning = m_controller && m_controller->state() == QAbstractAnimation::Running;
    const qreal turn = turning ? m_controller->currentValue().toReal() : (m_collapsed ? 1.0 : 0.0);
    const qreal ratio = devicePixelRatioF();
    QPixmap base =
        IconFont::pixmap(QStringLiteral("chevron-double-left"), RailLook::iconColor(), 20, ratio);
    if (base.isNull())
        return;
    // The controller turns the arrow half a turn while the bar collapses.
    QTransform rotation;
    rotation.rotate(180.0 * turn);
    QPixmap turned = base.transformed(rotation, Qt::SmoothTransformation);
    turned.setDevicePixelRatio(ratio);
    m_collapse->setIcon(QIcon(turned));
}

QCoro::Task<> AppSidebar::refreshData()
{
    QPointer<AppFrame> frame = AppFrame::of(this);
    platform::ProviderContainer &container = m_container;
    try {
        CorvaleSwitch::refreshAll(container);
        // Only a list that came back is a success: with the server down the reload fails.
        co_await container.future(core::userCorvalesProvider);
        if (frame)
            frame->showMessage(QStringLiteral("Refresh successful"));
    } catch (...) {
        const QString message = QStringLiteral("Refresh failed: ") + currentShownFailureText();
        if (frame)
            frame->showMessage(message, MessageKind::Error);
    }
}

} // namespace pelorin::shell
