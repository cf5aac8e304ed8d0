/*
 * Paints the common parts of a menu row whose content a subclass draws. The constructor fixes the
 * row's minimum size and ties repaints to the parent menu's hovered signal. Each paint takes the
 * highlight from isHighlighted(), fills the row if needed, hands the subclass the inner rectangle
 * and matching ink through paintContent(), and adds a check mark last when the action is checked.
 */
#include "global/widgets/menu_entry_widget.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace pelorin::global {

namespace {

// As the style sheet's "QMenu::item": 6 px above and below, 12 before, 20 after, corner 6.
constexpr int verticalPadding = 6;
constexpr int leadingPadding = 12;
constexpr int trailingPadding = 20;
constexpr qreal radius = 6;
constexpr int checkSize = 16;

} // namespace

int MenuEntryWidget::rowHeight(const QFont &font)
{
    return QFontMetrics(font).height() + 2 * verticalPadding;
}

MenuEntryWidget::MenuEntryWidget(QAction *action, int height, QWidget *parent)
    : QWidget(parent)
    , m_action(action)
{
    // A height of 0 or less falls back to rowHeight(): a font 17 px high gives 17 + 2 * 6 = 29.
    setMinimumSize(180, height > 0 ? height : rowHeight(font()));
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // The keyboard moves the menu's active action; the highlight follows it.
    if (auto *menu = qobject_cast<QMenu *>(parent))
        connect(menu, &QMenu::hovered, this, qOverload<>(&QWidget::update));
}

bool MenuEntryWidget::isHighlighted() const
{
    const auto *menu = qobject_cast<const QMenu *>(parentWidget());
    return underMouse() || (menu && menu->activeAction() == m_action);
}

void MenuEntryWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme::Colors &colors = Theme::colors();
    const bool highlighted = isHighlighted();
    if (highlighted) {
        QPainterPath row;
        row.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(row, colors.primaryContainer);
    }
    const QColor ink = highlighted ? colors.onPrimaryContainer : colors.onSurface;
    const bool checked = m_action && m_action->isChecked();
    // A checked row ends its content 20 + 16 = 36 px before the right edge. The mark starts 10 +
    // 16 = 26 px before that edge, which leaves 10 px free on both sides of it.
    const int trailing = checked ? trailingPadding + checkSize : trailingPadding;
    paintContent(painter, rect().adjusted(leadingPadding, 0, -trailing, 0), ink);
    if (checked) {
        painter.drawPixmap(
            width() - trailingPadding / 2 - checkSize,
            (height() - checkSize) / 2,
            IconFont::pixmap(QStringLiteral("check"),
                             highlighted ? colors.onPrimaryContainer : colors.primary,
                             checkSize,
                             devicePixelRatioF()));
    }
}

} // namespace pelorin::global
