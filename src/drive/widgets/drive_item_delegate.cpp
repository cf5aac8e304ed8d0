/*
 * Draws drive items by hand, as tiles in the grid or as rows in the list, and turns a left release
 * into a signal. paint() and editorEvent() take the button's place from the same moreButtonRect(),
 * and tiles from the same tileRect(), so what is clicked matches what is drawn. Both start from
 * option.rect, the whole cell or row the view gives. The grid flag picks the layout for painting,
 * size and hit test alike.
 */
#include "drive/widgets/drive_item_delegate.h"

#include "drive/widgets/drive_item_list_model.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace pelorin::drive {

namespace {

constexpr int kMoreButton = 32;

void drawIcon(
    QPainter *painter, const QRect &rect, const QString &name, const QColor &color, int size)
{
    // The pixmap is asked for at the device's pixel ratio to stay sharp on scaled screens, while
    // the target rect keeps logical pixels.
    const QPixmap pixmap =
        global::IconFont::pixmap(name, color, size, painter->device()->devicePixelRatioF());
    // QRect::center() rounds down on even widths, and the 1 makes up for it: in a rect 48 wide
    // from 0 the centre is 23, so a 40 pixel icon starts at 23 - 20 + 1 = 4 and leaves 4 on both
    // sides.
    painter->drawPixmap(
        QRect(rect.center().x() - size / 2 + 1, rect.center().y() - size / 2 + 1, size, size),
        pixmap);
}

} // namespace

DriveItemDelegate::DriveItemDelegate(QObject *parent)
    : PaintedRowDelegate(parent)
{}

QRect DriveItemDelegate::tileRect(const QRect &rect) const
{
    // Each cell gives up half the gap per side, so neighbouring tiles end up a full gap apart: a
    // 200 x 238 cell holds a 184 x 222 tile.
    return m_isGrid ? rect.adjusted(gridGap / 2, gridGap / 2, -gridGap / 2, -gridGap / 2) : rect;
}

QRect DriveItemDelegate::moreButtonRect(const QRect &rect) const
{
    const QRect tile = tileRect(rect);
    if (m_isGrid)
        return QRect(tile.right() - 4 - kMoreButton, tile.top() + 4, kMoreButton, kMoreButton);
    return QRect(tile.right() - 8 - kMoreButton,
                 tile.center().y() - kMoreButton / 2,
                 kMoreButton,
                 kMoreButton);
}

QSize DriveItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The grid size is the whole cell, gap included. setGrid() and setGridCell() just store their
    // values, so the caller must see to it that the view lays out again.
    return m_isGrid ? m_gridCell : QSize(option.rect.width(), listRowHeight);
}

