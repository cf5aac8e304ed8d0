/*
 * Paints a pinned message as a card and works out where its parts lie. sizeHint reserves the
 * height that paint later fills, and both take the body from bodyHeight, so a change to a margin,
 * font or header size has to reach both. imageRect and unpinRect derive from the same row
 * rectangle and constants, which lets a caller match a click to what was drawn. Pictures come from
 * the image store by state, with an initial or an icon standing in until one is ready.
 */
#include "pin_card_delegate.h"

#include "convo/widgets/attachment_list_model.h"
#include "convo/widgets/message_bubble.h"
#include "convo/widgets/message_image_store.h"
#include "convo/widgets/pinned_message_list_model.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace pelorin::convo {

namespace {

constexpr int margin = 8;
constexpr int padding = 12;
constexpr int headerHeight = 32;
constexpr int footerHeight = 32;

// The height is left at 0 for the caller to set. For a card 284 px wide at (8, 8), the box starts
// at (20, 58) and is 260 px wide.
QRect textBox(const QRect &card)
{
    return QRect(card.left() + padding,
                 card.top() + padding + headerHeight + 6,
                 card.width() - 2 * padding,
                 0);
}

} // namespace

// The view is kept as a plain pointer and read on each size request, so it must outlive the
// delegate's use. The store is held in a QPointer, which turns null when the store is destroyed;
// paint checks for that.
PinCardDelegate::PinCardDelegate(QListView *view, MessageImageStore *images, QString baseUrl)
    : PaintedRowDelegate(view)
    , m_view(view)
    , m_images(images)
    , m_baseUrl(std::move(baseUrl))
{}

// Any attachment takes the place of the text, and only the first one counts. Text is measured with
// the font and wrap flag that paint uses; if they differed, its last lines could be cut off.
int PinCardDelegate::bodyHeight(const QModelIndex &index, int width) const
{
    const Message *message = global::recordOf<PinnedMessageListModel>(index);
    if (!message)
        return 0;
    if (!message->attachments().isEmpty())
        return AttachmentListModel::isPinnedImage(message->attachments().first()) ? imageHeight
                                                                                  : 24;
    const QFontMetrics metrics(global::Theme::font(10));
    const QString text = message->content().value_or(QString());
    // The 100000 px height lets the text wrap freely. The width is held to at least 10 because a
    // viewport under 40 px makes the caller's width negative, and an empty text still takes one
    // line.
    return std::max(
        metrics.height(),
        metrics.boundingRect(QRect(0, 0, std::max(10, width), 100000), Qt::TextWordWrap, text)
            .height());
}

QSize PinCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // The same width as textBox gives in paint when the row spans the viewport: 300 px leaves 260.
    // It follows the viewport, so a resize calls for a new layout.
    const int width = m_view->viewport()->width() - 2 * margin - 2 * padding;
    // A picture card comes to 16 + 24 + 32 + 6 + 180 + 32 = 290 px.
    return QSize(m_view->viewport()->width(),
                 2 * margin + 2 * padding + headerHeight + 6 + bodyHeight(index, width)
                     + footerHeight);
}

QRect PinCardDelegate::imageRect(const QRect &row, const QModelIndex &index) const
{
    const Message *message = global::recordOf<PinnedMessageListModel>(index);
    // The empty rectangle contains no point, so a hit test on a card without a picture simply
    // fails.
    if (!message || message->attachments().isEmpty()
        || !AttachmentListModel::isPinnedImage(message->attachments().first()))
        return {};
    const QRect card = row.adjusted(margin, margin, -margin, -margin);
    QRect box = textBox(card);
    box.setHeight(imageHeight);
    return box;
}

QRect PinCardDelegate::unpinRect(const QRect &row)
{
    const QRect card = row.adjusted(margin, margin, -margin, -margin);
    // Measured from the card's bottom, so it needs neither the message nor the body height. In a
    // row of 300 by 290 at the origin, the button starts at (251, 243), 5 px below a picture that
    // ends at y 237.
    return QRect(card.right() - padding - 28, card.bottom() - padding - 26, 32, 32);
}

