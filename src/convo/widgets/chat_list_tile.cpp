/*
 * Draws a channel row from the ChatListModel record behind its index. paint() lays out from both
 * ends inwards: picture on the left, star on the right, then on the second line the pill, the time
 * and the preview in what is left. The swipe set by setSwipe() is shared state that paint() reads
 * to move one row aside over its band. The static helpers hold the rules for time text, picture
 * and star place, so other code can reach the same answers without painting.
 */
#include "chat_list_tile.h"

#include "convo/widgets/chat_list_model.h"
#include "convo/widgets/message_bubble.h"
#include "convo/widgets/message_image_store.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/date_format.h"

#include <QPainter>
#include <QPainterPath>

namespace pelorin::convo {

namespace {

constexpr int sidePadding = 12;
constexpr int starSize = 32;
constexpr int bandIcon = 22;

} // namespace

ChatListTile::ChatListTile(MessageImageStore *images, QObject *parent)
    : FixedHeightRowDelegate(rowHeight, parent)
    , m_images(images)
{}

QString ChatListTile::formatTime(const QDateTime &at, const QDateTime &now)
{
    const QDateTime local = at.toLocalTime();
    // Whole days towards zero: a time less than a day ahead counts as 0 days too.
    const qint64 days = local.secsTo(now) / 86400;
    // Less than 24 hours lie between the two here, so an equal day of the month means the same
    // date. 23:00 seen at 01:00 the next day gives 7200 s, so 0 days, but differs in date and
    // falls through to the weekday.
    if (days == 0 && local.date().day() == now.date().day())
        return platform::DateFormat::formatSkeleton(local, QStringLiteral("jm"));
    if (days == 1)
        return QStringLiteral("Yesterday");
    // Seven whole days back would repeat today's weekday name, so the date takes over from there.
    // Times a day or more ahead give negative counts and end at the weekday below.
    if (days > 6)
        return platform::DateFormat::formatSkeleton(local.date(), QStringLiteral("yMd"));
    return platform::DateFormat::formatSkeleton(local.date(), QStringLiteral("E"));
}

ChatListTile::Picture ChatListTile::buildChatAvatar(const Chat &chat,
                                                    const std::optional<QString> &userId,
                                                    const QString &baseUrl)
{
    Picture picture;
    if (!chat.isGroup() && !chat.isMeeting() && chat.members()) {
        // The first member who is not the user decides alone: if that one has no picture, later
        // members are not tried and the channel's own picture is next. Without a user id, the
        // first listed member is taken.
        for (const Member &member : *chat.members()) {
            if (userId && member.id() == *userId)
                continue;
            const QString address = member.profilePicture().value_or(QString());
            if (!address.isEmpty()) {
                picture.url = MessageBubble::resolveAddress(address, baseUrl);
                return picture;
            }
            break;
        }
    }
    const QString own = chat.avatar().value_or(QString());
    if (!own.isEmpty()) {
        picture.url = MessageBubble::resolveAddress(own, baseUrl);
        return picture;
    }
    // The icon name is filled in only when there is no address, so a Picture holds one or the
    // other.
    picture.iconName = chat.isGroup() || chat.isMeeting() ? QStringLiteral("account-multiple")
                                                          : QStringLiteral("account");
    return picture;
}

QRect ChatListTile::starRect(const QRect &row)
{
    // Reaches 4 pixels into the side padding. In a row 300 wide and 64 high at the origin, right()
    // is 299 and center().y() is 31, which puts the star's square at x 259, y 15.
    return QRect(row.right() - sidePadding + 4 - starSize,
                 row.center().y() - starSize / 2,
                 starSize,
                 starSize);
}

void ChatListTile::setSwipe(const QString &id, int offset)
{
    // Only stores the state; the caller has to have the row repainted. An empty id also resets the
    // offset to 0.
    m_swipeId = id;
    m_swipeOffset = id.isEmpty() ? 0 : offset;
}

void ChatListTile::paint(QPainter *painter,
                         const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ChatListModel *>(index.model());
    // Draws nothing for an index of another kind of model or for a row past the end, as recordAt()
    // needs a listed row.
    if (!model || index.row() >= model->rowCount())
        return;
    const Chat &chat = model->recordAt(index.row());
    const auto &colors = global::Theme::colors();

    painter->save();
    QStyleOptionViewItem shifted = option;
    if (!m_swipeId.isEmpty() && m_swipeId == chat.id() && m_swipeOffset != 0) {
        // The band fills the row's resting place and the moved row is then filled with the surface
        // colour. Without that fill the band would show through behind the texts.
        paintBand(painter, option.rect, chat);
        shifted.rect.translate(m_swipeOffset, 0);
        painter->fillRect(shifted.rect, colors.surface);
    }
    const QRect rect = shifted.rect;
    if (chat.id() == model->currentId())
        painter->fillRect(rect, currentBlue);
    // The highlight follows the model's current id, not the view's selection, so the selected
    // state is removed before the background is painted.
    shifted.state &= ~QStyle::State_Selected;
    paintRowBackground(painter, shifted);

    // QRect::center() rounds down for an even size, hence the added 1: in a 64 pixel row at the
    // top, 31 - 20 + 1 gives 12 pixels above and below the picture.
    const QRect circle(
        rect.left() + sidePadding, rect.center().y() - avatarSize / 2 + 1, avatarSize, avatarSize);
    paintAvatar(painter, circle, buildChatAvatar(chat, model->userId(), model->baseUrl()));

    const QRect star = starRect(rect);
    const qreal ratio = painter->device()->devicePixelRatioF();
    // The 22 pixel icon sits 5 pixels in from each edge of the 32 pixel square.
    painter->drawPixmap(
        star.left() + 5,
        star.top() + 5,
        global::IconFont::pixmap(chat.isStarred() ? QStringLiteral("star")
                                                  : QStringLiteral("star-outline"),
                                 chat.isStarred() ? starAmber : colors.onSurfaceVariant,
                                 22,
                                 ratio));

    const int textLeft = circle.right() + 12;
    const int textRight = star.left() - 6;
    const QFont titleFont = global::Theme::font(10.5, QFont::DemiBold);
    const QFont smallFont = global::Theme::font(9);
    drawElidedText(painter,
                   QRect(textLeft, rect.top() + 10, textRight - textLeft, 22),
                   chat.name(),
                   titleFont,
                   colors.onSurface);

    // Marks the right end of the free space on the second line. Pill and time each move it left,
    // so their order here is their order from the right edge.
    int right = textRight;
    const QRect line(textLeft, rect.top() + 33, textRight - textLeft, 20);
    if (chat.unreadCount() > 0) {
        const QString count = QString::number(chat.unreadCount());
        const QFont pillFont = global::Theme::font(8, QFont::DemiBold);
        // At least 20 wide, so that one digit still gets a rounded pill: an advance of 7 gives 19
        // and is raised to 20.
        const int width = std::max(20, QFontMetrics(pillFont).horizontalAdvance(count) + 12);
        const QRect pill(right - width, line.center().y() - 9, width, 18);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(pillGreen);
        painter->drawRoundedRect(pill, 9, 9);
        painter->setPen(Qt::white);
        painter->setFont(pillFont);
        painter->drawText(pill, Qt::AlignCenter, count);
        right = pill.left() - 6;
    }
    if (chat.lastMessageTime()) {
        const QString time = formatTime(*chat.lastMessageTime(), platform::Clock::current().now());
        // A little slack: the advance is rounded, and an elided time would read wrong.
        const int width = QFontMetrics(smallFont).horizontalAdvance(time) + 4;
        drawElidedText(painter,
                       QRect(right - width, line.top(), width, line.height()),
                       time,
                       smallFont,
                       colors.onSurfaceVariant,
                       Qt::AlignRight | Qt::AlignVCenter);
        right -= width + 8;
    }
    // Gets whatever width remains, held at 0 in a row too narrow for it.
    drawElidedText(painter,
                   QRect(textLeft, line.top(), std::max(0, right - textLeft), line.height()),
                   ChatListModel::previewOf(chat.lastMessage()),
                   smallFont,
                   colors.onSurfaceVariant);
    painter->restore();
}

void ChatListTile::paintBand(QPainter *painter, const QRect &rect, const Chat &chat) const
{
    // A row moved right uncovers its left end, so the archive icon goes there; one moved left
    // uncovers the delete icon at the right. paint() calls this only for an offset other than 0.
    const bool archiving = m_swipeOffset > 0;
    painter->fillRect(rect, archiving ? archiveGreen : deleteRed);
    const QString icon = archiving ? (chat.isArchived() ? QStringLiteral("archive-arrow-up")
                                                        : QStringLiteral("archive"))
                                   : QStringLiteral("delete");
    const int x = archiving ? rect.left() + 20 : rect.right() - 20 - bandIcon;
    painter->drawPixmap(x,
                        rect.center().y() - bandIcon / 2,
                        global::IconFont::pixmap(
                            icon, Qt::white, bandIcon, painter->device()->devicePixelRatioF()));
}

void ChatListTile::paintAvatar(QPainter *painter, const QRect &circle, const Picture &picture) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The store is held by a QPointer, so one that is null or already destroyed leads to the icon,
    // as does a picture that is not ready.
    if (picture.url && m_images
        && m_images->state(*picture.url) == MessageImageStore::State::Ready) {
        const QImage image = m_images->image(*picture.url);
        QPainterPath clip;
        clip.addEllipse(QRectF(circle));
        painter->setClipPath(clip);
        // Fills the circle and lets the clip cut the overhang: a 200 by 100 image becomes 80 by 40
        // for a 40 pixel circle, with 20 pixels cut on each side.
        const QSize scaled = image.size().scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(circle.center().x() - scaled.width() / 2 + 1,
                           circle.center().y() - scaled.height() / 2 + 1,
                           scaled.width(),
                           scaled.height());
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(target, image);
        painter->restore();
        return;
    }
    // The white icon needs a fill under it to be seen on the list's white.
    painter->setPen(Qt::NoPen);
    painter->setBrush(global::Theme::colors().primary);
    painter->drawEllipse(circle);
    // A Picture with an address carries no icon name, so the person icon stands in until its image
    // is ready.
    const QString icon = picture.iconName.isEmpty() ? QStringLiteral("account") : picture.iconName;
    const int size = 22;
    painter->drawPixmap(
        circle.center().x() - size / 2 + 1,
        circle.center().y() - size / 2 + 1,
        global::IconFont::pixmap(icon, Qt::white, size, painter->device()->devicePixelRatioF()));
    painter->restore();
}

} // namespace pelorin::convo