void DriveItemDelegate::paint(QPainter *painter,
                              const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // The lookup casts index.model() itself, so an index of a proxy model gives null and its row
    // stays unpainted. Returning before save() keeps save and restore paired.
    const DriveItem *found = global::recordOf<DriveItemListModel>(index);
    if (!found)
        return;
    const DriveItem &item = *found;
    const global::Theme::Colors &colors = global::Theme::colors();
    const QColor statusColor = DriveItem::statusColor(item.syncStatus);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect more = moreButtonRect(option.rect);
    if (m_isGrid) {
        const QRect tile = tileRect(option.rect);
        QPainterPath path;
        path.addRoundedRect(QRectF(tile), 12, 12);
        // A light grey shadow under the white tile.
        painter->fillPath(path.translated(0, 2), QColor(0, 0, 0, 18));
        painter->fillPath(path, Qt::white);
        // Focus wins over hover: a focused tile keeps its thick frame wherever the mouse is.
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(colors.primary, 2));
            painter->drawPath(path);
        } else {
            const bool hovered = option.state & QStyle::State_MouseOver;
            painter->setPen(
                QPen(global::Theme::withAlpha(colors.outlineVariant, hovered ? 1.0 : 0.5), 1));
            painter->drawPath(path);
        }
        const QFont nameFont = global::Theme::font(10.5, QFont::Medium);
        const QFont statusFont = global::Theme::font(9);
        const int nameHeight = QFontMetrics(nameFont).height();
        const int statusHeight = QFontMetrics(statusFont).height();
        // The text's share of the tile: name, a gap of 6, status and 14 below. With text heights
        // of 17 and 15 that is 52, so a tile 222 high leaves 170 for the icon area.
        const int textBlock = nameHeight + 6 + statusHeight + 14;
        const QRect iconArea(tile.left(), tile.top(), tile.width(), tile.height() - textBlock);
        drawIcon(painter, iconArea, item.icon, item.iconColor, 40);
        const QRect nameRect(tile.left() + 12, iconArea.bottom(), tile.width() - 24, nameHeight);
        drawElidedText(painter, nameRect, item.name, nameFont, colors.onSurface, Qt::AlignCenter);
        const QString status = DriveItem::statusText(item.syncStatus);
        // The 18 is the 14 pixel icon plus a gap of 4; icon and text are centred together as one
        // block.
        const int statusWidth = 18 + QFontMetrics(statusFont).horizontalAdvance(status);
        const int statusLeft = tile.center().x() - statusWidth / 2;
        const int statusTop = nameRect.bottom() + 6;
        drawIcon(painter,
                 QRect(statusLeft, statusTop, 14, statusHeight),
                 DriveItem::statusIcon(item.syncStatus),
                 statusColor,
                 14);
        drawElidedText(painter,
                       QRect(statusLeft + 18, statusTop, statusWidth, statusHeight),
                       status,
                       statusFont,
                       statusColor);
        // The icon is centred in the button's rect, so the clickable area is larger than the drawn
        // dots.
        drawIcon(painter, more, QStringLiteral("dots-vertical"), colors.onSurfaceVariant, 18);
    } else {
        // The background goes first, as it would cover the divider and the texts.
        paintRowBackground(painter, option);
        const QRect row = option.rect;
        painter->setPen(colors.outlineVariant);
        // bottom() is the last pixel line inside the row, so the next row's background does not
        // paint over the divider.
        painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
        drawIcon(painter,
                 QRect(row.left() + 8, row.top(), 48, row.height()),
                 item.icon,
                 item.iconColor,
                 40);
        const QFont nameFont = global::Theme::font(10.5, QFont::Medium);
        const QFont detailFont = global::Theme::font(9);
        const int textLeft = row.left() + 68;
        // The text stops 4 pixels before the status icon's rect, which starts 32 left of the
        // button. In a row 600 wide from 0 the button starts at 559, the status rect at 527, and
        // the text gets 559 - 36 - 68 = 455 pixels from 68 on.
        const int textWidth = more.left() - 36 - textLeft;
        const int nameHeight = QFontMetrics(nameFont).height();
        const int detailHeight = QFontMetrics(detailFont).height();
        // Centres both lines and the 2 between them: heights of 17 and 15 make 34, so in a row of
        // 68 from 0 the name starts at 33 - 17 = 16.
        const int top = row.center().y() - (nameHeight + detailHeight + 2) / 2;
        drawElidedText(painter,
                       QRect(textLeft, top, textWidth, nameHeight),
                       item.name,
                       nameFont,
                       colors.onSurface);
        drawElidedText(painter,
                       QRect(textLeft, top + nameHeight + 2, textWidth, detailHeight),
                       item.size + QStringLiteral(" \u2022 ")
                           + DriveItem::dateTimeText(item.modified),
                       detailFont,
                       colors.onSurfaceVariant);
        drawIcon(painter,
                 QRect(more.left() - 32, row.top(), 24, row.height()),
                 DriveItem::statusIcon(item.syncStatus),
                 statusColor,
                 20);
        drawIcon(painter, more, QStringLiteral("dots-vertical"), colors.onSurfaceVariant, 20);
    }
    painter->restore();
}

bool DriveItemDelegate::editorEvent(QEvent *event,
                                    QAbstractItemModel *model,
                                    const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    const std::optional<QPoint> at = leftReleaseAt(event);
    if (!at || !index.isValid())
        return PaintedRowDelegate::editorEvent(event, model, option, index);
    // The button lies inside the tile or row, so it is tested first; the other way round a click
    // on it would open the item.
    if (moreButtonRect(option.rect).contains(*at)) {
        Q_EMIT menuRequested(index.row());
        return true;
    }
    // In the grid a release in the gap between tiles misses this rect and goes to the base class;
    // in the list the whole row counts.
    if (tileRect(option.rect).contains(*at)) {
        Q_EMIT openRequested(index.row());
        return true;
    }
    return PaintedRowDelegate::editorEvent(event, model, option, index);
}

} // namespace pelorin::drive
