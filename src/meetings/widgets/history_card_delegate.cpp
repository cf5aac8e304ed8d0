/*
 * Measures and draws the history cards and finds the button under a point. The drawing, the row
 * height and the hit test share the helpers below, and paint() moves down the card by the same
 * steps that heightFor() adds up, so a changed distance must be changed in both. Rectangles passed
 * in are whole rows, which include the blank strip under the card. The card width and the narrow
 * flag come from the owner of the delegate and must be set before the sizes are asked for.
 */
#include "history_card_delegate.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "meetings/models/meeting_history_filter.h"
#include "meetings/widgets/meeting_history_list_model.h"
#include "meetings/widgets/room_card_delegate.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace pelorin::meetings {

using global::Theme;

namespace {

constexpr int padLeft = 16;
constexpr int padTop = 14;
constexpr int padRight = 10;
constexpr int padBottom = 14;
constexpr int iconCircle = 40;
constexpr int button = 32;
constexpr int detailsPixels = 13;
constexpr int recordingPixels = 12;

// The row's last 10 pixels stay blank and separate it from the next card: a row 100 high holds a
// card 90 high.
QRect cardOf(const QRect &rect)
{
    return QRect(rect.left(), rect.top(), rect.width(), rect.height() - HistoryCardDelegate::gap);
}

int textLeft(const QRect &card)
{
    return card.left() + padLeft + iconCircle + 12;
}

// Takes off the icon side (68), both buttons (64), the gaps beside them (8) and the right padding:
// a card 600 wide leaves 450. Below a width of 190 the floor of 40 applies, so the title never
// gets a zero or negative width.
int textWidth(int cardWidth)
{
    return std::max(40, cardWidth - padLeft - iconCircle - 12 - 2 * button - 8 - padRight);
}

int lineHeight(int pixels)
{
    return QFontMetrics(Theme::pixelFont(pixels)).lineSpacing();
}

// The size of this list also sets the row's height, so both heightFor() and paint() must take the
// lines from here. An empty room name still takes up its line.
QStringList detailLines(const MeetingHistoryModel &entry, bool narrow)
{
    if (!narrow)
        return {MeetingHistoryListModel::detailsLine(entry)};
    return {entry.roomName,
            MeetingHistoryFilter::startText(entry),
            MeetingHistoryListModel::countText(entry)};
}

} // namespace

QRect HistoryCardDelegate::actionRect(const QRect &rect, Action action)
{
    const QRect card = cardOf(rect);
    // QRect::right() is the last column inside the rectangle, hence the 1 added. On a card from 0
    // to 599 the menu button covers 558 to 589, and the insights button, moved by 36, covers 522
    // to 553.
    const QRect menu(card.right() - padRight - button + 1, card.top() + padTop - 4, button, button);
    if (action == Action::Menu)
        return menu;
    return menu.translated(-button - 4, 0);
}

std::optional<HistoryCardDelegate::Action> HistoryCardDelegate::actionAt(const QRect &rect,
                                                                         QPoint point)
{
    for (Action action : {Action::Insights, Action::Menu}) {
        if (actionRect(rect, action).contains(point))
            return action;
    }
    // The buttons do not overlap, so the order of the search does not matter; the 4 pixels between
    // them belong to neither.
    return std::nullopt;
}

QString HistoryCardDelegate::shownTitle(const MeetingHistoryModel &entry, int width, bool narrow)
{
    return RoomCardDelegate::twoLines(
        entry.title, Theme::pixelFont(titlePixels(narrow), QFont::Bold), textWidth(width));
}

int HistoryCardDelegate::heightFor(const MeetingHistoryModel &entry, int width, bool narrow)
{
    // twoLines() marks a wrapped title with a line break, and paint() counts the lines by the same
    // sign.
    const int titleLines = shownTitle(entry, width, narrow).contains(QLatin1Char('\n')) ? 2 : 1;
    // With line spacings of 20 for the title and 17 for the details, a wide card with a title of
    // one line comes to 14 + 20 + 4 + 17 = 55, and the row to 55 + 14 + 10 = 79.
    int height = padTop + titleLines * lineHeight(titlePixels(narrow)) + 4;
    height += int(detailLines(entry, narrow).size()) * lineHeight(detailsPixels);
    if (entry.hasRecording)
        height += 6 + std::max(16, lineHeight(recordingPixels));
    // A short text must not make the card lower than its icon, which ends 54 pixels below the top.
    height = std::max(height, padTop + iconCircle);
    return height + padBottom + gap;
}

