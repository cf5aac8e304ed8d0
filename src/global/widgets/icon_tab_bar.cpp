/*
 * Lays out and paints tabs that hold an icon and a label as one centred group. Size hints and
 * painting share the same spacing constants and the same medium-weight font, so the room reserved
 * for a tab fits what is drawn in it. Icon names sit in a list beside the tab bar's own data and
 * are matched to tabs by index alone.
 */
#include "icon_tab_bar.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QStyleOption>
#include <QStylePainter>

#include <algorithm>

namespace pelorin::global {

namespace {

// Between the icon and its label, and round the pair inside the tab.
constexpr int iconGap = 6;
constexpr int sidePadding = 16;
constexpr int topPadding = 8;

QFont labelFont(const QFont &font)
{
    QFont medium = font;
    medium.setWeight(QFont::Medium);
    return medium;
}

} // namespace

IconTabBar::IconTabBar(QWidget *parent)
    : QTabBar(parent)
{
    // Tabs grow to fill the bar, and labels are not shortened, so the painted text has the width
    // that tabSizeHint measured.
    setExpanding(true);
    setElideMode(Qt::ElideNone);
}

int IconTabBar::addIconTab(const QString &icon, const QString &label)
{
    // The name must land at the index its tab will get, since painting looks it up by that index.
    m_icons.append(icon);
    return addTab(label);
}

// With a 24-pixel icon and a label 60 wide and 20 high, the width is 24 + 6 + 60 + 32 = 122 and
// the height 24 + 16 + 2 = 42.
QSize IconTabBar::tabSizeHint(int index) const
{
    const QFontMetrics metrics(labelFont(font()));
    const QSize icon = iconSize();
    const int width = icon.width() + iconGap + metrics.horizontalAdvance(tabText(index));
    const int height = std::max(icon.height(), metrics.height());
    return {width + 2 * sidePadding, height + 2 * topPadding + 2};
}

QSize IconTabBar::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

void IconTabBar::paintEvent(QPaintEvent *)
{
    // The style draws each tab's shape; its icon and label are drawn here, centred together
    // (the style would put the icon at the tab's leading edge, far from a centred label).
    QStylePainter painter(this);
    // The base line goes first so that the tabs are painted over it.
    if (drawBase() && count() > 0) {
        QStyleOptionTabBarBase base;
        base.initFrom(this);
        base.shape = shape();
        base.documentMode = documentMode();
        const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
        base.rect = QRect(0, height() - overlap, width(), overlap);
        base.tabBarRect = rect();
        base.selectedTabRect = tabRect(currentIndex());
        painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);
    }
    const Theme::Colors &colors = Theme::colors();
    const QFont font = labelFont(this->font());
    const QFontMetrics metrics(font);
    const QSize icon = iconSize();
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        // The label is saved before the option is emptied; the style then has only the shape to
        // draw.
        const QString text = option.text;
        option.text.clear();
        option.icon = QIcon();
        painter.drawControl(QStyle::CE_TabBarTab, option);
        const QRect tab = option.rect;
        const int textWidth = metrics.horizontalAdvance(text);
        // For a centre at 100, a 24-pixel icon and a 60-pixel label, the group is 90 wide and
        // starts at 55, its label at 85.
        const int left = tab.center().x() - (icon.width() + iconGap + textWidth) / 2;
        painter.drawPixmap(QPoint(left, tab.center().y() - icon.height() / 2),
                           IconFont::pixmap(m_icons.value(i), colors.primary, icon.width(), ratio));
        painter.setFont(font);
        painter.setPen(i == currentIndex() ? colors.primary : colors.onSurfaceVariant);
        painter.drawText(
            QRect(left + icon.width() + iconGap, tab.top(), textWidth + 1, tab.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            text);
    }
}

} // namespace pelorin::global
