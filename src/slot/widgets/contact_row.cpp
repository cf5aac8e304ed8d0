/*
 * Paints a contact as two lines of text with an icon at the right, straight from the model's
 * roles. sizeHint reserves the row and the gap below it, and paint takes that gap off first, so
 * the highlight and the contents cover only the row itself. The name and address are centred as
 * one block and cut with an ellipsis before they reach the icon.
 */
#include "contact_row.h"

#include "contact_list_model.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "slot_look.h"

#include <QPainter>

namespace pelorin::slot {

namespace {
constexpr int gap = 12;
constexpr int paddingX = 16;
constexpr int rowHeight = 64;
constexpr int nameSize = 16;
constexpr int emailSize = 14;
constexpr int iconSize = 24;
} // namespace

QSize ContactRow::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // 64 for the row and 12 for the gap make each item 76 high.
    return {240, rowHeight + gap};
}

void ContactRow::paint(QPainter *painter,
                       const QStyleOptionViewItem &option,
                       const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF row = QRectF(option.rect).adjusted(0, 0, 0, -gap);
    const global::Theme::Colors &colors = global::Theme::colors();
    // Keyboard focus gets the same tint as the mouse, so the current row shows either way.
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(global::Theme::withAlpha(colors.onSurface, 0.05));
        painter->drawRoundedRect(row, 8, 8);
    }
    // The right side gives up 16 + 24 + 16 = 56 for padding, icon and a gap before it, so a row
    // 240 wide leaves 168 for text.
    const QRectF text = row.adjusted(paddingX, 10, -(paddingX + iconSize + 16), -10);
    const QFont nameFont = SlotLook::font(nameSize);
    const QFont emailFont = SlotLook::font(emailSize);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics emailMetrics(emailFont);
    // With line heights of 22 and 18 in the 44 available, the block starts 2 below the top of the
    // text area.
    const qreal top =
        text.top() + (text.height() - nameMetrics.height() - emailMetrics.height()) / 2;
    painter->setFont(nameFont);
    painter->setPen(colors.onSurface);
    painter->drawText(QRectF(text.left(), top, text.width(), nameMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(index.data(ContactListModel::NameRole).toString(),
                                             Qt::ElideRight,
                                             int(text.width())));
    painter->setFont(emailFont);
    painter->setPen(colors.onSurfaceVariant);
    painter->drawText(
        QRectF(text.left(), top + nameMetrics.height(), text.width(), emailMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        emailMetrics.elidedText(
            index.data(ContactListModel::EmailRole).toString(), Qt::ElideRight, int(text.width())));
    const QPixmap send = global::IconFont::pixmap(QStringLiteral("send"),
                                                  colors.onSurfaceVariant,
                                                  iconSize,
                                                  painter->device()->devicePixelRatioF());
    painter->drawPixmap(
        QPointF(row.right() - paddingX - iconSize, row.center().y() - iconSize / 2.0), send);
    painter->restore();
}

} // namespace pelorin::slot
