/*
 * Draws a row of an insights section and tells its height. paint() places the outer parts first,
 * the mark at the left and the trailing text at the right, and moves the two edges inwards; the
 * title and the lines get what remains between them. heightFor() and paint() add up the same line
 * spacings, so a font size must be changed in both.
 */
#include "insight_row_delegate.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/name_circle.h"
#include "global/widgets/theme.h"
#include "meetings/widgets/insight_row_list_model.h"

#include <QFontMetrics>
#include <QPainter>

namespace pelorin::meetings {

using global::Theme;

namespace {

constexpr int padX = 12;
constexpr int padY = 8;
constexpr int mark = 36;

int spacing(int pixels)
{
    return QFontMetrics(Theme::pixelFont(pixels)).lineSpacing();
}

} // namespace

int InsightRowDelegate::heightFor(const InsightRow &row)
{
    // With spacings of 18 and 17, two lines give 18 + 34 = 52 and a row of 68. Without lines the
    // mark decides: 36 + 16 = 52.
    const int text = spacing(14) + int(row.lines.size()) * spacing(13);
    return 2 * padY + std::max(text, row.hasLeading ? mark : 0);
}

void InsightRowDelegate::paint(QPainter *painter,
                               const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const auto *model = qobject_cast<const InsightRowListModel *>(index.model());
    if (!model)
        return;
    const InsightRow &row = model->recordAt(index.row());
    const auto &colors = Theme::colors();
    paintRowBackground(painter, option);
    const QRect rect = option.rect;
    int left = rect.left() + padX;
    const qreal ratio = painter->device()->devicePixelRatioF();
    if (row.hasLeading) {
        const QRect circle(left, rect.top() + (rect.height() - mark) / 2, mark, mark);
        if (!row.icon.isEmpty()) {
            // The inset of 6 on each side leaves 24 of the 36 pixels, the size the icon is
            // rendered at.
            painter->drawPixmap(circle.adjusted(6, 6, -6, -6),
                                global::IconFont::pixmap(row.icon, colors.primary, 24, ratio));
        } else {
            global::paintNameCircle(
                painter, circle, row.title, row.initials, Theme::pixelFont(14, QFont::Bold));
        }
        // right() is the circle's last column, hence the 1: in a row starting at 0 the text begins
        // at 60.
        left = circle.right() + 1 + 12;
    }
    int right = rect.right() - padX;
    if (!row.trailing.isEmpty()) {
        const QFont font = Theme::pixelFont(13, QFont::DemiBold);
        // Two spare pixels over the measured width leave the text room before it would be
        // shortened.
        const int width = QFontMetrics(font).horizontalAdvance(row.trailing) + 2;
        drawElidedText(painter,
                       QRect(right - width + 1, rect.top(), width, rect.height()),
                       row.trailing,
                       font,
                       colors.onSurface,
                       Qt::AlignRight | Qt::AlignVCenter);
        // If the row ends at 399 and the text takes 50, it covers 338 to 387 and the title's edge
        // moves to 325, which leaves 12 pixels free.
        right -= width + 12;
    }
    // In a very narrow row the edges may cross; the width then stays at 0.
    const int width = std::max(0, right - left);
    const int textHeight = spacing(14) + int(row.lines.size()) * spacing(13);
    // The text block is centred as a whole, so a lone title stands level with the mark's middle.
    int y = rect.top() + (rect.height() - textHeight) / 2;
    drawElidedText(painter,
                   QRect(left, y, width, spacing(14)),
                   row.title,
                   Theme::pixelFont(14, row.boldTitle ? QFont::Bold : QFont::Normal),
                   colors.onSurface);
    y += spacing(14);
    const QColor lineColor = row.lineColor.isValid() ? row.lineColor : colors.onSurfaceVariant;
    for (const QString &line : row.lines) {
        drawElidedText(
            painter, QRect(left, y, width, spacing(13)), line, Theme::pixelFont(13), lineColor);
        y += spacing(13);
    }
}

QSize InsightRowDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const auto *model = qobject_cast<const InsightRowListModel *>(index.model());
    // A foreign model gets a fixed height of 48, and paint() draws nothing for it.
    if (!model)
        return QSize(option.rect.width(), 48);
    return QSize(option.rect.width(), heightFor(model->recordAt(index.row())));
}

} // namespace pelorin::meetings
