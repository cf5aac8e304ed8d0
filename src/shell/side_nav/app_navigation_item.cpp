#include "app_navigation_item.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace pelorin::shell {

using namespace pelorin::global;

AppNavigationItem::AppNavigationItem(const ModuleEntry &entry, QWidget *parent)
    : QAbstractButton(parent)
    , m_entry(entry)
{
    setToolTip(entry.description);
    // The drawn "Soon" badge is part of the name.
    setAccessibleName(entry.comingSoon ? entry.name + QStringLiteral(", soon") : entry.name);
    setAccessibleDescription(entry.description);
    // A module that is not ready has no tap action.
    setEnabled(!entry.comingSoon);
    setCursor(entry.comingSoon ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setFocusPolicy(entry.comingSoon ? Qt::NoFocus : Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, true);
    // The kit's ring runs round the drawn entry, inside the item's margins.
    setProperty("focusRingGap", -3);
    setProperty("focusRingRadius", 10);
    m_highlight.setDuration(200);
    m_highlight.setStartValue(0.0);
    m_highlight.setEndValue(0.0);
    connect(&m_highlight, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AppNavigationItem::setSelected(bool selected, bool animated)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    m_highlight.stop();
    const double target = selected ? 1.0 : 0.0;
    m_highlight.setStartValue(animated ? m_highlight.currentValue().toDouble() : target);
    m_highlight.setEndValue(target);
    if (animated)
        m_highlight.start();
    else
        m_highlight.setCurrentTime(m_highlight.duration());
    update();
}

void AppNavigationItem::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    updateGeometry();
    update();
}

void AppNavigationItem::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    updateGeometry();
    update();
}

int AppNavigationItem::rowHeight(bool collapsed, bool compact)
{
    // Nine entries fit a 720-pixel window under the logo and above the profile at full height,
    // and a 600-pixel one packed, also with the switcher's button below them.
    if (collapsed)
        return compact ? 38 : 50;
    return compact ? 36 : 44;
}

QSize AppNavigationItem::sizeHint() const
{
    return {m_collapsed ? 62 : 118, rowHeight(m_collapsed, m_compact)};
}

void AppNavigationItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The highlight stands inside the item, off its edges.
    const QRectF area = QRectF(rect()).adjusted(4, m_collapsed ? (m_compact ? 2 : 4) : 6, -4, -2);
    const double highlight = m_highlight.currentValue().toDouble();
    if (highlight > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, int(25 * highlight)));
        painter.drawRoundedRect(area, 10, 10);
    } else if (underMouse() && isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 12));
        painter.drawRoundedRect(area, 10, 10);
    }
    qreal opacity = 0.7;
    if (m_selected)
        opacity = 1.0;
    else if (m_entry.comingSoon)
        opacity = 0.38;
    const QColor ink = Theme::withAlpha(Qt::white, opacity);
    const qreal ratio = devicePixelRatioF();
    // The "Soon" badge stands at the item's right edge beside its icon, within the item: at its
    // top edge it would lie against the name of the entry above, packed close at 800x600.
    const QFont badgeFont = Theme::font(6.5, QFont::Bold);
    const QString soon = QStringLiteral("Soon");
    const int badgeWidth =
        m_entry.comingSoon ? QFontMetrics(badgeFont).horizontalAdvance(soon) + 8 : 0;
    QRectF name;
    QRectF badge;
    if (m_collapsed) {
        const QPixmap icon = IconFont::pixmap(m_entry.icon, ink, 22, ratio);
        // Packed, the icon and name move up and closer together.
        const int iconTop = m_compact ? 1 : 6;
        const int nameTop = m_compact ? 21 : 28;
        painter.drawPixmap(QPointF(area.center().x() - 11, area.top() + iconTop), icon);
        badge = QRectF(rect().right() + 1 - badgeWidth, area.top() + iconTop + 5, badgeWidth, 12);
        QFont font = Theme::font(9);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(area.left(), area.top() + nameTop, area.width(), 15),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         m_entry.name,
                         &name);
    } else {
        const QPixmap icon = IconFont::pixmap(m_entry.icon, ink, 20, ratio);
        painter.drawPixmap(QPointF(area.left() + 10, area.center().y() - 10), icon);
        badge = QRectF(rect().right() + 1 - badgeWidth, area.center().y() - 6, badgeWidth, 12);
        QFont font = Theme::font(13 * 0.75);
        painter.setFont(font);
        painter.setPen(ink);
        // The name ends before the badge.
        const qreal room = m_entry.comingSoon ? badgeWidth + 4 : 0;
        const QRectF textBox(area.left() + 38, area.top(), area.width() - 42 - room, area.height());
        const QString text =
            QFontMetrics(font).elidedText(m_entry.name, Qt::ElideRight, int(textBox.width()));
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text, &name);
    }
    // Where the name and the badge are drawn, for the layout check of what lies over text.
    setProperty("paintedText", name.toAlignedRect());
    if (m_entry.comingSoon) {
        painter.setFont(badgeFont);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xB3, 0x4E, 0x00));
        painter.drawRoundedRect(badge, 6, 6);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, soon);
        setProperty("paintedBadge", badge.toAlignedRect());
    }
}

void AppNavigationItem::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    update();
}

void AppNavigationItem::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}

} // namespace pelorin::shell
