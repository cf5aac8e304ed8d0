#include "participant_row_delegate.h"

#include "global/widgets/avatar.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "meetings/widgets/participant_list_model.h"

#include <QPainter>
#include <QPainterPath>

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
    const QColor background = global::Avatar::colorFor(name);
    const QColor ink = background.lightnessF() > 0.6 ? Qt::black : Qt::white;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(avatar));
    painter->fillPath(circle, background);
    if (initial.isEmpty()) {
        painter->drawPixmap(
            avatar.adjusted(8, 8, -8, -8),
            global::IconFont::pixmap(
                QStringLiteral("account"), ink, 24, painter->device()->devicePixelRatioF()));
    } else {
        QFont font = option.font;
        font.setPixelSize(16);
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(ink);
        painter->drawText(avatar, Qt::AlignCenter, initial);
    }
    painter->restore();
    const int left = avatar.right() + 1 + 16;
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

QSize ParticipantRowDelegate::sizeHint(const QStyleOptionViewItem &option,
                                       const QModelIndex &) const
{
    return QSize(option.rect.width(), rowHeight);
}

} // namespace pelorin::meetings
