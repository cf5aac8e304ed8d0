/*
 * Draws one row of the huddle history straight from the record behind the index, with no child
 * widgets. The menu button is only painted: menuRect() works out its place from the row rectangle
 * alone, and paint() uses the same function, so a click can be tested against exactly what is
 * drawn.
 */
#include "huddle_row_delegate.h"

#include "convo/widgets/huddle_list_model.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QPainter>

namespace pelorin::convo {

namespace {
const QColor missedRed(global::Theme::Shade::red600);
const QColor answeredGreen(0x43, 0xA0, 0x47);
} // namespace

QRect HuddleRowDelegate::menuRect(const QRect &row)
{
    // A row at 0, 0 that is 300 wide and 60 high has right() 299 and center().y() 29, so the
    // button is at x 259 and y 13.
    return QRect(row.right() - 8 - 32, row.center().y() - 16, 32, 32);
}

void HuddleRowDelegate::paint(QPainter *painter,
                              const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const HuddleCall *found = global::recordOf<HuddleListModel>(index);
    if (!found)
        return;
    const HuddleCall &call = *found;
    const auto &colors = global::Theme::colors();
    painter->save();
    paintRowBackground(painter, option, false);
    const QRect rect = option.rect;
    const qreal ratio = painter->device()->devicePixelRatioF();
    painter->drawPixmap(
        rect.left() + 16,
        rect.center().y() - 12,
        global::IconFont::pixmap(QStringLiteral("phone"),
                                 HuddleListModel::isMissed(call) ? missedRed : answeredGreen,
                                 24,
                                 ratio));
    const QRect menu = menuRect(rect);
    // The 22-pixel glyph sits in the middle of the 32-pixel button: 5 + 22 + 5.
    painter->drawPixmap(menu.left() + 5,
                        menu.top() + 5,
                        global::IconFont::pixmap(
                            QStringLiteral("dots-vertical"), colors.onSurfaceVariant, 22, ratio));
    // A thin divider between entries.
    if (index.row() + 1 < index.model()->rowCount()) {
        painter->setPen(colors.outlineVariant);
        painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    }
    // Text starts 16 pixels past the icon (16 + 24 + 16 = 56) and stops 8 before the menu, so a
    // long name is elided instead of running under the dots.
    const int left = rect.left() + 56;
    const int right = menu.left() - 8;
    drawElidedText(painter,
                   QRect(left, rect.top() + 9, right - left, 22),
                   call.callerName(),
                   global::Theme::font(10.5, QFont::DemiBold),
                   colors.onSurface);
    drawElidedText(painter,
                   QRect(left, rect.top() + 31, right - left, 20),
                   HuddleListModel::subtitleOf(call),
                   global::Theme::font(9),
                   colors.onSurfaceVariant);
    painter->restore();
}

} // namespace pelorin::convo