void HistoryCardDelegate::paint(QPainter *painter,
                                const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const auto *model = qobject_cast<const MeetingHistoryListModel *>(index.model());
    if (!model)
        return;
    const MeetingHistoryModel &entry = model->recordAt(index.row());
    const auto &colors = Theme::colors();
    const QRect card = cardOf(option.rect);
    // The icons are rendered for the screen's pixel ratio, which keeps them sharp on dense
    // displays.
    const qreal ratio = painter->device()->devicePixelRatioF();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool focused = option.state & QStyle::State_HasFocus;
    painter->setPen(QPen(focused ? colors.primary : colors.outlineVariant, focused ? 2 : 1));
    painter->setBrush(option.state & QStyle::State_MouseOver ? colors.surfaceContainerLow
                                                             : colors.surfaceContainerLowest);
    // The inset of 1 keeps the focus outline, 2 pixels wide and centred on the path, inside the
    // card.
    painter->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 12, 12);

    const QRect circle(card.left() + padLeft, card.top() + padTop, iconCircle, iconCircle);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colors.primaryContainer);
    painter->drawEllipse(circle);
    painter->drawPixmap(
        QRect(circle.center().x() - 11, circle.center().y() - 11, 22, 22),
        global::IconFont::pixmap(QStringLiteral("video"), colors.onPrimaryContainer, 22, ratio));
    painter->restore();

    const int left = textLeft(card);
    const int width = textWidth(card.width());
    const QString title = shownTitle(entry, card.width(), m_narrow);
    const int titleHeight =
        (title.contains(QLatin1Char('\n')) ? 2 : 1) * lineHeight(titlePixels(m_narrow));
    painter->save();
    painter->setFont(Theme::pixelFont(titlePixels(m_narrow), QFont::Bold));
    painter->setPen(colors.onSurface);
    // The title already carries its line break, so no word wrap is asked for; wrapping again could
    // give more lines than the height allows.
    painter->drawText(
        QRect(left, card.top() + padTop, width, titleHeight), Qt::AlignLeft | Qt::AlignTop, title);
    painter->restore();

    int y = card.top() + padTop + titleHeight + 4;
    const int detailsHeight = lineHeight(detailsPixels);
    for (const QString &line : detailLines(entry, m_narrow)) {
        // Unlike the title, which stops before the buttons, these lines may run as far as the
        // right padding.
        drawElidedText(painter,
                       QRect(left, y, card.right() - padRight - left, detailsHeight),
                       line,
                       Theme::pixelFont(detailsPixels),
                       colors.onSurfaceVariant);
        y += detailsHeight;
    }
    if (entry.hasRecording) {
        // The same 6 and the same minimum of 16, the icon's size, as in heightFor().
        y += 6;
        const int height = std::max(16, lineHeight(recordingPixels));
        painter->drawPixmap(
            QRect(left, y + (height - 16) / 2, 16, 16),
            global::IconFont::pixmap(QStringLiteral("video"), colors.success, 16, ratio));
        drawElidedText(painter,
                       QRect(left + 20, y, 120, height),
                       QStringLiteral("Recording"),
                       Theme::pixelFont(recordingPixels, QFont::DemiBold),
                       colors.success);
    }

    // Taken from the same function as the hit test, so the icons stand where a click finds them.
    const QRect insights = actionRect(option.rect, Action::Insights);
    const QRect menu = actionRect(option.rect, Action::Menu);
    painter->drawPixmap(
        QRect(insights.center().x() - 10, insights.center().y() - 10, 20, 20),
        global::IconFont::pixmap(QStringLiteral("chart-bar"), colors.onSurfaceVariant, 20, ratio));
    painter->drawPixmap(QRect(menu.center().x() - 10, menu.center().y() - 10, 20, 20),
                        global::IconFont::pixmap(
                            QStringLiteral("dots-vertical"), colors.onSurfaceVariant, 20, ratio));
}

QSize HistoryCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const MeetingHistoryListModel *>(index.model());
    // The width comes from setCardWidth(), not from the option, so it must be kept equal to the
    // list's. A foreign model gets a fixed height of 100.
    const int width = m_width;
    if (!model)
        return QSize(width, 100);
    return QSize(width, heightFor(model->recordAt(index.row()), width, m_narrow));
}

bool HistoryCardDelegate::helpEvent(QHelpEvent *event,
                                    QAbstractItemView *view,
                                    const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    return showButtonTip(event, view, option, index, [&option](QPoint point) {
        const std::optional<Action> action = actionAt(option.rect, point);
        // An empty text stands for a point outside both buttons.
        if (!action)
            return QString();
        return *action == Action::Menu ? QStringLiteral("More actions")
                                       : QStringLiteral("Insights");
    });
}

} // namespace pelorin::meetings
