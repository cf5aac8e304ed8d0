/*
 * Draws a room as a card in its list row and answers what goes with it: which button lies under a
 * point and how tall the row must be. layoutOf() is the common source: paint(), actionRect() and
 * heightFor() all start from the rects it works out from the row and the room. actionAt() asks
 * actionRect(), whose rects paint() also draws into, so a click lands on what is seen. No layout
 * is kept between calls.
 */
#include "room_card_delegate.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "meetings/services/share_links.h"
#include "meetings/widgets/room_list_model.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace pelorin::meetings {

using global::Theme;

namespace {

constexpr int padLeft = 16;
constexpr int padTop = 12;
constexpr int padRight = 12;
constexpr int padBottom = 10;
constexpr int buttonHeight = 36;
constexpr int meetWidth = 96;
constexpr int iconButton = 32;

struct Layout
{
    QRect card;
    QRect name;
    QRect id;
    int actionsTop = 0;
    bool narrow = false;
};

QFont nameFont(int width)
{
    return Theme::pixelFont(RoomCardDelegate::namePixelsAt(width), QFont::DemiBold);
}

QFont idFont(int width)
{
    return Theme::pixelFont(RoomCardDelegate::idPixelsAt(width));
}

// In the wide form "Meet" stands beside the name, so its 96 and a space of 12 come off as well: a
// card of 600 leaves 600 - 16 - 12 - 108 = 464 for text, one of 599 leaves 571.
int textWidthFor(int width)
{
    const bool narrow = RoomCardDelegate::isNarrowAt(width);
    return width - padLeft - padRight - (narrow ? 0 : meetWidth + 12);
}

// Stacks name, identifier line and actions, each placed from the bottom of the one before.
// QRect::bottom() is the last pixel inside, so + 3 leaves 2 free pixels and + 7 leaves 6. With a
// line spacing of 22 and an identifier font of 14, a row at 0 has a one-line name at 12 to 33, the
// identifier at 36 to 57 and the actions from 64.
Layout layoutOf(const QRect &rect, const MeetingRoom &room)
{
    Layout layout;
    layout.card =
        QRect(rect.left(), rect.top(), rect.width(), rect.height() - RoomCardDelegate::gap);
    const int width = layout.card.width();
    layout.narrow = RoomCardDelegate::isNarrowAt(width);
    const QString name = RoomCardDelegate::shownName(room, width);
    // The line break twoLines() puts in is what tells the height to reserve.
    const int lines = name.contains(QLatin1Char('\n')) ? 2 : 1;
    const int spacing = QFontMetrics(nameFont(width)).lineSpacing();
    const int left = layout.card.left() + padLeft;
    const int textWidth = textWidthFor(width);
    layout.name = QRect(left, layout.card.top() + padTop, textWidth, lines * spacing);
    layout.id =
        QRect(left, layout.name.bottom() + 3, textWidth, RoomCardDelegate::idPixelsAt(width) + 8);
    layout.actionsTop = layout.id.bottom() + 7;
    return layout;
}

void paintButton(QPainter *painter,
                 const QRect &rect,
                 const QString &icon,
                 const QString &text,
                 const QColor &background,
                 const QColor &foreground)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (background.isValid()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(background);
        painter->drawRoundedRect(QRectF(rect), rect.height() / 2.0, rect.height() / 2.0);
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QPixmap pixmap = global::IconFont::pixmap(icon, foreground, 18, ratio);
    QFont font = Theme::font(10.5, QFont::DemiBold);
    const int textWidth = text.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(text);
    const int total = 18 + (text.isEmpty() ? 0 : 6 + textWidth);
    // center() rounds down on an even width, and + 1 makes up for it: in an icon button of 32 at 0
    // the centre is 15, x is 15 - 9 + 1 = 7, and 7 pixels stay free on each side.
    int x = rect.center().x() - total / 2 + 1;
    painter->drawPixmap(QRect(x, rect.center().y() - 8, 18, 18), pixmap);
    if (!text.isEmpty()) {
        painter->setFont(font);
        painter->setPen(foreground);
        painter->drawText(QRect(x + 24, rect.top(), textWidth + 2, rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          text);
    }
    painter->restore();
}

} // namespace

QString RoomCardDelegate::spacedId(const std::optional<QString> &identifier)
{
    if (!identifier)
        return {};
    return groupedJoinId(*identifier).trimmed();
}

// Lets QTextLayout wrap the text at width. A text of one line comes back unchanged, one of two
// gets a line break where the layout wrapped it, and in a longer one everything from the second
// line on is elided into that line. Without a positive width the text is returned as it is.
QString RoomCardDelegate::twoLines(const QString &text, const QFont &font, int width)
{
    if (width <= 0)
        return text;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    int start = 0;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        start = line.textStart();
        lines.append(text.mid(start, line.textLength()));
    }
    // A third line means text is left over. It must be asked for before endLayout(), which ends
    // the creation of lines.
    const bool cut = layout.createLine().isValid();
    layout.endLayout();
    if (!cut)
        return lines.size() == 2 ? lines.first().trimmed() + QLatin1Char('\n') + lines.last()
                                 : text;
    // start still points at the second line, so the elision gets the whole remainder and can fill
    // the width up to the ellipsis.
    const QString rest = text.mid(start);
    lines.last() = QFontMetrics(font).elidedText(rest.trimmed(), Qt::ElideRight, width);
    lines.first() = lines.first().trimmed();
    return lines.join(QLatin1Char('\n'));
}

