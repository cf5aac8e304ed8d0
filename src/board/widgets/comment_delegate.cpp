/*
 * Lays out, draws and handles clicks on comment rows whose height depends on their message. The
 * message is kept as a text document per comment id, and measuring, painting and click tests all
 * go through that cache. The vertical offsets in messageTop, rowHeight and paint must stay in
 * step, since the buttons and the "Show more" line hang below the message at positions computed
 * from its height. Clicks only emit signals with the row number; the comment itself is changed
 * elsewhere.
 */
#include "comment_delegate.h"

#include "board/widgets/comment_list_model.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/image_loader.h"
#include "global/widgets/rich_text_view.h"
#include "global/widgets/theme.h"
#include "platform/json/json_text.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace pelorin::board {

namespace {

const QColor tileColor = QColor::fromRgb(0xFB, 0xF0, 0xF0);
const QColor avatarColor = QColor::fromRgb(0xB0, 0xBE, 0xC5);
constexpr int padding = 12;
constexpr int gapBelow = 16;
constexpr int avatarSize = 36;
constexpr int nameHeight = 20;
constexpr int timeHeight = 16;
constexpr int buttonSize = 28;
constexpr int showMoreHeight = 24;

int textLeft(const QRect &row)
{
    // 60 pixels from the row's left edge: padding, avatar and a gap of 12.
    return row.left() + padding + avatarSize + 12;
}

int textWidth(int rowWidth)
{
    // A row 400 wide leaves 328 for the text, which ends 12 pixels before the right edge. At least
    // 40 is kept so that the document gets a usable width in a very narrow view.
    return std::max(40, rowWidth - 2 * padding - avatarSize - 12);
}

QJsonObject commentAt(const QModelIndex &index)
{
    const auto *model = qobject_cast<const CommentListModel *>(index.model());
    // An index of another model, an invalid index or a row past the end gives an empty object, so
    // callers need no check of their own.
    return model && index.row() < model->rowCount() ? model->recordAt(index.row()) : QJsonObject();
}

int messageTop(const QRect &row)
{
    // 64 below the row's top, the same sum that paint reaches step by step.
    return row.top() + padding + nameHeight + 8 + timeHeight + 8;
}

} // namespace

CommentDelegate::CommentDelegate(QAbstractItemView *view,
                                 std::function<std::optional<QString>()> userId,
                                 std::function<QUrl(const QString &)> resolve)
    : PaintedRowDelegate(view)
    , m_view(view)
    , m_userId(std::move(userId))
    , m_resolve(std::move(resolve))
{}

QRect CommentDelegate::deleteButtonRect(const QRect &rowRect, int messageHeight)
{
    // Starts 4 pixels below the message; rowHeight reserves buttonSize + 4 for this on the user's
    // own comments.
    return {rowRect.right() - padding - buttonSize + 1,
            messageTop(rowRect) + messageHeight + 4,
            buttonSize,
            buttonSize};
}

QRect CommentDelegate::editButtonRect(const QRect &rowRect, int messageHeight)
{
    return deleteButtonRect(rowRect, messageHeight).translated(-buttonSize - 4, 0);
}

QRect CommentDelegate::showMoreRect(const QRect &rowRect, int messageHeight)
{
    // messageHeight here includes the line itself. With 100 pixels of text it is 124, so the line
    // starts 100 below the message's top, right under the text.
    const int top = messageTop(rowRect) + messageHeight - showMoreHeight;
    return {textLeft(rowRect), top, 90, showMoreHeight};
}

// The cache keeps ownership of the returned document, so the pointer is good only until the
// comment's message changes and the document is rebuilt. There is one document per id with one
// width at a time: asking for another width lays the same document out anew.
QTextDocument *CommentDelegate::document(const QJsonObject &comment, int width, bool *cut) const
{
    const QString id = platform::textOfValue(comment.value(QLatin1String("id")));
    const QString message = comment.value(QLatin1String("message")).toString();
    Cached &cached = m_documents[id];
    if (!cached.document || cached.message != message) {
        cached.message = message;
        cached.document = std::shared_ptr<QTextDocument>(
            global::RichTextView::makeDocument(message, global::Theme::font(10.5), &cached.cut)
                .release());
        // Forces the new document through setTextWidth below, even if the wanted width is
        // unchanged.
        cached.width = 0;
    }
    if (cached.width != width) {
        cached.document->setTextWidth(width);
        cached.width = width;
    }
    if (cut)
        *cut = cached.cut;
    return cached.document.get();
}

