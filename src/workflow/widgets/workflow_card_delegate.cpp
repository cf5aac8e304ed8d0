/*
 * Paints each workflow row as a card, reading its state and texts from the model's roles at paint
 * time. Both the card and its menu button are placed by static functions of the row rectangle, and
 * paint uses the same functions, so what is drawn matches what a caller computes for a hit test.
 * The delegate keeps no state for a row. Painting goes from back to front: shadows, card, status,
 * texts, dots and at last the trigger strip.
 */
#include "workflow_card_delegate.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "workflow/models/connector_item.h"
#include "workflow/screens/workflow_list_model.h"

#include <QPainter>
#include <QPainterPath>

namespace pelorin::workflow {

namespace {
constexpr int radius = 20;
constexpr int padding = 16;
const QColor green(global::Theme::Shade::green500);
const QColor red(global::Theme::Shade::red500);
const QColor grey(global::Theme::Shade::grey600);
} // namespace

QRect WorkflowCardDelegate::cardRect(const QRect &rowRect)
{
    // Half the spacing goes above the card and half below, so two neighbouring cards are 12 apart.
    // A row of 160 leaves the card its height of 148.
    return rowRect.adjusted(4, spacing / 2, -4, -spacing / 2);
}

QRect WorkflowCardDelegate::menuButtonRect(const QRect &rowRect)
{
    const QRect card = cardRect(rowRect);
    // The button's left edge is 48 left of the card's right edge, and the square is 36 on a side.
    return {card.right() - padding - 32, card.top() + padding, 36, 36};
}

void WorkflowCardDelegate::paint(QPainter *painter,
                                 const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The view hands the same painter to row after row, so pen, brush, font and hints are put back
    // at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = cardRect(option.rect);
    // Icons are rendered for the device's pixel ratio so that they stay sharp on dense screens.
    const qreal dpr = painter->device()->devicePixelRatioF();

    // Two layers make the shadow, a wide faint one and a tighter, darker one over it. The white
    // card then covers the middle of both.
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 12));
    painter->drawRoundedRect(QRectF(card).adjusted(-2, 0, 2, 4), radius + 2, radius + 2);
    painter->setBrush(QColor(0, 0, 0, 16));
    painter->drawRoundedRect(QRectF(card).adjusted(0, 1, 0, 2), radius, radius);
    painter->setBrush(Qt::white);
    const bool focused = option.state & QStyle::State_HasFocus;
    painter->setPen(focused ? QPen(QColor(accent), 2)
                            : QPen(QColor(global::Theme::Shade::grey200), 1));
    // With the half-pixel inset the grey border of width 1 falls on whole pixels and is not
    // blurred over two.
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    // Status indicator: a tinted circle with the state's icon above the state's word.
    const bool active = index.data(WorkflowListModel::IsActiveRole).toBool();
    const QColor stateColor = active ? green : red;
    const QRect circle(card.left() + padding + 4, card.top() + padding, 40, 40);
    QColor tint = stateColor;
    tint.setAlphaF(0.1f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawEllipse(circle);
    painter->drawPixmap(circle.center() - QPoint(11, 11),
                        global::IconFont::pixmap(active ? QStringLiteral("play-circle")
                                                        : QStringLiteral("pause-circle"),
                                                 stateColor,
                                                 22,
                                                 dpr));
    QFont small = option.font;
    small.setPixelSize(11);
    small.setWeight(QFont::Medium);
    painter->setFont(small);
    painter->setPen(stateColor);
    // The word may be wider than the circle, so its box reaches 8 beyond it on both sides and the
    // text is centred in it.
    painter->drawText(QRect(circle.left() - 8, circle.bottom() + 2, circle.width() + 16, 16),
                      Qt::AlignHCenter | Qt::AlignTop,
                      active ? QStringLiteral("Active") : QStringLiteral("Paused"));

    // Title over description, between the indicator and the menu button.
    const QRect menu = menuButtonRect(option.rect);
    // For a row 400 wide starting at 0, the circle ends at 63 and the menu button starts at 347.
    // The text then starts at 83 and is 347 - 8 - 83 = 256 wide.
    const int textLeft = circle.right() + 20;
    const int textWidth = menu.left() - 8 - textLeft;
    QFont titleFont = option.font;
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::Bold);
    painter->setFont(titleFont);
    painter->setPen(QColor(global::Theme::Shade::grey900));
    const QFontMetrics titleMetrics(titleFont);
    // Eliding uses the metrics of the font set on the painter, since other metrics would cut the
    // title at the wrong width.
    painter->drawText(QRect(textLeft, card.top() + padding, textWidth, titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(WorkflowListModel::TitleRole).toString(),
                                              Qt::ElideRight,
                                              textWidth));
    QFont bodyFont = option.font;
    bodyFont.setPixelSize(13);
    painter->setFont(bodyFont);
    painter->setPen(grey);
    const QFontMetrics bodyMetrics(bodyFont);
    painter->drawText(
        QRect(textLeft,
              card.top() + padding + titleMetrics.height() + 4,
              textWidth,
              bodyMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        bodyMetrics.elidedText(
            index.data(WorkflowListModel::DescriptionRole).toString(), Qt::ElideRight, textWidth));

    // The 24 pixel icon is centred in the button's larger square.
    painter->drawPixmap(menu.center() - QPoint(12, 12),
                        global::IconFont::pixmap(QStringLiteral("dots-vertical"), grey, 24, dpr));

    // The trigger strip.
    const QRect strip(
        card.left() + padding, card.bottom() - padding - 44, card.width() - 2 * padding, 44);
    // The strip hangs from the card's bottom edge, so its place does not depend on the heights of
    // the title and description fonts.
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(global::Theme::Shade::grey100));
    painter->drawRoundedRect(strip, 12, 12);
    const QRect badge(strip.left() + 8, strip.center().y() - 14, 28, 28);
    QColor accentTint(accent);
    accentTint.setAlphaF(0.1f);
    painter->setBrush(accentTint);
    painter->drawEllipse(badge);
    painter->drawPixmap(
        badge.center() - QPoint(8, 8),
        global::IconFont::pixmap(
            ConnectorCategory::iconNameOf(NodeType::Trigger), QColor(accent), 16, dpr));
    painter->setFont(bodyFont);
    painter->setPen(grey);
    // The text starts 10 after the badge, and the 18 taken from the width leave 8 free at the
    // strip's right end.
    const QRect stripText(
        badge.right() + 10, strip.top(), strip.right() - badge.right() - 18, strip.height());
    painter->drawText(
        stripText,
        Qt::AlignLeft | Qt::AlignVCenter,
        bodyMetrics.elidedText(index.data(WorkflowListModel::TriggerTextRole).toString(),
                               Qt::ElideRight,
                               stripText.width()));
    painter->restore();
}

} // namespace pelorin::workflow