QString RoomCardDelegate::shownName(const MeetingRoom &room, int width)
{
    return twoLines(room.name, nameFont(width), textWidthFor(width));
}

// In the wide form the lower buttons follow each other with 8 pixels between them: on a card at 0,
// copy takes 10 to 41, "Access" 50 to 157, "Schedule" 166 to 277 and "Settings" 286 to 393. "Meet"
// goes to the top right, 492 to 587 on a card of 600, 12 pixels after the text area.
QRect RoomCardDelegate::actionRect(const QRect &rect, const MeetingRoom &room, Action action)
{
    const Layout layout = layoutOf(rect, room);
    const QRect &card = layout.card;
    const int top = layout.actionsTop;
    const int left = card.left() + padLeft - 6;
    if (layout.narrow) {
        switch (action) {
        case Action::Meet:
            return QRect(card.left() + padLeft, top, meetWidth, buttonHeight);
        case Action::Copy:
            return QRect(card.center().x() - iconButton / 2, top + 2, iconButton, iconButton);
        case Action::Menu:
            return QRect(card.right() - padRight - iconButton + 1, top + 2, iconButton, iconButton);
        default:
            return {};
        }
    }
    const QRect copy(left, top + 2, iconButton, iconButton);
    // On the personal room a rect of no width stands in for "Access". Its right() equals
    // copy.right(), so "Schedule" moves up to where "Access" would start.
    const QRect access = room.defaultRoom ? QRect(copy.right() + 1, top, 0, buttonHeight)
                                          : QRect(copy.right() + 9, top, 108, buttonHeight);
    const QRect schedule(access.right() + 9, top, 112, buttonHeight);
    switch (action) {
    case Action::Meet:
        return QRect(
            card.right() - padRight - meetWidth + 1, card.top() + padTop, meetWidth, buttonHeight);
    case Action::Copy:
        return copy;
    case Action::Access:
        return room.defaultRoom ? QRect() : access;
    case Action::Schedule:
        return schedule;
    case Action::Settings:
        return QRect(schedule.right() + 9, top, 108, buttonHeight);
    case Action::Menu:
        return {};
    }
    return {};
}

