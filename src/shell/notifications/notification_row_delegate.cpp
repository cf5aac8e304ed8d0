/*
 * Draws one notification as a list row and holds no state between calls. Each paint reads the
 * model's roles afresh, lays the row background first and then places the glyph, from which the
 * text column is measured. The unread flag alone decides the bold title, the narrower text and the
 * dot.
 */
#include "notification_row_delegate.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "shell/notifications/notification_list_model.h"
#include "shell/notifications/notification_menu_item.h"

#include <QPainter>

namespace pelorin::shell {

namespace {

constexpr int sidePadding = 16;
constexpr int glyphSize = 20;
constexpr int dotSize = 8;
constexpr int spacing = 12;

} // namespace

void NotificationRowDelegate::paint(QPainter *painter,
                                    const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    paintRowBackground(painter, option);
    const global::Theme::Colors &colors = global::Theme::colors();
    const QRect rect = option.rect;
    const bool unread = index.data(NotificationListModel::UnreadRole).toBool();
    // The glyph is rendered at the device's pixel ratio, so it stays sharp on a high-density
    // screen.
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QPixmap glyph = global::IconFont::pixmap(
        index.data(NotificationListModel::GlyphRole).toString(), colors.primary, glyphSize, ratio);
    const QRect glyphRect(
        rect.left() + sidePadding, rect.center().y() - glyphSize / 2, glyphSize, glyphSize);
    painter->drawPixmap(glyphRect, glyph);

    // QRect::right() is the last pixel inside, hence the + 1. In a row from 0 to 359 the glyph
    // covers 16 to 35 and the text starts at 48. Its right limit is 343, or 323 when unread, clear
    // of the dot at 336 to 343.
    const int textLeft = glyphRect.right() + 1 + spacing;
    const int textRight = rect.right() - sidePadding - (unread ? dotSize + spacing : 0);
    const int width = std::max(0, textRight - textLeft);
    QFont titleFont = option.font;
    titleFont.setBold(unread);
    drawElidedText(painter,
                   QRect(textLeft, rect.top() + 4, width, rect.height() / 2 - 4),
                   index.data(NotificationListModel::TitleRole).toString(),
                   titleFont,
                   colors.onSurface);
    drawElidedText(painter,
                   QRect(textLeft, rect.center().y(), width, rect.height() / 2 - 4),
                   index.data(NotificationListModel::TargetRole).toString(),
                   option.font,
                   colors.onSurfaceVariant);
    // The painter goes on to other rows, so the hint, pen and brush are put back afterwards.
    if (unread) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.error);
        painter->drawEllipse(QRect(rect.right() - sidePadding - dotSize + 1,
                                   rect.center().y() - dotSize / 2,
                                   dotSize,
                                   dotSize));
        painter->restore();
    }
}

QSize NotificationRowDelegate::sizeHint(const QStyleOptionViewItem &option,
                                        const QModelIndex &) const
{
    return QSize(option.rect.width(), NotificationMenuItem::rowHeight);
}

} // namespace pelorin::shell
