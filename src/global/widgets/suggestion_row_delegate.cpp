/*
 * Lays a row out from left to right: the background first, then the optional mark, which pushes
 * the text's left edge inward, then either a title given the full height or a title and subtitle
 * in two fixed bands. What is shown is read from the model's roles at each paint, so paint() keeps
 * nothing between rows.
 */
#include "suggestion_row_delegate.h"

#include "global/widgets/name_circle.h"
#include "global/widgets/theme.h"
#include "global/widgets/type_ahead_field.h"

#include <QPainter>

namespace pelorin::global {

namespace {

constexpr int sidePadding = 12;
constexpr int markSide = 32;
constexpr int markGap = 10;

} // namespace

SuggestionRowDelegate::SuggestionRowDelegate(QObject *parent)
    : FixedHeightRowDelegate(rowHeight, parent)
{}

void SuggestionRowDelegate::paint(QPainter *painter,
                                  const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    paintRowBackground(painter, option);
    const QRect rect = option.rect;
    const QString title = index.data(Qt::DisplayRole).toString();
    const QString subtitle = index.data(SubtitleRole).toString();
    const auto picture = SuggestionPicture(index.data(PictureRole).toInt());
    int left = rect.left() + sidePadding;
    if (picture != SuggestionPicture::None) {
        const QRect mark(left, rect.center().y() - markSide / 2, markSide, markSide);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Without the Letter choice, or with an empty title, the text handed over is empty.
        paintNameCircle(painter,
                        mark,
                        title,
                        picture == SuggestionPicture::Letter ? title.left(1).toUpper() : QString(),
                        Theme::font(10, QFont::DemiBold));
        painter->restore();
        // QRect::right() is the last pixel inside, hence the + 1: in a row starting at 0 the mark
        // covers 12 to 43 and the text starts at 54.
        left = mark.right() + 1 + markGap;
    }
    const int width = rect.right() - sidePadding - left;
    const Theme::Colors &colors = Theme::colors();
    if (subtitle.isEmpty()) {
        drawElidedText(painter,
                       QRect(left, rect.top(), width, rect.height()),
                       title,
                       Theme::font(10.5, QFont::Medium),
                       colors.onSurface);
        return;
    }
    // The two bands fill the fixed row: 7 + 20 + 18 leaves 7 of the 52 pixels below, so changing
    // rowHeight means moving both.
    drawElidedText(painter,
                   QRect(left, rect.top() + 7, width, 20),
                   title,
                   Theme::font(10.5, QFont::Medium),
                   colors.onSurface);
    drawElidedText(painter,
                   QRect(left, rect.top() + 27, width, 18),
                   subtitle,
                   Theme::font(9),
                   colors.onSurfaceVariant);
}

} // namespace pelorin::global