std::optional<RoomCardDelegate::Action>
RoomCardDelegate::actionAt(const QRect &rect, const MeetingRoom &room, QPoint point)
{
    // An action the form lacks has an empty rect, which contains no point, so it can't be hit.
    for (Action action : {Action::Meet,
                          Action::Copy,
                          Action::Access,
                          Action::Schedule,
                          Action::Settings,
                          Action::Menu}) {
        if (actionRect(rect, room, action).contains(point))
            return action;
    }
    return std::nullopt;
}

// Only actionsTop is read, and it doesn't depend on the rect's height, so the 1000 has no effect.
// As the rect starts at 0, it is the distance from the row's top: 64 + 36 + 10 + 10 = 120 in the
// example at layoutOf().
int RoomCardDelegate::heightFor(const MeetingRoom &room, int width)
{
    const Layout layout = layoutOf(QRect(0, 0, width, 1000), room);
    return layout.actionsTop + buttonHeight + padBottom + gap;
}

void RoomCardDelegate::paint(QPainter *painter,
                             const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // The room is read from the model itself, not through roles, so the index must belong to a
    // RoomListModel directly; with a proxy model between, nothing is painted.
    const auto *model = qobject_cast<const RoomListModel *>(index.model());
    if (!model)
        return;
    const MeetingRoom &room = model->recordAt(index.row());
    const Layout layout = layoutOf(option.rect, room);
    const auto &colors = Theme::colors();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool focused = option.state & QStyle::State_HasFocus;
    painter->setPen(QPen(focused ? colors.primary : colors.outlineVariant, focused ? 2 : 1));
    painter->setBrush(colors.surfaceContainerLowest);
    // The outline runs 1 pixel inside the card, so the focused pen of 2, half of it outside the
    // path, stays within the card.
    painter->drawRoundedRect(QRectF(layout.card).adjusted(1, 1, -1, -1), 12, 12);
    painter->restore();

    const int width = layout.card.width();
    painter->save();
    painter->setFont(nameFont(width));
    painter->setPen(colors.onSurface);
    // No word wrap is asked for: the lines break just where shownName() put the break.
    painter->drawText(layout.name, Qt::AlignLeft | Qt::AlignTop, shownName(room, width));
    painter->restore();
    drawElidedText(painter,
                   layout.id,
                   QStringLiteral("ID: ") + spacedId(room.roomIdentifier),
                   idFont(width),
                   colors.onSurfaceVariant);

    const QColor accent(Theme::seedColor);
    paintButton(painter,
                actionRect(option.rect, room, Action::Meet),
                QStringLiteral("video"),
                QStringLiteral("Meet"),
                accent,
                Qt::white);
    paintButton(painter,
                actionRect(option.rect, room, Action::Copy),
                QStringLiteral("content-copy"),
                QString(),
                QColor(),
                colors.onSurfaceVariant);
    if (layout.narrow) {
        paintButton(painter,
                    actionRect(option.rect, room, Action::Menu),
                    QStringLiteral("dots-vertical"),
                    QString(),
                    QColor(),
                    colors.onSurfaceVariant);
        return;
    }
    if (!room.defaultRoom)
        paintButton(painter,
                    actionRect(option.rect, room, Action::Access),
                    QStringLiteral("account-plus"),
                    QStringLiteral("Access"),
                    colors.secondaryContainer,
                    colors.onSecondaryContainer);
    paintButton(painter,
                actionRect(option.rect, room, Action::Schedule),
                QStringLiteral("calendar"),
                QStringLiteral("Schedule"),
                QColor(),
                colors.primary);
    paintButton(painter,
                actionRect(option.rect, room, Action::Settings),
                QStringLiteral("settings"),
                QStringLiteral("Settings"),
                QColor(),
                colors.primary);
}

QSize RoomCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const RoomListModel *>(index.model());
    const int width = option.rect.width() > 0 ? option.rect.width() : wideFrom;
    if (!model)
        return QSize(width, 120);
    return QSize(width, heightFor(model->recordAt(index.row()), width));
}

} // namespace pelorin::meetings
