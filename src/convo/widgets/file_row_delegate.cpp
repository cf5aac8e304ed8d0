/*
 * Paints one attachment as a row and gives its height. sizeHint() and paint() share a fixed layout
 * and the same caption test, so a change to one must be matched in the other. The record comes
 * from the AttachmentListModel behind the index, and pictures come from the shared
 * MessageImageStore, with an icon in their place until they are ready.
 */
#include "file_row_delegate.h"

#include "convo/widgets/attachment_list_model.h"
#include "convo/widgets/message_bubble.h"
#include "convo/widgets/message_image_store.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"

#include <QPainter>

namespace pelorin::convo {

namespace {
// Side of the thumbnail square. The row height of 66 is this plus 8 above and below, and the
// 9-pixel icon offset centres a 32-pixel icon in it, so all three change together.
constexpr int thumb = 50;
} // namespace

FileRowDelegate::FileRowDelegate(MessageImageStore *images, QString baseUrl, QObject *parent)
    : PaintedRowDelegate(parent)
    , m_images(images)
    , m_baseUrl(std::move(baseUrl))
{}

QSize FileRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Attachment *file = global::recordOf<AttachmentListModel>(index);
    const bool captioned = file && !file->caption().value_or(QString()).isEmpty();
    // A caption adds one 18-pixel line: 66 + 18 = 84.
    return QSize(option.rect.width(), captioned ? 84 : 66);
}

void FileRowDelegate::paint(QPainter *painter,
                            const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const Attachment *found = global::recordOf<AttachmentListModel>(index);
    // Leaves before save(), so save() and restore() stay paired.
    if (!found)
        return;
    const Attachment &file = *found;
    const auto &colors = global::Theme::colors();
    painter->save();
    paintRowBackground(painter, option, false);
    const QRect rect = option.rect;
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QRect box(rect.left() + 12, rect.top() + 8, thumb, thumb);
    const QUrl url = MessageBubble::resolveAddress(file.file(), m_baseUrl);
    if (AttachmentListModel::isImage(file) && m_images
        && m_images->state(url) == MessageImageStore::State::Ready) {
        const QImage image = m_images->image(url);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The picture fills the square and the surplus is cut off by the clip: 200 x 100 becomes
        // 100 x 50, losing 25 pixels on each side.
        const QSize scaled = image.size().scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        painter->setClipRect(box);
        painter->drawImage(QRect(box.center().x() - scaled.width() / 2 + 1,
                                 box.center().y() - scaled.height() / 2 + 1,
                                 scaled.width(),
                                 scaled.height()),
                           image);
        // Otherwise the button and the texts below would be clipped to the thumbnail.
        painter->setClipping(false);
    } else {
        const QString icon = AttachmentListModel::isImage(file)
                                 ? QStringLiteral("image")
                                 : AttachmentListModel::iconFor(file);
        painter->drawPixmap(box.left() + 9,
                            box.top() + 9,
                            global::IconFont::pixmap(icon, colors.primary, 32, ratio));
    }
    const QRect download(rect.right() - 44, rect.center().y() - 16, 32, 32);
    painter->drawPixmap(
        download.left() + 5,
        download.top() + 5,
        global::IconFont::pixmap(QStringLiteral("download"), colors.primary, 22, ratio));
    const int left = box.right() + 14;
    // In a row 400 pixels wide starting at 0, the text begins at 61 + 14 = 75 and the button at
    // 399 - 44 = 355, which leaves 355 - 8 - 75 = 272 pixels.
    const int width = download.left() - 8 - left;
    int y = rect.top() + 8;
    drawElidedText(painter,
                   QRect(left, y, width, 20),
                   file.fileName(),
                   global::Theme::font(10.5, QFont::DemiBold),
                   colors.onSurface);
    y += 20;
    const QString caption = file.caption().value_or(QString());
    // Tests the raw caption, as sizeHint() does; one of blanks alone still takes its line.
    if (!caption.isEmpty()) {
        drawElidedText(painter,
                       QRect(left, y, width, 18),
                       caption.simplified(),
                       global::Theme::font(9.5),
                       colors.onSurface);
        y += 18;
    }
    drawElidedText(painter,
                   QRect(left, y, width, 18),
                   AttachmentListModel::detailsOf(file, platform::Clock::current().now()),
                   global::Theme::font(9),
                   colors.onSurfaceVariant);
    painter->restore();
}

} // namespace pelorin::convo