int CommentDelegate::messageHeight(const QJsonObject &comment, int width) const
{
    bool cut = false;
    // Rounded up so that a fraction of a pixel does not clip the last line: 100.3 counts as 101.
    const int text = int(std::ceil(document(comment, width, &cut)->size().height()));
    return cut ? text + showMoreHeight : text;
}

bool CommentDelegate::isCut(const QModelIndex &index) const
{
    bool cut = false;
    // Whether a message is cut is settled when its document is made and does not depend on the
    // width; the viewport's width is passed to keep the cached layout from changing needlessly.
    document(commentAt(index), m_view ? textWidth(m_view->viewport()->width()) : 200, &cut);
    return cut;
}

bool CommentDelegate::isOwn(const QJsonObject &comment) const
{
    // The user id is asked for on each call, so a change of user shows at the next paint. Without
    // a callback there is no user id to compare with.
    return CommentListModel::isOwn(comment, m_userId ? m_userId() : std::nullopt);
}

QImage CommentDelegate::avatar(const QString &address) const
{
    if (address.isEmpty())
        return {};
    if (m_avatars.contains(address))
        return m_avatars.value(address);
    // The null image marks the address as requested, so the repaints that happen meanwhile do not
    // start another load. It also stays if loading yields nothing, and the initial is then drawn
    // for good.
    m_avatars.insert(address, QImage());
    const QUrl url = m_resolve ? m_resolve(address) : QUrl(address);
    // The view may be gone by the time the image arrives, hence the guarded pointer.
    QPointer<QAbstractItemView> view = m_view;
    global::ImageLoader::shared()->load(
        url, const_cast<CommentDelegate *>(this), [this, address, view](const QImage &image) {
            m_avatars.insert(address, image);
            // Repaints the whole viewport because several rows can show the same author.
            if (view && !image.isNull())
                view->viewport()->update();
        });
    // Looked up again, so an image delivered during the call to load would be used at once.
    return m_avatars.value(address);
}

int CommentDelegate::rowHeight(const QModelIndex &index, int width) const
{
    const QJsonObject comment = commentAt(index);
    const int message = messageHeight(comment, textWidth(width));
    const int buttons = isOwn(comment) ? buttonSize + 4 : 0;
    // For a message of 40 pixels this is 92, and the row is 132 high with both paddings and the
    // gap. On the user's own comment the buttons add 32, making it 164.
    const int text = nameHeight + 8 + timeHeight + 8 + message + buttons;
    return padding + std::max(avatarSize, text) + padding + gapBelow;
}

QSize CommentDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The height must be measured for the width that paint will get from the row, so the
    // viewport's width is preferred over the option's rect.
    const int width = m_view ? m_view->viewport()->width() : option.rect.width();
    return {width, rowHeight(index, width)};
}