void PinCardDelegate::paint(QPainter *painter,
                            const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const Message *message = global::recordOf<PinnedMessageListModel>(index);
    if (!message)
        return;
    const auto &colors = global::Theme::colors();
    const qreal ratio = painter->device()->devicePixelRatioF();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRect card = option.rect.adjusted(margin, margin, -margin, -margin);
    painter->setPen(colors.outlineVariant);
    painter->setBrush(colors.surfaceContainerLowest);
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(colors.primary, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 12, 12);
    }

    // Header: avatar, name, time.
    const QRect avatar(card.left() + padding, card.top() + padding, headerHeight, headerHeight);
    // An absent or empty address gives an invalid QUrl, which leads to the circle with the
    // initial, as do a null store and a picture that is not ready.
    const QUrl avatarUrl = message->avatarUrl() && !message->avatarUrl()->isEmpty()
                               ? MessageBubble::resolveAddress(*message->avatarUrl(), m_baseUrl)
                               : QUrl();
    if (avatarUrl.isValid() && m_images
        && m_images->state(avatarUrl) == MessageImageStore::State::Ready) {
        QPainterPath clip;
        clip.addEllipse(QRectF(avatar));
        // The inner save and restore confine the round clip to the avatar; otherwise it would cut
        // off everything drawn after it.
        painter->save();
        painter->setClipPath(clip);
        painter->drawImage(avatar, m_images->image(avatarUrl));
        painter->restore();
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.primaryContainer);
        painter->drawEllipse(avatar);
        drawElidedText(painter,
                       avatar,
                       PinnedMessageListModel::initialOf(*message),
                       global::Theme::font(10, QFont::DemiBold),
                       colors.onPrimaryContainer,
                       Qt::AlignCenter);
    }
    const QString time = PinnedMessageListModel::timeOf(*message);
    const QFont small = global::Theme::font(9);
    // Without a time the width is 0 and the name gets the room.
    const int timeWidth = time.isEmpty() ? 0 : QFontMetrics(small).horizontalAdvance(time) + 4;
    const int nameLeft = avatar.right() + 10;
    const int right = card.right() - padding;
    if (!time.isEmpty())
        drawElidedText(painter,
                       QRect(right - timeWidth, avatar.top(), timeWidth, headerHeight),
                       time,
                       small,
                       colors.onSurfaceVariant,
                       Qt::AlignRight | Qt::AlignVCenter);
    // In a 300 px row the name starts at 61 and the right edge is 279, so a 120 px time leaves it
    // 90 px. On a narrow card the difference can fall below 0, hence the floor.
    drawElidedText(
        painter,
        QRect(nameLeft, avatar.top(), std::max(0, right - timeWidth - 8 - nameLeft), headerHeight),
        message->sender().name(),
        global::Theme::font(10.5, QFont::Bold),
        colors.onSurface);

    // Body.
    QRect body = textBox(card);
    body.setHeight(bodyHeight(index, body.width()));
    if (!message->attachments().isEmpty()) {
        const Attachment &first = message->attachments().first();
        if (AttachmentListModel::isPinnedImage(first)) {
            const QUrl url = MessageBubble::resolveAddress(first.file(), m_baseUrl);
            // A missing store counts as a failed picture, so the card shows the broken image icon
            // instead of reading through a null pointer.
            const auto state = m_images ? m_images->state(url) : MessageImageStore::State::Failed;
            if (state == MessageImageStore::State::Ready) {
                const QImage image = m_images->image(url);
                // Scaled to cover the box, then centred and clipped. A 400 by 200 picture in a 260
                // by 180 box becomes 360 by 180 and loses about 50 px at each side.
                const QSize scaled =
                    image.size().scaled(body.size(), Qt::KeepAspectRatioByExpanding);
                painter->save();
                painter->setClipRect(body);
                painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
                painter->drawImage(QRect(body.center().x() - scaled.width() / 2,
                                         body.center().y() - scaled.height() / 2,
                                         scaled.width(),
                                         scaled.height()),
                                   image);
                painter->restore();
            } else {
                painter->fillRect(body, colors.surfaceContainerHigh);
                const QString icon = state == MessageImageStore::State::Loading
                                         ? QStringLiteral("progress-clock")
                                         : QStringLiteral("image-broken-variant");
                painter->drawPixmap(
                    body.center().x() - 16,
                    body.center().y() - 16,
                    global::IconFont::pixmap(icon, colors.onSurfaceVariant, 32, ratio));
            }
        } else {
            painter->drawPixmap(
                body.left(),
                body.top(),
                global::IconFont::pixmap(QStringLiteral("file"), colors.primary, 22, ratio));
            drawElidedText(painter,
                           body.adjusted(30, 0, 0, 0),
                           first.fileName(),
                           global::Theme::font(10),
                           colors.onSurface);
        }
    } else {
        painter->setFont(global::Theme::font(10));
        painter->setPen(colors.onSurface);
        painter->drawText(body, Qt::TextWordWrap, message->content().value_or(QString()));
    }

    const QRect unpin = unpinRect(option.rect);
    // The 22 px icon sits in the middle of the 32 px button, 5 px from each edge.
    painter->drawPixmap(
        unpin.left() + 5,
        unpin.top() + 5,
        global::IconFont::pixmap(
            QStringLiteral("minus-circle-outline"), colors.onSurfaceVariant, 22, ratio));
    painter->restore();
}

} // namespace pelorin::convo
