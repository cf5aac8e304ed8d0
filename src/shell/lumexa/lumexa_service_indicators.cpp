/*
 * Sorts out the connected services once, in the constructor, and splits them by position into icon
 * circles and menu entries. Both halves take their glyph from the same name lookup, so a service
 * looks alike wherever it lands. Nothing here follows later changes to the services: the row shows
 * what it was built with.
 */
#include "lumexa_service_indicators.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/popup_placement.h"
#include "global/widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {

constexpr int circleDiameter = 24;

// The glyph alone carries no text, so the service name is repeated as tooltip and accessible name.
QLabel *makeServiceCircle(const QString &service, QWidget *parent)
{
    const auto &colors = Theme::colors();
    auto *circle = new QLabel(parent);
    circle->setObjectName(QStringLiteral("lumexaServiceCircle"));
    circle->setFixedSize(circleDiameter, circleDiameter);
    circle->setAlignment(Qt::AlignCenter);
    // The glyph is rendered at the label's pixel ratio to stay sharp on high-density screens.
    circle->setPixmap(IconFont::pixmap(LumexaServiceIndicators::serviceIconName(service),
                                       colors.onSurfaceVariant,
                                       16,
                                       circle->devicePixelRatioF()));
    // A radius of half the side, 24 / 2 = 12, turns the square label into a circle.
    circle->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: %2px; }")
                              .arg(colors.surfaceContainerHigh.name())
                              .arg(circleDiameter / 2));
    circle->setToolTip(service);
    circle->setAccessibleName(service);
    return circle;
}

} // namespace

LumexaServiceIndicators::LumexaServiceIndicators(const ConnectedServices &services, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("lumexaServiceIndicators"));
    setAccessibleName(QStringLiteral("Connected services"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    // Unconnected services are dropped before the split, so they never use up a circle. With seven
    // connected, the first five become circles and the last two go into the menu.
    QStringList connected;
    for (const auto &[name, isConnected] : services) {
        if (isConnected)
            connected.append(name);
    }
    m_shown = connected.mid(0, shownCount);
    for (const QString &service : std::as_const(m_shown))
        row->addWidget(makeServiceCircle(service, this));
    // With exactly five connected there is no remainder, and both overflow pointers stay null, as
    // the accessors promise.
    if (connected.size() <= shownCount)
        return;

    global::IconButtonLook look;
    look.iconSize = 18;
    look.side = circleDiameter;
    m_overflowButton = global::makeIconButton(
        QStringLiteral("dots-horizontal"), QStringLiteral("More connected services"), this, look);
    m_overflowButton->setObjectName(QStringLiteral("lumexaServicesOverflow"));
    // A press opens the menu at once; the button has no click action of its own.
    m_overflowButton->setPopupMode(QToolButton::InstantPopup);
    // Hides the arrow Qt adds to a button with a menu, which would crowd the small round glyph.
    m_overflowButton->setStyleSheet(
        QStringLiteral("QToolButton { border-radius: %1px; } QToolButton::menu-indicator { "
                       "image: none; width: 0px; }")
            .arg(circleDiameter / 2));
    m_overflowButton->setCursor(Qt::PointingHandCursor);

    // Choosing a further service only closes the menu.
    m_overflowMenu = new QMenu(m_overflowButton);
    m_overflowMenu->setObjectName(QStringLiteral("lumexaServicesMenu"));
    m_overflowMenu->setAccessibleName(QStringLiteral("More connected services"));
    for (const QString &service : connected.mid(shownCount)) {
        QAction *entry = m_overflowMenu->addAction(
            IconFont::icon(serviceIconName(service), Theme::colors().onSurfaceVariant, 18),
            service);
        entry->setData(service);
    }
    m_overflowButton->setMenu(m_overflowMenu);
    global::keepMenuInsideWindow(m_overflowMenu);
    row->addWidget(m_overflowButton);
}

QString LumexaServiceIndicators::serviceIconName(const QString &service)
{
    // Lower-casing makes "Gmail" and "GMAIL" equal, but the whole name must match: "Google
    // Calendar" gets the fallback.
    const QString key = service.toLower();
    if (key == QLatin1String("slack"))
        return QStringLiteral("slack");
    if (key == QLatin1String("gmail"))
        return QStringLiteral("gmail");
    if (key == QLatin1String("notion"))
        return QStringLiteral("file-multiple");
    if (key == QLatin1String("calendar"))
        return QStringLiteral("calendar");
    if (key == QLatin1String("asana"))
        return QStringLiteral("checkbox-marked-circle-outline");
    // Names without a glyph of their own, such as "Jira" and "Trello", share this one.
    return QStringLiteral("link-variant");
}

} // namespace pelorin::shell