void CommentDelegate::paint(QPainter *painter,
                            const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const QJsonObject comment = commentAt(index);
    const QRect row = option.rect;
    // The gap to the next comment is part of the row's height but is left unpainted.
    const QRect tile = row.adjusted(0, 0, 0, -gapBelow);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tileColor);
    painter->drawRoundedRect(QRectF(tile), 12, 12);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(global::Theme::colors().primary, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(tile).adjusted(1, 1, -1, -1), 12, 12);
    }

    const QJsonObject user = comment.value(QLatin1String("user_detail")).toObject();
    const QString name = CommentListModel::authorName(comment);
    const QRect avatarRect(row.left() + padding, row.top() + padding, avatarSize, avatarSize);
    const QJsonValue picture = user.value(QLatin1String("profile_picture"));
    const QImage image = avatar(picture.isString() ? picture.toString() : QString());
    QPainterPath circle;
    circle.addEllipse(QRectF(avatarRect));
    // A null image covers three cases: no picture, one still loading and one that could not be
    // loaded. The inner save and restore confine the round clip to the picture.
    if (!image.isNull()) {
        painter->save();
        painter->setClipPath(circle);
        painter->drawImage(QRectF(avatarRect), image);
        painter->restore();
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(avatarColor);
        painter->drawPath(circle);
        painter->setPen(Qt::white);
        painter->setFont(global::Theme::font(12, QFont::Medium));
        painter->drawText(avatarRect, Qt::AlignCenter, name.left(1).toUpper());
    }

    const int left = textLeft(row);
    const int width = textWidth(row.width());
    int top = row.top() + padding;
    drawElidedText(painter,
                   QRect(left, top, width, nameHeight),
                   name,
                   global::Theme::font(10.5, QFont::Bold),
                   global::Theme::colors().onSurface);
    top += nameHeight + 8;
    drawElidedText(painter,
                   QRect(left, top, width, timeHeight),
                   CommentListModel::timeText(comment),
                   global::Theme::font(9),
                   QColor(global::Theme::Shade::grey600));
    top += timeHeight + 8;
    QTextDocument *message = document(comment, width);
    painter->save();
    // The document layout draws from its own origin, so the painter is moved to the message's
    // corner.
    painter->translate(left, top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = option.palette;
    // The document would otherwise take its text colour from the view's palette instead of the
    // theme.
    context.palette.setColor(QPalette::Text, global::Theme::colors().onSurface);
    message->documentLayout()->draw(painter, context);
    painter->restore();

    const int height = messageHeight(comment, width);
    // messageHeight exceeds the document's height only when it has added the "Show more" line, so
    // this tells a cut message without another lookup.
    if (height > int(std::ceil(message->size().height()))) {
        painter->setPen(global::Theme::colors().primary);
        painter->setFont(global::Theme::font(10, QFont::DemiBold));
        painter->drawText(showMoreRect(row, height),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("Show more"));
    }
    if (isOwn(comment)) {
        const QRect edit = editButtonRect(row, height);
        const QRect remove = deleteButtonRect(row, height);
        // 6 pixels off each side of the 28 pixel button leave 16, the icon's size, so it is not
        // scaled; the full button still takes clicks.
        painter->drawPixmap(edit.adjusted(6, 6, -6, -6),
                            global::IconFont::pixmap(QStringLiteral("pencil"),
                                                     global::Theme::colors().onSurfaceVariant,
                                                     16,
                                                     painter->device()->devicePixelRatioF()));
        painter->drawPixmap(remove.adjusted(6, 6, -6, -6),
                            global::IconFont::pixmap(QStringLiteral("delete"),
                                                     global::Theme::colors().error,
                                                     16,
                                                     painter->device()->devicePixelRatioF()));
    }
    painter->restore();
}

bool CommentDelegate::editorEvent(QEvent *event,
                                  QAbstractItemModel *model,
                                  const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    const std::optional<QPoint> at = leftReleaseAt(event);
    if (at) {
        const QJsonObject comment = commentAt(index);
        // Must use the same width as paint, or the clickable areas would drift from the drawn
        // ones.
        const int height = messageHeight(comment, textWidth(option.rect.width()));
        if (isCut(index) && showMoreRect(option.rect, height).contains(*at)) {
            Q_EMIT showMoreRequested(index.row());
            return true;
        }
        // The buttons are drawn only on the user's own comments, so on others a click in their
        // place must fall through to the base class.
        if (isOwn(comment)) {
            if (editButtonRect(option.rect, height).contains(*at)) {
                Q_EMIT editRequested(index.row());
                return true;
            }
            if (deleteButtonRect(option.rect, height).contains(*at)) {
                Q_EMIT deleteRequested(index.row());
                return true;
            }
        }
    }
    return PaintedRowDelegate::editorEvent(event, model, option, index);
}

} // namespace pelorin::board
