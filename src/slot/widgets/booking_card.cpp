/*
 * Lays out a booking card by hand from font metrics and fixed gaps, without child widgets.
 * sizeHint gives the view a row height, which cardHeight adds up from the same parts that paint
 * later steps through; cardRect then takes the margins and the gap off the row again. paint reads
 * its values through BookingListModel's roles and moves a running y down the card. A gap, font or
 * row changed in paint must be changed in cardHeight too, or the buttons no longer end at the
 * bottom padding.
 */
#include "booking_card.h"

#include "booking_list_model.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "platform/date_format/date_format.h"
#include "slot_look.h"

#include <QPainter>

#include <algorithm>

namespace pelorin::slot {

namespace {
constexpr int cardMargin = 4;
constexpr int padding = 16;
constexpr int chipTextSize = 12;
constexpr int chipPaddingX = 10;
constexpr int chipPaddingY = 4;
constexpr int dateTextSize = 13;
constexpr int titleSize = 16;
constexpr int detailSize = 14;
constexpr int iconSize = 16;
constexpr int buttonHeight = 36;
constexpr int buttonTextSize = 14;

int lineHeight(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    return QFontMetrics(SlotLook::font(pixelSize, weight)).height();
}

int chipHeight()
{
    return lineHeight(chipTextSize) + 2 * chipPaddingY;
}

// Asks for the pixmap at the pixel ratio of the device being painted on, so the icon suits
// high-density screens.
void drawIcon(QPainter *painter, const QString &name, const QPointF &topLeft, const QColor &color)
{
    const QPixmap pixmap =
        global::IconFont::pixmap(name, color, iconSize, painter->device()->devicePixelRatioF());
    painter->drawPixmap(topLeft, pixmap);
}
} // namespace

BookingCard::BookingCard(int gap, int sideMargin, QObject *parent)
    : PaintedRowDelegate(parent)
    , m_gap(gap)
    , m_sideMargin(sideMargin)
{}

QColor BookingCard::statusColor(const QString &status)
{
    if (status == QLatin1String("Completed"))
        return QColor(global::Theme::Shade::green500);
    if (status == QLatin1String("Confirmed"))
        return QColor(global::Theme::Shade::blue500);
    if (status == QLatin1String("Pending"))
        return QColor(global::Theme::Shade::orange500);
    return QColor(global::Theme::Shade::grey500);
}

// BookingListModel uses this for its accessible text as well, so the painted and the spoken date
// agree.
QString BookingCard::dateText(const QDateTime &date)
{
    return platform::DateFormat::format(date, QStringLiteral("MMM dd, yyyy"));
}

QString BookingCard::participantsLine(const QStringList &participants,
                                      const QFontMetrics &metrics,
                                      int width)
{
    return metrics.elidedText(participants.join(QStringLiteral(", ")), Qt::ElideRight, width);
}

// Sums the card from top to bottom: padding, chip and date row, 12, title, 8, detail row, 12,
// buttons, padding. With rows of 22, 20 and 18 that is 16 + 22 + 12 + 20 + 8 + 18 + 12 + 36 + 16 =
// 160.
int BookingCard::cardHeight() const
{
    const int detailRow = std::max(iconSize, lineHeight(detailSize));
    return padding + std::max(chipHeight(), lineHeight(dateTextSize)) + 12
           + lineHeight(titleSize, QFont::DemiBold) + 8 + detailRow + 12 + buttonHeight + padding;
}

// Undoes the extra room that sizeHint adds. With a gap of 12 and a card height of 160 the row is
// 160 + 8 + 12 = 180 high; taking 4 off the top and 16 off the bottom leaves 160 again.
QRectF BookingCard::cardRect(const QRect &itemRect) const
{
    return QRectF(itemRect).adjusted(
        m_sideMargin + cardMargin, cardMargin, -(m_sideMargin + cardMargin), -(cardMargin + m_gap));
}

QSize BookingCard::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The width leaves 200 for the card once both side margins are taken off.
    return {2 * (m_sideMargin + cardMargin) + 200, cardHeight() + 2 * cardMargin + m_gap};
}

