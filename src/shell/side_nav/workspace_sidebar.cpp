/*
 * Keeps a vertical strip of badges in step with two watched providers, the user's Corvale list and
 * the current id. Each callback stores its value in a member and then rebuilds the whole list from
 * both members, so neither has to know what the other last delivered. A tap on a badge leads
 * either to a switch or to the deletion notice. Navigation and the choice of a first Corvale,
 * which a rebuild can trigger, are posted with a zero timer and run after that rebuild has
 * returned.
 */
#include "workspace_sidebar.h"

#include "add_corvale_dialog.h"
#include "core/services/corvale_service.h"
#include "corvale_badge.h"
#include "corvale_switch.h"
#include "deleted_corvale_dialog.h"
#include "global/services/api_config.h"
#include "global/services/platform_providers.h"
#include "global/services/secure_storage.h"
#include "global/services/settings_keys.h"
#include "global/utils/app_exception.h"
#include "global/utils/route_paths.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/page_scroll_area.h"
#include "platform/boxes/box.h"
#include "platform/date_format/clock.h"
#include "platform/json/json_text.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "rail_look.h"
#include "sidebar_button.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {

Q_LOGGING_CATEGORY(lcSwitcher, "pelorin.shell")

QToolButton *stripButton(const QString &icon, const QString &tip, QWidget *parent)
{
    return makeSidebarButton(icon, tip, 36, parent);
}

// Only a JSON true under corvale.is_deleted counts as deleted; a missing or non-boolean value
// makes the result false. An empty array gives true.
bool allDeleted(const QJsonArray &items)
{
    for (const QJsonValue &item : items) {
        if (item.toObject()
                .value(QStringLiteral("corvale"))
                .toObject()
                .value(QStringLiteral("is_deleted"))
            != QJsonValue(true)) {
            return false;
        }
    }
    return true;
}

} // namespace

