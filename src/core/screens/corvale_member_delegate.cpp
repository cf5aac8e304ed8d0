/*
 * Lays out and paints member rows in a wide form or a stacked narrow form, chosen by m_narrow. The
 * texts, picture and editability come from the model's roles through the index. The rectangle
 * methods build on one another: trailingLine() places the strip for the role and button, and
 * deleteRect(), selectorRect() and roleRect() cut their parts from it. The list view asks the same
 * public methods where to place its clickable controls, so a change in the geometry moves the
 * painting and the press areas together.
 */
#include "corvale_member_delegate.h"

#include "core/screens/corvale_member_list_model.h"
#include "global/widgets/drop_down_look.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/name_circle.h"
#include "global/widgets/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace pelorin::core {

namespace {

constexpr int avatarSize = 40;
constexpr int buttonSize = 32;
constexpr int selectorWidth = 132;
constexpr int gap = 8;
const QColor danger(global::Theme::Shade::red700);
const QColor grey(global::Theme::Shade::grey700);

bool hasSelector(const QModelIndex &index)
{
    // One flag decides both the selector and the delete button, so a row has both or neither.
    return index.data(CorvaleMemberListModel::EditableRole).toBool();
}

void paintAvatar(QPainter *painter, const QRect &rect, const QModelIndex &index, bool picture)
{
    const QImage image = picture ? index.data(Qt::DecorationRole).value<QImage>() : QImage();
    if (!image.isNull()) {
        // The clip and render hint must be undone, or the circle would cut off the text painted
        // after the avatar.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect));
        painter->setClipPath(circle);
        painter->drawImage(rect, image);
        painter->restore();
    } else {
        QFont font = painter->font();
        // Scales the initial with the circle: 40 px high gives a 16 px font.
        font.setPixelSize(rect.height() * 2 / 5);
        font.setBold(true);
        global::paintNameCircle(painter,
                                rect,
                                index.data(CorvaleMemberListModel::NameRole).toString(),
                                index.data(CorvaleMemberListModel::InitialRole).toString(),
                                font);
    }
}

} // namespace

QRect CorvaleMemberDelegate::trailingLine(const QRect &rect) const
{
    // Narrow rows keep this line at the bottom. In a row 124 high it starts at 124 - 1 - 8 - 32 =
    // 83, below the email, which ends before 70.
    if (m_narrow)
        return QRect(
            rect.left() + gap, rect.bottom() - 8 - buttonSize, rect.width() - 2 * gap, buttonSize);
    return QRect(rect.left(), rect.center().y() - buttonSize / 2, rect.width() - gap, buttonSize);
}

QRect CorvaleMemberDelegate::deleteRect(const QRect &rect, const QModelIndex &index) const
{
    if (!hasSelector(index))
        return {};
    const QRect line = trailingLine(rect);
    // QRect::right() is the last pixel inside, hence the + 1. A narrow row 300 wide at x 0 has a
    // line from 8 to 291 and a button from 260 to 291.
    return QRect(line.right() - buttonSize + 1, line.top(), buttonSize, buttonSize);
}

QRect CorvaleMemberDelegate::selectorRect(const QRect &rect, const QModelIndex &index) const
{
    if (!hasSelector(index))
        return {};
    const QRect line = trailingLine(rect);
    // Leaves room for the button and a gap. With the line ending at 591 the wide selector spans
    // 420 to 551 and the button starts at 560.
    const int right = line.right() - buttonSize - gap;
    if (m_narrow)
        return QRect(
            line.left(), line.top(), std::min(selectorWidth, right - line.left()), line.height());
    return QRect(right - selectorWidth + 1, line.top(), selectorWidth, line.height());
}

QRect CorvaleMemberDelegate::roleRect(const QRect &rect, const QModelIndex &index) const
{
    // Locked rows have no button, so their role text may run to the end of the line.
    if (hasSelector(index))
        return selectorRect(rect, index);
    const QRect line = trailingLine(rect);
    if (m_narrow)
        return line;
    return QRect(line.right() - selectorWidth + 1, line.top(), selectorWidth, line.height());
}

