/*
 * Draws a participant row from the model's roles: the background first, then the avatar and two
 * lines of text on top of it. Positions are worked out from the row's rectangle on each call, so
 * nothing is kept between rows.
 */
#include "participant_row_delegate.h"

#include "global/widgets/name_circle.h"
#include "global/widgets/theme.h"
#include "meetings/widgets/participant_list_model.h"

#include <QPainter>

namespace pelorin::meetings {

void ParticipantRowDelegate::paint(QPainter *painter,
                                   const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    paintRowBackground(painter, option);
    const QRect rect = option.rect;
    const QString name = index.data(ParticipantListModel::NameRole).toString();
    const QString initial = index.data(ParticipantListModel::InitialRole).toString();
    const QRect avatar(rect.left() + 16, rect.center().y() - 20, 40, 40);
    QFont initialFont = option.font;
    initialFont.setPixelSize(16);
    initialFont.setBold(true);
    global::paintNameCircle(painter, avatar, name, initial, initialFont);
    // right() is the last pixel inside a QRect, hence the + 1: in a row starting at 0 the avatar
    // covers 16 to 55 and the text starts at 72.
    const int left = avatar.right() + 1 + 16;
    // A row too narrow for text gives 0, not a negative width.
    const int width = std::max(0, rect.right() - 16 - left);
    QFont nameFont = option.font;
    nameFont.setWeight(QFont::DemiBold);
    drawElidedText(painter,
                   QRect(left, rect.center().y() - 20, width, 20),
                   name,
                   nameFont,
                   global::Theme::colors().onSurface);
    drawElidedText(painter,
                   QRect(left, rect.center().y(), width, 20),
                   index.data(ParticipantListModel::SubtitleRole).toString(),
                   option.font,
                   global::Theme::colors().onSurfaceVariant);
}

} // namespace pelorin::meetings