WorkspaceSidebar::WorkspaceSidebar(platform::ProviderContainer &container,
                                   std::function<void()> settingsAction,
                                   std::function<void()> closeAction,
                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_settingsAction(std::move(settingsAction))
    , m_closeAction(std::move(closeAction))
{
    setObjectName(QStringLiteral("workspaceSidebar"));
    setAccessibleName(QStringLiteral("Corvale Switcher"));
    setFixedWidth(stripWidth);
    RailLook::apply(this, RailLook::corvaleStrip, 18, QStringLiteral("corvaleList"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(6);

    auto *scroll = global::makePageScrollArea(this);
    // The list still scrolls with the bar off, and the bar takes nothing from the fixed 50-pixel
    // width.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget(scroll);
    m_list->setObjectName(QStringLiteral("corvaleList"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(6);
    m_listLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    scroll->setWidget(m_list);
    // Stretch 1 gives the list all the spare height, which keeps the two buttons below it at the
    // strip's bottom edge.
    layout->addWidget(scroll, 1);

    QToolButton *settings =
        stripButton(QStringLiteral("settings"), QStringLiteral("Corvale Settings"), this);
    QToolButton *close =
        stripButton(QStringLiteral("close"), QStringLiteral("Close Corvale Switcher"), this);
    layout->addWidget(settings, 0, Qt::AlignHCenter);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    // Calling an empty std::function throws, so both buttons test their action first and do
    // nothing without one.
    connect(settings, &QToolButton::clicked, this, [this] {
        if (m_settingsAction)
            m_settingsAction();
    });
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_closeAction)
            m_closeAction();
    });

    // Both callbacks end in rebuild(), which empties m_listLayout, so the list and its layout have
    // to exist before the watches are set up.
    m_container.watch(
        core::userCorvalesProvider, this, [this](const platform::AsyncValue<QJsonArray> &value) {
            // A failed reload is the gate's to show; the strip keeps its list.
            if (!value.hasValue())
                return;
            m_items = value.value();
            rebuild();
        });
    m_container.watch(core::currentWorkspaceProvider, this, [this](const QString &id) {
        m_currentId = id;
        rebuild();
    });
}

QList<CorvaleBadge *> WorkspaceSidebar::badges() const
{
    QList<CorvaleBadge *> result;
    // Badges dropped by rebuild() stay children of m_list until their deferred deletion runs, so
    // findChildren still returns them; the "discarded" property filters them out.
    for (CorvaleBadge *badge : m_list->findChildren<CorvaleBadge *>()) {
        if (!badge->property("discarded").toBool())
            result.append(badge);
    }
    return result;
}

// Throws away every row and builds the list again from m_items and m_currentId. With no usable
// Corvale it stops after the clearing, leaving the list without badges or add button, and heads
// for the new-Corvale route.
void WorkspaceSidebar::rebuild()
{
    // takeAt() hands over the layout item but not its widget, so each is disposed of separately;
    // the spacing item has no widget. deleteLater() keeps a badge alive until control is back in
    // the event loop, so one whose click is still being handled is not destroyed inside its own
    // signal.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->setProperty("discarded", true);
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (m_items.isEmpty() || allDeleted(m_items)) {
        // m_leaving is set before the timer is posted, so further rebuilds over an unusable list
        // do not queue a second navigation.
        if (!m_leaving) {
            m_leaving = true;
            QPointer<WorkspaceSidebar> self(this);
            QTimer::singleShot(0, this, [self] {
                if (platform::Router *router = platform::RouterView::routerOf(self))
                    router->go(global::RoutePaths::newCorvale);
            });
        }
        return;
    }
    chooseFirstIfNone(m_items);

    const platform::Box &settings = settingsBox(m_container);
    const QString userId = settings.contains(SettingsKeys::userId)
                               ? platform::textOfValue(settings.value(SettingsKeys::userId))
                               : QString();
    // If the address can't be read, baseUrl stays empty and the badges are built all the same.
    QString baseUrl;
    try {
        baseUrl = ApiConfig::baseUrl(*m_container.read(envProvider));
    } catch (...) {
        qCWarning(lcSwitcher) << "No base address for logos:" << currentExceptionText();
    }
    for (const QJsonValue &item : std::as_const(m_items)) {
        const CorvaleEntry entry = CorvaleEntry::fromMembership(item.toObject(), userId, baseUrl);
        auto *badge = new CorvaleBadge(entry, entry.id == m_currentId, m_list);
        // The entry is captured by value because the loop's own copy ends with each pass, long
        // before a click.
        connect(badge, &CorvaleBadge::clicked, this, [this, entry] { entryTapped(entry); });
        m_listLayout->addWidget(badge, 0, Qt::AlignHCenter);
    }
    QToolButton *add =
        stripButton(QStringLiteral("plus"), QStringLiteral("Add New Corvale"), m_list);
    // Overrides the 36-pixel side and 20-pixel icon from the shared helper. The 13-pixel radius
    // below is half of 26, which makes the button a circle; change them together.
    add->setFixedSize(26, 26);
    add->setIconSize(QSize(16, 16));
    add->setStyleSheet(QStringLiteral("QToolButton { background: rgba(255,255,255,0.16);"
                                      " border-radius: 13px; }"
                                      "QToolButton:focus { border: 2px solid %1; }")
                           .arg(QColor(RailLook::focusBlue).name()));
    connect(add, &QToolButton::clicked, this, &WorkspaceSidebar::showAddCorvaleDialog);
    m_listLayout->addSpacing(4);
    m_listLayout->addWidget(add, 0, Qt::AlignHCenter);
}

// Picks the list's first Corvale when no current id is known, at most once per strip. items must
// not be empty, since first() has no element to return then; rebuild() has already returned in
// that case.
void WorkspaceSidebar::chooseFirstIfNone(const QJsonArray &items)
{
    if (m_firstCorvaleChosen || !m_currentId.isEmpty())
        return;
    m_firstCorvaleChosen = true;
    const QString firstId = platform::textOfValue(items.first()
                                                      .toObject()
                                                      .value(QStringLiteral("corvale"))
                                                      .toObject()
                                                      .value(QStringLiteral("id")));
    QPointer<WorkspaceSidebar> self(this);
    platform::ProviderContainer *container = &m_container;
    // The id was copied out above, so the timer does not depend on m_items, which may have been
    // replaced by then. An id that is empty or reads "null" is not stored.
    QTimer::singleShot(0, this, [self, container, firstId] {
        if (!self || firstId.isEmpty() || firstId == QLatin1String("null"))
            return;
        try {
            CorvaleSwitch::chooseFirst(*container, firstId);
        } catch (...) {
            qCWarning(lcSwitcher) << "First Corvale not stored:" << currentExceptionText();
        }
    });
}

// A deleted Corvale only opens its notice and is never switched to; a switch that throws is
// reported in the message bar.
void WorkspaceSidebar::entryTapped(const CorvaleEntry &entry)
{
    if (entry.isDeleted) {
        showDeletedCorvaleInfoDialog(entry);
        return;
    }
    try {
        CorvaleSwitch::switchTo(m_container, entry.id);
    } catch (...) {
        AppFrame::showMessage(this, currentShownFailureText(), MessageKind::Error);
    }
}

void WorkspaceSidebar::showDeletedCorvaleInfoDialog(const CorvaleEntry &entry)
{
    auto *notice = new DeletedCorvaleDialog(entry, platform::Clock::current().now(), this);
    // open() returns at once, so the answer arrives through the signal. m_notice is a QPointer and
    // turns null when the dialog is destroyed.
    m_notice = notice;
    const QString id = entry.id;
    connect(notice, &DeletedCorvaleDialog::cancelDeletionRequested, this, [this, id] {
        cancelDeletion(id);
    });
    notice->open();
}

// The strip may be destroyed while this coroutine is suspended. So id is taken by value, the
// container's address is copied before the first co_await, and self is tested before it is used.
// The container itself must outlive the call.
QCoro::Task<> WorkspaceSidebar::cancelDeletion(QString id)
{
    QPointer<WorkspaceSidebar> self(this);
    platform::ProviderContainer *container = &m_container;
    try {
        const std::shared_ptr<core::CorvaleService> service =
            co_await core::readyCorvaleService(container);
        co_await service->cancelDeleteCorvale(id);
        // Reached only when the service call did not throw. It runs even if the strip is gone,
        // because the list belongs to the container.
        container->invalidate(core::userCorvalesProvider);
        if (self)
            AppFrame::showMessage(self, QStringLiteral("Deletion cancelled."));
    } catch (...) {
        // The notice is gone already; the list stays as it was.
        qCWarning(lcSwitcher) << "Cancel deletion failed:" << currentExceptionText();
    }
}

void WorkspaceSidebar::showAddCorvaleDialog()
{
    auto *dialog = new AddCorvaleDialog(m_container, this);
    m_addDialog = dialog;
    dialog->open();
}

} // namespace pelorin::shell
