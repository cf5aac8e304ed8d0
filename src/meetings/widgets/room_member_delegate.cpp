/*
 * Paints one member row, laid out from the right edge inwards: the delete button, the role, then
 * the name in what is left. The model's roles decide which parts a row has. deleteRect() and
 * selectorRect() give an empty rect for a part the row lacks, and paint() takes its positions from
 * the same areas, so the rects match what is drawn.
 */
#include "room_member_delegate.h"

#include "global/widgets/drop_down_look.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "meetings/widgets/room_member_list_model.h"

#include <QPainter>

namespace pelorin::meetings {

namespace {

constexpr int buttonSize = 32;
constexpr int selectorWidth = 128;
constexpr int gap = 8;
const QColor danger(global::Theme::Shade::red700);
const QColor grey(global::Theme::Shade::grey700);

QRect deleteArea(const QRect &rect)
{
    return QRect(rect.right() - gap - buttonSize + 1,
                 rect.center().y() - buttonSize / 2,
                 buttonSize,
                 buttonSize);
}

// Placed from the delete button's left edge when there is one. In a row from 0 to 399 the button
// takes 360 to 391 and the role 225 to 352, which ends the name at 217.
QRect roleArea(const QRect &rect, bool removable)
{
    const int right = removable ? deleteArea(rect).left() - gap : rect.right() - gap;
    return QRect(
        right - selectorWidth + 1, rect.center().y() - buttonSize / 2, selectorWidth, buttonSize);
}

} // namespace

QRect RoomMemberDelegate::deleteRect(const QRect &rect, const QModelIndex &index) const
{
    if (!index.data(RoomMemberListModel::RemovableRole).toBool())
        return {};
    return deleteArea(rect);
}

QRect RoomMemberDelegate::selectorRect(const QRect &rect, const QModelIndex &index) const
{
    if (!index.data(RoomMemberListModel::SelectorRole).toBool())
        return {};
    return roleArea(rect, true);
}

void RoomMemberDelegate::paint(QPainter *painter,
                               const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    paintRowBackground(painter, option);
    const QRect rect = option.rect;
    const QColor text = global::Theme::colors().onSurface;
    const bool removable = index.data(RoomMemberListModel::RemovableRole).toBool();
    const bool selector = index.data(RoomMemberListModel::SelectorRole).toBool();
    const QString roleText = index.data(RoomMemberListModel::RoleTextRole).toString();

    // Without the edit right the row has no role column: the name takes the width.
    const int textRight = removable ? roleArea(rect, true).left() - gap : rect.right() - gap;
    const int textLeft = rect.left() + 16;
    // In a narrow row the role area can reach past the text's left edge: a removable row of 150
    // gives -33 - 16 = -49, which becomes 0 here.
    const int width = std::max(0, textRight - textLeft);
    QFont nameFont = option.font;
    nameFont.setWeight(QFont::DemiBold);
    const QString email = index.data(RoomMemberListModel::EmailRole).toString();
    const QString name = index.data(RoomMemberListModel::NameRole).toString();
    // Name and email, 20 high each, meet at the row's vertical centre; without an email the name
    // gets the full height.
    if (email.isEmpty()) {
        drawElidedText(
            painter, QRect(textLeft, rect.top(), width, rect.height()), name, nameFont, text);
    } else {
        drawElidedText(
            painter, QRect(textLeft, rect.center().y() - 20, width, 20), name, nameFont, text);
        drawElidedText(
            painter, QRect(textLeft, rect.center().y(), width, 20), email, option.font, grey);
    }

    if (selector) {
        // The kit's drop-down, as the add row's role picker above the list.
        global::DropDownLook::paint(painter, selectorRect(rect, index), roleText, option.font);
    } else if (removable) {
        // Plain text goes where the drop-down would have its own, so roles line up between rows
        // with and without a selector.
        drawElidedText(painter,
                       global::DropDownLook::textRect(roleArea(rect, true)),
                       roleText,
                       option.font,
                       text);
    }
    if (removable) {
        const QRect remove = deleteRect(rect, index);
        const QPixmap bin = global::IconFont::pixmap(
            QStringLiteral("delete"), danger, 22, painter->device()->devicePixelRatioF());
        // An icon of 22 in a button of 32 leaves 5 on each side; center() is 15 from the button's
        // left, so the icon starts at 15 - 10 = 5.
        painter->drawPixmap(QRect(remove.center().x() - 10, remove.center().y() - 10, 22, 22), bin);
    }
    painter->save();
    painter->setPen(global::Theme::colors().outlineVariant);
    painter->drawLine(rect.left() + gap, rect.bottom(), rect.right() - gap, rect.bottom());
    painter->restore();
}

} // namespace pelorin::meetings
