/*
 * Draws list rows as cards and works out where their parts lie. The static rect functions build on
 * one another: the card comes from the row's rect, the delete button and the grip from the card,
 * and the edit button from the delete button. paint places its buttons and grip by these same
 * rects, so a click tested against them matches what is on screen. setDrag leaves the drag state
 * that the next paint reads to dim one row and draw the drop line.
 */
#include "board_item_card_delegate.h"

#include "board/widgets/board_item_list_model.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QPainter>

namespace pelorin::board {

namespace {

constexpr int vertical = 8;
constexpr int horizontal = 4;
constexpr int radius = 12;
constexpr int buttonSize = 36;
constexpr int dot = 28;
constexpr int pad = 12;
constexpr QRgb editBlue = 0xFF2196F3;

} // namespace

BoardItemCardDelegate::BoardItemCardDelegate(bool reorderable, QObject *parent)
    : FixedHeightRowDelegate(rowHeight, parent)
    , m_reorderable(reorderable)
{}

QRect BoardItemCardDelegate::cardRect(const QRect &rect)
{
    // With rowHeight 72, taking 8 pixels off above and below leaves a card 56 high and 16 pixels
    // between neighbouring cards.
    return rect.adjusted(horizontal, vertical, -horizontal, -vertical);
}

QRect BoardItemCardDelegate::deleteRect(const QRect &rect)
{
    const QRect card = cardRect(rect);
    // QRect::right() is the last pixel inside the rect, hence the + 1. In a row 400 wide starting
    // at x 0 the card spans 4 to 395, so the button covers 348 to 383 and 12 pixels stay free.
    return {card.right() - pad - buttonSize + 1,
            card.center().y() - buttonSize / 2,
            buttonSize,
            buttonSize};
}

QRect BoardItemCardDelegate::editRect(const QRect &rect)
{
    // Derived from the delete button so that both move together: 308 to 343 in a row 400 wide, 4
    // pixels short of it.
    return deleteRect(rect).translated(-buttonSize - 4, 0);
}

QRect BoardItemCardDelegate::gripRect(const QRect &rect)
{
    const QRect card = cardRect(rect);
    return {card.left() + 4, card.center().y() - 12, 24, 24};
}

void BoardItemCardDelegate::setDrag(int draggedRow, int dropPlace)
{
    // Only stores the values; no repaint is requested here, so the caller has to update the view
    // for them to show.
    m_dragged = draggedRow;
    m_dropPlace = dropPlace;
}

void BoardItemCardDelegate::paint(QPainter *painter,
                                  const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const global::Theme::Colors &colors = global::Theme::colors();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect;
    // Half a pixel inwards puts the centre of a 1 pixel outline on pixel centres, which keeps
    // antialiased straight edges sharp.
    const QRectF card = QRectF(cardRect(rect)).adjusted(0.5, 0.5, -0.5, -0.5);
    // With no drag m_dragged is -1, which no valid row matches.
    if (index.row() == m_dragged)
        painter->setOpacity(0.45);
    // A low shadow under the card.
    painter->setPen(Qt::NoPen);
    painter->setBrush(global::Theme::withAlpha(colors.shadow, 0.10));
    painter->drawRoundedRect(card.translated(0, 2), radius, radius);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    painter->setBrush(hovered ? colors.surfaceContainerLow : colors.surface);
    painter->setPen(QPen(focused ? colors.primary : colors.outlineVariant, focused ? 2 : 1));
    painter->drawRoundedRect(card, radius, radius);

    int left = int(card.left()) + pad;
    if (m_reorderable) {
        const QRect grip = gripRect(rect);
        painter->drawPixmap(grip,
                            global::IconFont::pixmap(QStringLiteral("drag-vertical"),
                                                     colors.onSurfaceVariant,
                                                     24,
                                                     painter->device()->devicePixelRatioF()));
        // The circle starts after the grip: x 35 instead of 16 in a row at x 0.
        left = grip.right() + 4;
    }
    const QRectF circle(left, card.center().y() - dot / 2.0, dot, dot);
    painter->setPen(Qt::NoPen);
    painter->setBrush(index.data(BoardItemListModel::ColorRole).value<QColor>());
    painter->drawEllipse(circle);

    const QRect edit = editRect(rect);
    const QRect remove = deleteRect(rect);
    const int textLeft = int(circle.right()) + pad;
    QFont title = global::Theme::font(14, QFont::Medium);
    // The name may run up to 8 pixels before the edit button. In a very narrow row that difference
    // turns negative, so the width is held at 0.
    drawElidedText(
        painter,
        QRect(
            textLeft, int(card.top()), std::max(0, edit.left() - 8 - textLeft), int(card.height())),
        index.data(BoardItemListModel::NameRole).toString(),
        title,
        colors.onSurface);
    const qreal ratio = painter->device()->devicePixelRatioF();
    painter->drawPixmap(
        edit.center().x() - 11,
        edit.center().y() - 11,
        global::IconFont::pixmap(QStringLiteral("pencil"), QColor::fromRgba(editBlue), 22, ratio));
    painter->drawPixmap(
        remove.center().x() - 11,
        remove.center().y() - 11,
        global::IconFont::pixmap(QStringLiteral("delete"), colors.error, 22, ratio));
    // The drop line below must be drawn at full strength even when this is the dimmed row.
    painter->setOpacity(1.0);

    // Where the dragged card would land: a line in the gap above this row, or below the last.
    if (m_dragged >= 0 && m_dropPlace >= 0) {
        const int rows = index.model()->rowCount();
        // -1 means that no line belongs to this row. A place from 0 to rows - 1 is marked by the
        // row of that number at its top; the place after the last row has no row of its own, so
        // the last row marks it at its bottom. With 3 rows, place 3 is drawn by row 2.
        int y = -1;
        if (m_dropPlace == index.row())
            y = rect.top() + 1;
        else if (m_dropPlace == rows && index.row() == rows - 1)
            y = rect.bottom() - 1;
        if (y >= 0) {
            painter->setPen(QPen(colors.primary, 3, Qt::SolidLine, Qt::RoundCap));
            painter->drawLine(rect.left() + 8, y, rect.right() - 8, y);
        }
    }
    painter->restore();
}

} // namespace pelorin::board
