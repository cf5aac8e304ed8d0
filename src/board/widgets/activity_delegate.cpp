/*
 * Paints a row from fixed offsets: the avatar is placed from the left edge, the time from the
 * right, and the two text lines share the width between them. The texts come from the model's
 * roles, so nothing is formatted here.
 */
#include "activity_delegate.h"

#include "board/widgets/activity_list_model.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace pelorin::board {

namespace {

constexpr int avatarSize = 40;
constexpr int timeWidth = 90;

} // namespace

void ActivityDelegate::paint(QPainter *painter,
                             const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const global::Theme::Colors &colors = global::Theme::colors();
    // Pairs with the restore at the end, so the pen and the antialiasing set here do not leak into
    // the next row.
    painter->save();
    paintRowBackground(painter, option);
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect;
    const QRect avatar(
        rect.left() + 12, rect.center().y() - avatarSize / 2, avatarSize, avatarSize);
    QPainterPath circle;
    circle.addEllipse(QRectF(avatar));
    painter->fillPath(circle, QColor(0xC5, 0xCA, 0xE9));
    // Half of the 22 pixel icon is 11, which centres it in the circle.
    painter->drawPixmap(avatar.center().x() - 11,
                        avatar.center().y() - 11,
                        global::IconFont::pixmap(
                            QStringLiteral("flash"), QColor(global::Theme::Shade::indigo500), 22));
    const int left = avatar.right() + 14;
    const QRect time(rect.right() - 12 - timeWidth, rect.top(), timeWidth, rect.height());
    // In a row 400 wide starting at 0, the avatar ends at pixel 51, left is 65 and the time starts
    // at 297, so 224 remain. In a very narrow row the difference turns negative and is held at 0.
    const int width = std::max(0, time.left() - 8 - left);
    QFont title = option.font;
    title.setPixelSize(15);
    title.setWeight(QFont::DemiBold);
    // The details take 10 to 34 and the user 34 to 54 of the 64 pixel row; a larger font size has
    // to fit these heights.
    drawElidedText(painter,
                   QRect(left, rect.top() + 10, width, 24),
                   index.data(ActivityListModel::DetailsRole).toString(),
                   title,
                   colors.onSurface);
    QFont small = option.font;
    small.setPixelSize(13);
    drawElidedText(painter,
                   QRect(left, rect.top() + 34, width, 20),
                   index.data(ActivityListModel::UserRole).toString(),
                   small,
                   QColor(global::Theme::Shade::grey700));
    QFont tiny = option.font;
    tiny.setPixelSize(12);
    drawElidedText(painter,
                   time,
                   index.data(ActivityListModel::TimeRole).toString(),
                   tiny,
                   colors.onSurfaceVariant,
                   Qt::AlignRight | Qt::AlignVCenter);
    painter->setPen(QPen(colors.outlineVariant, 1));
    painter->drawLine(rect.left() + 12, rect.bottom(), rect.right() - 12, rect.bottom());
    painter->restore();
}

} // namespace pelorin::board
