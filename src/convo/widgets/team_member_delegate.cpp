/*
 * Draws one member row from right to left in terms of space: the controls or the role at the end
 * are placed first, and what they leave is the width for the name and the line below it. The
 * button rectangles come from static functions of the row's rectangle alone, so code that handles
 * clicks can compute the same places that paint() uses. Role texts, colours and initials come from
 * TeamMemberListModel.
 */
#include "team_member_delegate.h"

#include "convo/widgets/chat_list_tile.h"
#include "convo/widgets/team_member_list_model.h"
#include "global/widgets/drop_down_look.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QPainter>

namespace pelorin::convo {

TeamMemberDelegate::TeamMemberDelegate(Mode mode, QObject *parent)
    : FixedHeightRowDelegate(rowHeight, parent)
    , m_mode(mode)
{}

QRect TeamMemberDelegate::removeRect(const QRect &row)
{
    // QRect::right() is the last pixel inside, not the edge after it. For a row at 0, 0 of 400 by
    // 56, right() is 399 and center().y() is 27, so the button covers x 359 to 390 and y 11 to 42.
    return QRect(row.right() - 8 - 32, row.center().y() - 16, 32, 32);
}

QRect TeamMemberDelegate::roleRect(const QRect &row)
{
    const QRect remove = removeRect(row);
    // Measured from the remove button, so moving that one moves this too: with its left at 359,
    // the role button starts at 231 and is 120 wide.
    return QRect(remove.left() - 8 - 120, row.center().y() - 16, 120, 32);
}

void TeamMemberDelegate::paint(QPainter *painter,
                               const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const Member *found = global::recordOf<TeamMemberListModel>(index);
    // Returns before save(), so the painter's save and restore stay paired.
    if (!found)
        return;
    const Member &member = *found;
    const auto &colors = global::Theme::colors();
    painter->save();
    paintRowBackground(painter, option, false);
    const QRect rect = option.rect;
    const QRect circle(rect.left() + 12, rect.center().y() - 18, 36, 36);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colors.primaryContainer);
    painter->drawEllipse(circle);
    drawElidedText(painter,
                   circle,
                   TeamMemberListModel::initialOf(member.name()),
                   global::Theme::font(11, QFont::DemiBold),
                   colors.onPrimaryContainer,
                   Qt::AlignCenter);

    // The right limit for the two text lines; each branch below moves it left past what it draws.
    int right = rect.right() - 12;
    const QString role = TeamMemberListModel::capitalize(member.role());
    if (m_mode == Mode::Manage) {
        const QRect remove = removeRect(rect);
        // Centres the 22-pixel icon in the 32-pixel button with 5 pixels on each side. The device
        // pixel ratio is passed so that the icon is made for the screen's resolution.
        painter->drawPixmap(remove.left() + 5,
                            remove.top() + 5,
                            global::IconFont::pixmap(QStringLiteral("account-remove"),
                                                     ChatListTile::deleteRed,
                                                     22,
                                                     painter->device()->devicePixelRatioF()));
        const QRect roleBox = roleRect(rect);
        global::DropDownLook::paint(painter, roleBox, role, global::Theme::font(10));
        // In a 400-pixel row this gives 231 - 8 = 223; the text starts at 59, which leaves 164
        // pixels for the name.
        right = roleBox.left() - 8;
    } else if (m_showsRoles) {
        const QFont roleFont = global::Theme::font(10, QFont::Bold);
        // Measured with the same bold font that draws it; the 4 extra pixels keep a role that just
        // fits from being elided.
        const int width = QFontMetrics(roleFont).horizontalAdvance(role) + 4;
        drawElidedText(painter,
                       QRect(right - width, rect.top(), width, rect.height()),
                       role,
                       roleFont,
                       TeamMemberListModel::getRoleColor(member.role()),
                       Qt::AlignRight | Qt::AlignVCenter);
        right -= width + 8;
    }
    const int left = circle.right() + 12;
    drawElidedText(painter,
                   QRect(left, rect.top() + 8, right - left, 20),
                   member.name(),
                   global::Theme::font(10.5, QFont::DemiBold),
                   colors.onSurface);
    // A member without an e-mail gets an empty second line, and the name keeps its place.
    const QString below = m_mode == Mode::Manage ? QStringLiteral("Role: ") + role
                                                 : member.email().value_or(QString());
    drawElidedText(painter,
                   QRect(left, rect.top() + 28, right - left, 20),
                   below,
                   global::Theme::font(9),
                   colors.onSurfaceVariant);
    painter->restore();
}

} // namespace pelorin::convo
