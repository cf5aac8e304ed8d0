/*
 * Draws a guest chip, measures it and turns a click near its close glyph into a removal request.
 * The glyph's place comes from closeRect both when painting and when testing a click, so the two
 * stay together. The delegate changes no data itself; whoever receives removeRequested has to
 * remove the row.
 */
#include "guest_chip_delegate.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace pelorin::calendar {

namespace {
constexpr int chipHeight = 32;
constexpr int textPadding = 12;
constexpr int closeSize = 18;
constexpr int maxChipWidth = 360;
} // namespace

GuestChipDelegate::GuestChipDelegate(QObject *parent)
    : PaintedRowDelegate(parent)
{}

// For a chip 100 by 32 at the origin, right() is 99 and the centre's y is 15, so the glyph starts
// at 74, 7 and leaves 8 pixels to its right and 7 above and below.
QRect GuestChipDelegate::closeRect(const QRect &rect)
{
    return {
        rect.right() - closeSize - 7, rect.center().y() - closeSize / 2 + 1, closeSize, closeSize};
}

void GuestChipDelegate::paint(QPainter *painter,
                              const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const auto &colors = global::Theme::colors();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the one-pixel outline on pixel centres, so antialiasing does not
    // smear it over two rows.
    const QRectF rect = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(rect, 8, 8);
    painter->fillPath(path, colors.surfaceContainerLow);
    const bool focused = option.state & QStyle::State_HasFocus;
    painter->setPen(
        QPen(focused ? option.palette.color(QPalette::Highlight) : colors.outlineVariant,
             focused ? 2 : 1));
    painter->drawPath(path);

    const QRect close = closeRect(option.rect);
    // What remains is the chip's width less 42, the same 42 that sizeHint adds to the text, so a
    // text is cut only when the chip is narrower than its hint, as at the 360 limit.
    const QRect textRect(option.rect.left() + textPadding,
                         option.rect.top(),
                         close.left() - option.rect.left() - textPadding - 4,
                         option.rect.height());
    painter->setFont(option.font);
    painter->setPen(colors.onSurface);
    const QString text = option.fontMetrics.elidedText(
        index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->drawPixmap(close,
                        global::IconFont::pixmap(QStringLiteral("close"),
                                                 colors.onSurfaceVariant,
                                                 closeSize,
                                                 painter->device()->devicePixelRatioF()));
    painter->restore();
}

QSize GuestChipDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const int text = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    return {std::min(maxChipWidth, textPadding + text + 4 + closeSize + 8), chipHeight};
}

bool GuestChipDelegate::editorEvent(QEvent *event,
                                    QAbstractItemModel *,
                                    const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    // The 4 pixels added on each side make the target 26 pixels square. Other events and places
    // return false and stay unhandled here.
    const std::optional<QPoint> at = leftReleaseAt(event);
    if (!at || !closeRect(option.rect).adjusted(-4, -4, 4, 4).contains(*at))
        return false;
    // The signal carries a plain row number and the index is not used afterwards, so a receiver
    // may remove the row at once.
    Q_EMIT removeRequested(index.row());
    return true;
}

} // namespace pelorin::calendar
