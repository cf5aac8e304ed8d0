/*
 * Draws a list row from right to left in terms of space: the delete button is fixed to the right
 * edge, the selector is placed against it, and the name and e-mail get what remains beside the
 * avatar. The two static rect functions are the single source of those positions, for paint as
 * well as for callers that need to know what was clicked. The selector is only a picture of a
 * drop-down; nothing here opens one.
 */
#include "board_member_delegate.h"

#include "board/widgets/board_member_list_model.h"
#include "global/widgets/drop_down_look.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/name_circle.h"
#include "global/widgets/theme.h"

#include <QPainter>

namespace pelorin::board {

namespace {

constexpr int avatarSize = 40;
constexpr int buttonSize = 32;
constexpr int selectorWidth = 120;
constexpr int gap = 8;

} // namespace

QRect BoardMemberDelegate::deleteRect(const QRect &rect)
{
    // The + 1 makes up for right() being the last pixel inside. In a row 400 wide at x 0 the
    // button covers 360 to 391, which leaves the gap of 8.
    return QRect(rect.right() - gap - buttonSize + 1,
                 rect.center().y() - buttonSize / 2,
                 buttonSize,
                 buttonSize);
}

QRect BoardMemberDelegate::selectorRect(const QRect &rect)
{
    const QRect remove = deleteRect(rect);
    // Shares the button's top and height, so both stand on one line; in the same row it covers 232
    // to 351.
    return QRect(remove.left() - gap - selectorWidth, remove.top(), selectorWidth, buttonSize);
}

void BoardMemberDelegate::paint(QPainter *painter,
                                const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const global::Theme::Colors &colors = global::Theme::colors();
    painter->save();
    paintRowBackground(painter, option);
    const QRect rect = option.rect;
    painter->setRenderHint(QPainter::Antialiasing);
    // The avatar.
    const QString name = index.data(BoardMemberListModel::NameRole).toString();
    const QRect avatar(
        rect.left() + 12, rect.center().y() - avatarSize / 2, avatarSize, avatarSize);
    QFont initial = option.font;
    initial.setPixelSize(16);
    initial.setBold(true);
    global::paintNameCircle(
        painter, avatar, name, index.data(BoardMemberListModel::InitialRole).toString(), initial);
    // Name and e-mail, cut to the room left of the selector.
    const QRect selector = selectorRect(rect);
    const int left = avatar.right() + 12;
    // For a row 400 wide the avatar ends at 51 and the text starts at 63, so 232 - 8 - 63 = 161
    // pixels remain. The lower bound of 0 covers rows too narrow for any text.
    const int width = std::max(0, selector.left() - gap - left);
    QFont title = option.font;
    title.setWeight(QFont::DemiBold);
    // The two text lines take 10 to 31 and 32 to 51 below the row's top, so they meet without
    // overlapping.
    drawElidedText(painter, QRect(left, rect.top() + 10, width, 22), name, title, colors.onSurface);
    drawElidedText(painter,
                   QRect(left, rect.top() + 32, width, 20),
                   index.data(BoardMemberListModel::EmailRole).toString(),
                   option.font,
                   colors.onSurfaceVariant);
    // The role selector: the kit's drop-down showing the role.
    global::DropDownLook::paint(
        painter, selector, index.data(BoardMemberListModel::RoleTextRole).toString(), option.font);
    const QRect remove = deleteRect(rect);
    painter->drawPixmap(remove.center().x() - 10,
                        remove.center().y() - 10,
                        global::IconFont::pixmap(QStringLiteral("delete"), colors.error, 20));
    // The divider.
    painter->setPen(QPen(colors.outlineVariant, 1));
    painter->drawLine(rect.left() + 12, rect.bottom(), rect.right() - 12, rect.bottom());
    painter->restore();
}

} // namespace pelorin::board
