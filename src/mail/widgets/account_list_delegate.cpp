/*
 * Paints an account row by hand and answers where its close button lies. paint reads name and
 * email through the model's roles, then places things from the outside in: the avatar from the
 * row's left edge, the button from closeButtonRect, and the text in what remains between them. The
 * drawer hands the same closeButtonRect to its row controls, so the painted cross and the
 * clickable area come from one formula. rowHeight likewise feeds both sizeHint and the drawer's
 * limit on the list's height.
 */
#include "account_list_delegate.h"

#include "account_list_model.h"
#include "first_character.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "mail_look.h"

#include <QPainter>

#include <algorithm>

namespace pelorin::mail {

namespace {
constexpr int padding = 16;
constexpr int avatarSize = 40;
constexpr int closeSize = 28;
} // namespace

int AccountListDelegate::rowHeight()
{
    return 64;
}

QRect AccountListDelegate::closeButtonRect(const QRect &rowRect)
{
    // The 4 shifts the button into the right padding. QRect::right() is the last pixel inside, so
    // a 304 by 64 row at 0, 0 gives x = 303 - 16 - 28 + 4 = 263 and y = 31 - 14 = 17.
    return {rowRect.right() - padding - closeSize + 4,
            rowRect.center().y() - closeSize / 2,
            closeSize,
            closeSize};
}

QSize AccountListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {std::max(option.rect.width(), 200), rowHeight()};
}

void AccountListDelegate::paint(QPainter *painter,
                                const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const QString name = index.data(AccountListModel::NameRole).toString();
    const QString email = index.data(AccountListModel::EmailRole).toString();
    const QRect rect = option.rect;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(rect, QColor(global::Theme::Shade::grey100));
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(MailLook::blue(), 2));
        painter->setBrush(Qt::NoBrush);
        // The 2 pixel pen straddles its path, so an inset of 1 keeps the whole stroke inside the
        // row.
        painter->drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    }

    const QRect avatar(
        rect.left() + padding, rect.center().y() - avatarSize / 2, avatarSize, avatarSize);
    painter->setPen(Qt::NoPen);
    painter->setBrush(MailLook::blue());
    painter->drawEllipse(avatar);
    painter->setPen(Qt::white);
    painter->setFont(MailLook::font(16, QFont::Bold));
    painter->drawText(avatar, Qt::AlignCenter, firstCharacter(name));

    const QRect close = closeButtonRect(rect);
    const int textLeft = avatar.right() + 16;
    // In a row 304 wide, the avatar ends at 55, the text starts at 71 and the button at 263, which
    // leaves 263 - 8 - 71 = 184. The lower bound of 0 keeps a very narrow row from giving a
    // negative width to elide to.
    const int textWidth = std::max(0, close.left() - 8 - textLeft);
    const QFont titleFont = MailLook::font(15, QFont::Medium);
    const QFont subtitleFont = MailLook::font(13);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int subtitleHeight = QFontMetrics(subtitleFont).height();
    const int top = rect.center().y() - (titleHeight + subtitleHeight) / 2;
    painter->setPen(option.palette.color(QPalette::Text));
    painter->setFont(titleFont);
    painter->drawText(QRect(textLeft, top, textWidth, titleHeight),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(titleFont).elidedText(name, Qt::ElideRight, textWidth));
    painter->setPen(MailLook::grey());
    painter->setFont(subtitleFont);
    painter->drawText(QRect(textLeft, top + titleHeight, textWidth, subtitleHeight),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(subtitleFont).elidedText(email, Qt::ElideRight, textWidth));

    const QPixmap cross = global::IconFont::pixmap(
        QStringLiteral("close"), MailLook::grey(), 18, painter->device()->devicePixelRatioF());
    if (!cross.isNull()) {
        // The pixmap is made at the device's pixel ratio, so it is centred by its logical size,
        // not its pixel count.
        const QSize logical = cross.deviceIndependentSize().toSize();
        painter->drawPixmap(
            QRect(close.center() - QPoint(logical.width() / 2, logical.height() / 2), logical),
            cross);
    }
    painter->restore();
}

} // namespace pelorin::mail