void BookingCard::paint(QPainter *painter,
                        const QStyleOptionViewItem &option,
                        const QModelIndex &index) const
{
    // The painter is shared with the other rows, so its pen, brush, font and render hints are put
    // back by the restore at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect(option.rect);
    SlotLook::paintSurface(*painter, card, 12, 1, Qt::white);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(global::Theme::colors().primary, 2));
        painter->setBrush(Qt::NoBrush);
        // The inset of 1 keeps the 2-wide focus ring inside the card's edge.
        painter->drawRoundedRect(card.adjusted(1, 1, -1, -1), 12, 12);
    }
    const QRectF inner = card.adjusted(padding, padding, -padding, -padding);
    const QColor grey = QColor::fromRgba(SlotLook::secondaryText);
    const QColor ink = global::Theme::colors().onSurface;

    // Status chip and date.
    const QString status = index.data(BookingListModel::StatusRole).toString();
    const QFont chipFont = SlotLook::font(chipTextSize, QFont::Medium);
    const int chipWidth = QFontMetrics(chipFont).horizontalAdvance(status) + 2 * chipPaddingX;
    // The row is as high as the taller of chip and date, the same maximum that cardHeight uses;
    // the chip is centred in it.
    const int topRow = std::max(chipHeight(), lineHeight(dateTextSize));
    const QRectF chip(
        inner.left(), inner.top() + (topRow - chipHeight()) / 2.0, chipWidth, chipHeight());
    painter->setPen(Qt::NoPen);
    painter->setBrush(statusColor(status));
    painter->drawRoundedRect(chip, 20, 20);
    painter->setFont(chipFont);
    painter->setPen(Qt::white);
    painter->drawText(chip, Qt::AlignCenter, status);
    painter->setFont(SlotLook::font(dateTextSize));
    painter->setPen(grey);
    // The date gets what the chip leaves over, less a gap of 8, and is aligned to the right edge.
    painter->drawText(
        QRectF(chip.right() + 8, inner.top(), inner.right() - chip.right() - 8, topRow),
        Qt::AlignRight | Qt::AlignVCenter,
        dateText(index.data(BookingListModel::DateRole).toDateTime()));
    qreal y = inner.top() + topRow + 12;

    // Title.
    const QFont titleFont = SlotLook::font(titleSize, QFont::DemiBold);
    const QFontMetrics titleMetrics(titleFont);
    painter->setFont(titleFont);
    painter->setPen(ink);
    painter->drawText(QRectF(inner.left(), y, inner.width(), titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(BookingListModel::TitleRole).toString(),
                                              Qt::ElideRight,
                                              int(inner.width())));
    y += titleMetrics.height() + 8;

    // Duration and participants.
    const QFont detailFont = SlotLook::font(detailSize);
    const QFontMetrics detailMetrics(detailFont);
    const int detailRow = std::max(iconSize, detailMetrics.height());
    painter->setFont(detailFont);
    drawIcon(
        painter, QStringLiteral("clock"), {inner.left(), y + (detailRow - iconSize) / 2.0}, grey);
    const QString duration = index.data(BookingListModel::DurationRole).toString();
    qreal x = inner.left() + iconSize + 8;
    painter->setPen(grey);
    // The extra pixel gives the text some slack, as drawText clips to its rectangle; x moves on by
    // the measured width alone.
    painter->drawText(QRectF(x, y, detailMetrics.horizontalAdvance(duration) + 1, detailRow),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      duration);
    x += detailMetrics.horizontalAdvance(duration) + 16;
    drawIcon(
        painter, QStringLiteral("account-multiple"), {x, y + (detailRow - iconSize) / 2.0}, grey);
    x += iconSize + 8;
    // On a narrow card x can pass the right edge, and the clamp keeps the width from going
    // negative. With an inner width of 300 and a duration 50 wide, x stands 16 + 8 + 50 + 16 + 16
    // + 8 = 114 in, which leaves 186 for the names.
    const int room = std::max(0, int(inner.right() - x));
    painter->drawText(
        QRectF(x, y, room, detailRow),
        Qt::AlignLeft | Qt::AlignVCenter,
        participantsLine(
            index.data(BookingListModel::ParticipantsRole).toStringList(), detailMetrics, room));
    y += detailRow + 12;

    // "View Details" (outlined) and "Join" (filled); both are inert.
    const qreal buttonWidth = (inner.width() - 8) / 2.0;
    const QRectF details(inner.left(), y, buttonWidth, buttonHeight);
    const QRectF join(details.right() + 8, y, buttonWidth, buttonHeight);
    const QColor blue = QColor::fromRgba(SlotLook::actionBlue);
    painter->setFont(SlotLook::font(buttonTextSize, QFont::Medium));
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(global::Theme::colors().outline, 1));
    // Half a pixel of inset centres the 1-wide outline on pixels and keeps it within the button;
    // the radius of 18 is half the button height, which rounds the ends fully.
    painter->drawRoundedRect(details.adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    painter->setPen(blue);
    painter->drawText(details, Qt::AlignCenter, QStringLiteral("View Details"));
    painter->setPen(Qt::NoPen);
    painter->setBrush(blue);
    painter->drawRoundedRect(join, 18, 18);
    painter->setPen(Qt::white);
    painter->drawText(join, Qt::AlignCenter, QStringLiteral("Join"));
    painter->restore();
}

} // namespace pelorin::slot
