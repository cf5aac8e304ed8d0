/*
 * Paints a message row from top to bottom with a running y, each block moving it down by its own
 * height and a gap. sizeHint adds up the same fonts, gaps and paddings without painting, so a
 * change to the vertical layout has to be made in both places or rows will be cut off or left with
 * a hole. fontsFor is the shared source of the fonts, and lineHeight of the text heights.
 */
#include "email_list_delegate.h"

#include "email_list_model.h"
#include "global/widgets/theme.h"
#include "mail_look.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace pelorin::mail {

namespace {
constexpr int sidePadding = 16;
constexpr int verticalPadding = 12;
constexpr int lineGap = 4;
constexpr int dotSize = 8;
constexpr int tagPaddingX = 6;
constexpr int tagPaddingY = 2;

struct RowFonts
{
    QFont sender;
    QFont time;
    QFont tag;
    QFont subject;
    QFont preview;
};

// Only sender and subject change weight with the unread state; the other three fonts are the same
// for every message.
RowFonts fontsFor(bool unread)
{
    const QFont::Weight weight = unread ? QFont::Bold : QFont::Normal;
    return {MailLook::font(16, weight),
            MailLook::font(12),
            MailLook::font(10),
            MailLook::font(15, weight),
            MailLook::font(13)};
}

int lineHeight(const QFont &font)
{
    return QFontMetrics(font).height();
}
} // namespace

QSize EmailListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Bold and regular faces have the same line heights, so every row is as tall.
    const RowFonts fonts = fontsFor(true);
    // With line heights of 20, 12, 18 and 16 for sender, tag, subject and preview, this is 12 + 20
    // + 4 + 12 + 4 + 4 + 18 + 2 + 16 + 12 + 1 = 105. The last 1 is the divider's pixel row.
    const int height = verticalPadding + lineHeight(fonts.sender) + lineGap + lineHeight(fonts.tag)
                       + 2 * tagPaddingY + lineGap + lineHeight(fonts.subject) + 2
                       + lineHeight(fonts.preview) + verticalPadding + 1;
    // The 320 stands in while the option carries no usable width.
    return {option.rect.width() > 0 ? option.rect.width() : 320, height};
}

void EmailListDelegate::paint(QPainter *painter,
                              const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const bool unread = index.data(EmailListModel::IsUnreadRole).toBool();
    const QString sender = index.data(EmailListModel::SenderRole).toString();
    const QString time = index.data(EmailListModel::TimeRole).toString();
    const QString account = index.data(EmailListModel::AccountRole).toString();
    const QString subject = index.data(EmailListModel::SubjectRole).toString();
    const QString preview = index.data(EmailListModel::PreviewRole).toString();
    const RowFonts fonts = fontsFor(unread);
    const QColor ink = option.palette.color(QPalette::Text);

    // A view paints its rows with one shared painter, so the pen, brush, font and render hint set
    // here must be undone before the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect;
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(rect, QColor(global::Theme::Shade::grey100));
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(MailLook::blue(), 2));
        painter->setBrush(Qt::NoBrush);
        // The bottom is inset by 2, not 1, so the frame ends just above the divider in the row's
        // last pixel line.
        painter->drawRect(QRectF(rect).adjusted(1, 1, -1, -2));
    }

    // The bottom is not inset because the lines are stacked down from the top; the lower padding
    // exists only in sizeHint's total.
    const QRect content = rect.adjusted(sidePadding, verticalPadding, -sidePadding, 0);
    int y = content.top();

    // Line 1: dot, sender, time at the right end.
    const int senderHeight = lineHeight(fonts.sender);
    const QFontMetrics timeMetrics(fonts.time);
    // The time is measured first because it is shown in full, and the sender gets what is left.
    const int timeWidth = timeMetrics.horizontalAdvance(time);
    int x = content.left();
    if (unread) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(MailLook::blue());
        // Dividing by 2.0 keeps half pixels: a line of 21 puts the dot 6.5 below the top, where
        // integer division would give 6.
        painter->drawEllipse(QRectF(x, y + (senderHeight - dotSize) / 2.0, dotSize, dotSize));
        x += dotSize + 8;
    }
    painter->setPen(MailLook::grey());
    painter->setFont(fonts.time);
    painter->drawText(QRect(content.right() - timeWidth, y, timeWidth, senderHeight),
                      Qt::AlignRight | Qt::AlignVCenter,
                      time);
    // In an unread row 320 wide, the content ends at 303 and x is 16 + 8 + 8 = 32. A time 40 wide
    // then leaves 303 - 40 - 12 - 32 = 219 for the sender; a read row has no dot and gains 16.
    const int senderWidth = std::max(0, content.right() - timeWidth - 12 - x);
    painter->setPen(ink);
    painter->setFont(fonts.sender);
    painter->drawText(QRect(x, y, senderWidth, senderHeight),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(fonts.sender).elidedText(sender, Qt::ElideRight, senderWidth));
    y += senderHeight + lineGap;

    // Line 2: the account tag.
    const QFontMetrics tagMetrics(fonts.tag);
    const int maxTagText = std::max(0, content.width() - 2 * tagPaddingX);
    // The text is shortened before the tag is measured, so the rounded box fits the visible text
    // and stays within the content width.
    const QString tagText = tagMetrics.elidedText(account, Qt::ElideRight, maxTagText);
    const QRect tagRect(content.left(),
                        y,
                        tagMetrics.horizontalAdvance(tagText) + 2 * tagPaddingX,
                        tagMetrics.height() + 2 * tagPaddingY);
    painter->setPen(Qt::NoPen);
    painter->setBrush(MailLook::lightGrey());
    painter->drawRoundedRect(tagRect, 4, 4);
    painter->setPen(QColor(global::Theme::Shade::grey800));
    painter->setFont(fonts.tag);
    painter->drawText(tagRect, Qt::AlignCenter, tagText);
    y += tagRect.height() + lineGap;

    // Lines 3 and 4: subject and preview, one line each.
    const int subjectHeight = lineHeight(fonts.subject);
    painter->setPen(ink);
    painter->setFont(fonts.subject);
    painter->drawText(
        QRect(content.left(), y, content.width(), subjectHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(fonts.subject).elidedText(subject, Qt::ElideRight, content.width()));
    y += subjectHeight + 2;
    const int previewHeight = lineHeight(fonts.preview);
    painter->setPen(MailLook::grey());
    painter->setFont(fonts.preview);
    painter->drawText(
        QRect(content.left(), y, content.width(), previewHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(fonts.preview).elidedText(preview, Qt::ElideRight, content.width()));

    painter->setPen(QPen(MailLook::divider(), 1));
    // bottom() is the last pixel line inside the row, so the next row does not paint over the
    // divider. It runs the full row width, not just the padded content.
    painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter->restore();
}

} // namespace pelorin::mail