void CorvaleMemberDelegate::paint(QPainter *painter,
                                  const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    paintRowBackground(painter, option);
    const QRect rect = option.rect;
    const QString name = index.data(CorvaleMemberListModel::NameRole).toString();
    const bool manager = index.data(CorvaleMemberListModel::ManagerViewRole).toBool();
    const bool editable = hasSelector(index);
    QFont nameFont = option.font;
    nameFont.setWeight(QFont::DemiBold);
    QFont small = option.font;
    const QColor text = global::Theme::colors().onSurface;

    int textLeft = 0;
    if (m_narrow) {
        const QRect avatar(rect.left() + gap, rect.top() + gap, avatarSize, avatarSize);
        // The narrow form shows the name circle even when a picture has been loaded.
        paintAvatar(painter, avatar, index, false);
        textLeft = avatar.right() + 1 + gap;
        drawElidedText(painter,
                       QRect(textLeft, avatar.top(), rect.right() - gap - textLeft, avatarSize),
                       name,
                       nameFont,
                       text);
        small.setPixelSize(12);
        drawElidedText(
            painter,
            QRect(rect.left() + gap, avatar.bottom() + 1 + 4, rect.width() - 2 * gap, 18),
            index.data(CorvaleMemberListModel::EmailRole).toString(),
            small,
            grey);
        painter->save();
        painter->setPen(global::Theme::colors().outlineVariant);
        painter->drawLine(rect.left() + gap, rect.bottom(), rect.right() - gap, rect.bottom());
        painter->restore();
    } else {
        const QRect avatar(
            rect.left() + gap, rect.center().y() - avatarSize / 2, avatarSize, avatarSize);
        paintAvatar(painter, avatar, index, true);
        textLeft = avatar.right() + 1 + 12;
        const int trailing = roleRect(rect, index).left() - gap;
        // Keeps the width from going negative when the role starts left of the text. In an
        // editable row 600 wide it is 412 - 60 = 352.
        const int width = std::max(0, trailing - textLeft);
        drawElidedText(
            painter, QRect(textLeft, rect.center().y() - 20, width, 20), name, nameFont, text);
        drawElidedText(painter,
                       QRect(textLeft, rect.center().y(), width, 20),
                       index.data(CorvaleMemberListModel::SubtitleRole).toString(),
                       small,
                       grey);
    }

    const QString roleText = index.data(CorvaleMemberListModel::RoleTextRole).toString();
    if (editable) {
        // The kit's drop-down, as the dialog's other role picker.
        global::DropDownLook::paint(painter, selectorRect(rect, index), roleText, option.font);
        const QRect remove = deleteRect(rect, index);
        // The pixmap is made for the device's pixel ratio, so the icon stays sharp when drawn into
        // its 22 px logical square.
        const QPixmap bin = global::IconFont::pixmap(
            QStringLiteral("delete"), danger, 22, painter->device()->devicePixelRatioF());
        // QRect::center() rounds down: in the 32 px button it lies at offset 15, so the icon
        // starts at 5 and leaves 5 px on both sides.
        painter->drawPixmap(QRect(remove.center().x() - 10, remove.center().y() - 10, 22, 22), bin);
    } else {
        QFont roleFont = option.font;
        // A manager gets here just for locked rows, so bold marks a role that a manager cannot
        // change.
        roleFont.setBold(manager);
        drawElidedText(painter,
                       roleRect(rect, index),
                       roleText,
                       roleFont,
                       text,
                       m_narrow ? Qt::AlignLeft | Qt::AlignVCenter
                                : Qt::AlignRight | Qt::AlignVCenter);
    }
}

QSize CorvaleMemberDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // CorvaleMemberListView::rowsHeight() multiplies the same constants by the row count, so both
    // must use the same height for a form.
    return QSize(option.rect.width(), m_narrow ? narrowHeight : wideHeight);
}

} // namespace pelorin::core
