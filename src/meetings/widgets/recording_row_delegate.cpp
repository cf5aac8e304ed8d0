/*
 * Draws a recording row and tells which of its three buttons lies under a point. The buttons are
 * pictures, not widgets, and actionRect() is the single source of their places: paint() draws by
 * it and ends the text before it, and actionAt() searches it for the tips. A change of the layout
 * there moves drawing and hit test together.
 */
#include "recording_row_delegate.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "meetings/widgets/recording_list_model.h"
#include "meetings/widgets/room_card_delegate.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace pelorin::meetings {

using global::Theme;

namespace {

constexpr int pad = 12;
constexpr int thumb = 56;
constexpr int button = 36;

// What a button shows: its glyph, and its tip.
struct ButtonLook
{
    QString icon;
    QString tip;
};

ButtonLook lookOf(RecordingRowDelegate::Action action)
{
    switch (action) {
    case RecordingRowDelegate::Action::Play:
        return {QStringLiteral("play"), QStringLiteral("Play")};
    case RecordingRowDelegate::Action::Download:
        return {QStringLiteral("download"), QStringLiteral("Download")};
    case RecordingRowDelegate::Action::Delete:
        break;
    }
    return {QStringLiteral("delete"), QStringLiteral("Delete")};
}

} // namespace

QRect RecordingRowDelegate::actionRect(const QRect &row, Action action)
{
    const int index = action == Action::Play ? 0 : action == Action::Download ? 1 : 2;
    const int right = row.right() - pad;
    // With a row from 0 to 399, right is 387 and the three buttons start at 280, 316 and 352; the
    // + 1 makes the last one end exactly on 387.
    const int left = right - 3 * button + 1 + index * button;
    return QRect(left, row.center().y() - button / 2, button, button);
}

std::optional<RecordingRowDelegate::Action> RecordingRowDelegate::actionAt(const QRect &row,
                                                                           QPoint point)
{
    // The rectangles touch but do not overlap, so the order of the search does not matter.
    for (Action action : {Action::Play, Action::Download, Action::Delete}) {
        if (actionRect(row, action).contains(point))
            return action;
    }
    return std::nullopt;
}

void RecordingRowDelegate::paint(QPainter *painter,
                                 const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    paintRowBackground(painter, option);
    const auto &colors = Theme::colors();
    const QRect rect = option.rect;
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QRect picture(rect.left() + pad, rect.center().y() - thumb / 2, thumb, thumb);
    const QImage image = index.data(RecordingListModel::ThumbnailRole).value<QImage>();
    // The clip set below must not reach the texts and buttons painted later.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(picture), 8, 8);
    if (!image.isNull()) {
        painter->setClipPath(clip);
        // Scaled in device pixels so that it stays sharp on dense screens, and large enough to
        // cover the square. At ratio 2 a 160 by 90 image becomes 199 by 112, and the source below
        // takes the middle 112 columns, from 43 on.
        const QImage scaled = image.scaled(
            picture.size() * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QRect source((scaled.width() - picture.width() * ratio) / 2,
                           (scaled.height() - picture.height() * ratio) / 2,
                           picture.width() * ratio,
                           picture.height() * ratio);
        painter->drawImage(picture, scaled, source);
    } else {
        painter->fillPath(clip, colors.surfaceContainerHigh);
        // 14 pixels off each side of the 56 leave 28, the size the icon is made in.
        painter->drawPixmap(
            picture.adjusted(14, 14, -14, -14),
            global::IconFont::pixmap(QStringLiteral("video"), colors.onSurfaceVariant, 28, ratio));
    }
    painter->restore();

    const int left = picture.right() + 1 + 12;
    // The text ends 8 pixels before the Play button: in a row 400 wide it starts at 80 and gets
    // 192.
    const int width = std::max(0, actionRect(rect, Action::Play).left() - 8 - left);
    const QFont title = Theme::pixelFont(15, QFont::DemiBold);
    const QFont small = Theme::pixelFont(12);
    // The subtitle takes two lines at most, the second cut with an ellipsis.
    const QString subtitle = RoomCardDelegate::twoLines(
        index.data(RecordingListModel::SubtitleRole).toString(), small, width);
    const int lines = subtitle.contains(QLatin1Char('\n')) ? 2 : 1;
    const int lineHeight = QFontMetrics(small).lineSpacing();
    // Title and subtitle are centred as one block: with a line height of 15, two lines make 52
    // pixels, so the title starts 26 above the middle.
    const int top = rect.center().y() - (22 + lines * lineHeight) / 2;
    drawElidedText(painter,
                   QRect(left, top, width, 22),
                   index.data(Qt::DisplayRole).toString(),
                   title,
                   colors.onSurface);
    painter->save();
    painter->setFont(small);
    painter->setPen(colors.onSurfaceVariant);
    painter->drawText(
        QRect(left, top + 22, width, lines * lineHeight), Qt::AlignLeft | Qt::AlignTop, subtitle);
    painter->restore();
    for (Action action : {Action::Play, Action::Download, Action::Delete}) {
        const QRect place = actionRect(rect, action);
        const QColor ink = action == Action::Delete ? colors.error : colors.onSurfaceVariant;
        // The glyph is 22 pixels in a button of 36, so the area that answers is larger than the
        // picture.
        painter->drawPixmap(QRect(place.center().x() - 11, place.center().y() - 11, 22, 22),
                            global::IconFont::pixmap(lookOf(action).icon, ink, 22, ratio));
    }
}

bool RecordingRowDelegate::helpEvent(QHelpEvent *event,
                                     QAbstractItemView *view,
                                     const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    return showButtonTip(event, view, option, index, [&option](QPoint point) {
        const std::optional<Action> action = actionAt(option.rect, point);
        // An empty tip stands for a point beside the buttons.
        return action ? lookOf(*action).tip : QString();
    });
}

} // namespace pelorin::meetings
