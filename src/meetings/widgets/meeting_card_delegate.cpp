/*
 * Paints a meeting as a card and turns clicks on it into signals; its buttons are drawn, not real
 * widgets. The rect methods work out each place from the card's rectangle alone, and paint,
 * editorEvent and helpEvent all ask them, so that what is drawn, what takes a click and what shows
 * a tooltip stay in step. Moving a button therefore means changing its rect method and nothing
 * else.
 */
#include "meeting_card_delegate.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "meetings/widgets/meeting_list_model.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace pelorin::meetings {

using global::Theme;

namespace {

constexpr int padX = 16;
constexpr int padY = 12;
constexpr int rowHeight = 32;
constexpr int joinWidth = 64;
constexpr int iconButton = 32;
constexpr int copyButton = 28;
// These offsets count from the card's top and build on each other: the start line is at 12 + 32 +
// 6 = 50 and the ID line at 50 + 20 + 6 = 76. The copy button's 28 pixels then end at 104, and
// padY below makes the 116 of cardHeight, which has to be changed along with them.
constexpr int startTop = padY + rowHeight + 6;
constexpr int startHeight = 20;
constexpr int idTop = startTop + startHeight + 6;

QRect inner(const QRect &card)
{
    return card.adjusted(padX, padY, -padX, -padY);
}

} // namespace

MeetingCardDelegate::MeetingCardDelegate(QObject *parent)
    : PaintedRowDelegate(parent)
{}

QRect MeetingCardDelegate::joinRect(const QRect &card)
{
    const QRect area = inner(card);
    // QRect::right() is left + width - 1, hence the + 1. In a card 300 wide at x 0 the inner area
    // runs from 16 to 283, and the button from 220 to 283.
    return {area.right() - joinWidth + 1, area.top(), joinWidth, rowHeight};
}

QRect MeetingCardDelegate::editRect(const QRect &card)
{
    const QRect join = joinRect(card);
    // Placed leftwards from the join button: in the same 300-wide card, 220 - 6 - 32 = 182.
    return {join.left() - 6 - iconButton, join.top(), iconButton, rowHeight};
}

QRect MeetingCardDelegate::titleRect(const QRect &card)
{
    const QRect area = inner(card);
    // The title gets what the buttons leave: 182 - 8 - 16 = 158 pixels in a 300-wide card. Text
    // that is longer is elided when painted.
    return {area.left(), area.top(), editRect(card).left() - 8 - area.left(), rowHeight};
}

QRect MeetingCardDelegate::copyRect(const QRect &card)
{
    const QRect area = inner(card);
    // Counted from the card's top, not the inner area's, because idTop already includes padY.
    return {area.right() - copyButton + 1, card.top() + idTop, copyButton, copyButton};
}

void MeetingCardDelegate::paint(QPainter *painter,
                                const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const auto &colors = Theme::colors();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect;
    // The half pixels put the thin outline on pixel centres, which keeps it sharp. The larger
    // bottom margin makes room for the shadow: drawn 1.5 lower, it ends 1 pixel above the card's
    // bottom edge.
    const QRectF body = QRectF(card).adjusted(1.5, 0.5, -1.5, -2.5);

    // A soft shadow under the card makes it read as raised.
    QPainterPath shadow;
    shadow.addRoundedRect(body.translated(0, 1.5), 12, 12);
    painter->fillPath(shadow, Theme::withAlpha(colors.shadow, 0.12));
    QPainterPath path;
    path.addRoundedRect(body, 12, 12);
    painter->fillPath(path,
                      option.state & QStyle::State_MouseOver ? colors.surfaceContainerLow
                                                             : colors.surfaceContainerLowest);
    // The current card gets the thicker highlight outline only if it is selected as well.
    const bool focused =
        (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Selected);
    painter->setPen(
        QPen(focused ? option.palette.color(QPalette::Highlight) : colors.outlineVariant,
             focused ? 2 : 1));
    painter->drawPath(path);

    const QRect area = inner(card);
    const QRect edit = editRect(card);
    const QRect join = joinRect(card);
    const QRect copy = copyRect(card);
    // Icons are rendered at the device's pixel ratio, so they stay sharp on high-density screens.
    const qreal ratio = painter->device()->devicePixelRatioF();

    drawElidedText(painter,
                   titleRect(card),
                   index.data(Qt::DisplayRole).toString(),
                   Theme::pixelFont(15, QFont::DemiBold),
                   colors.onSurface);
    painter->drawPixmap(
        edit.center().x() - 9,
        edit.center().y() - 9,
        global::IconFont::pixmap(QStringLiteral("pencil"), colors.primary, 18, ratio));

    QPainterPath pill;
    pill.addRoundedRect(QRectF(join).adjusted(0, 2, 0, -2), 15, 15);
    painter->fillPath(pill, QColor(Theme::seedColor));
    painter->setPen(Qt::white);
    painter->setFont(Theme::pixelFont(13, QFont::DemiBold));
    painter->drawText(join, Qt::AlignCenter, QStringLiteral("Join"));

    drawElidedText(painter,
                   QRect(area.left(), card.top() + startTop, area.width(), startHeight),
                   index.data(MeetingListModel::StartTextRole).toString(),
                   Theme::pixelFont(13),
                   colors.onSurfaceVariant);
    drawElidedText(painter,
                   QRect(area.left(), copy.top(), copy.left() - 8 - area.left(), copy.height()),
                   index.data(MeetingListModel::IdTextRole).toString(),
                   Theme::pixelFont(13),
                   colors.onSurface);
    painter->drawPixmap(copy.center().x() - 8,
                        copy.center().y() - 8,
                        global::IconFont::pixmap(
                            QStringLiteral("content-copy"), colors.onSurfaceVariant, 16, ratio));
    painter->restore();
}

QSize MeetingCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The width comes from setCardWidth, which does not notify the view; a new width shows only
    // after the view has laid out its items again.
    return {m_cardWidth, cardHeight};
}

bool MeetingCardDelegate::editorEvent(QEvent *event,
                                      QAbstractItemModel *,
                                      const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    // Anything but a left release yields no point, and false leaves the event to the view. The
    // same goes for a release outside the three buttons.
    const std::optional<QPoint> at = leftReleaseAt(event);
    if (!at)
        return false;
    if (joinRect(option.rect).contains(*at)) {
        Q_EMIT joinClicked(index.row());
        return true;
    }
    if (editRect(option.rect).contains(*at)) {
        Q_EMIT editClicked(index.row());
        return true;
    }
    if (copyRect(option.rect).contains(*at)) {
        Q_EMIT copyClicked(index.row());
        return true;
    }
    return false;
}

bool MeetingCardDelegate::helpEvent(QHelpEvent *event,
                                    QAbstractItemView *view,
                                    const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    // Other help events, and tooltips for a point outside the buttons, go to the base class, so
    // that it can answer for the rest of the card.
    if (event->type() != QEvent::ToolTip)
        return PaintedRowDelegate::helpEvent(event, view, option, index);
    QString tip;
    if (editRect(option.rect).contains(event->pos()))
        tip = QStringLiteral("Edit");
    else if (copyRect(option.rect).contains(event->pos()))
        tip = QStringLiteral("Copy invite link");
    else if (joinRect(option.rect).contains(event->pos()))
        tip = QStringLiteral("Join");
    if (tip.isEmpty())
        return PaintedRowDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

} // namespace pelorin::meetings
