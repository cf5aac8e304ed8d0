/*
 * Turns a chat message into a picture in two passes. layout() measures the parts for a given width
 * and font into a Layout of rectangles and texts, counted from the row's top left corner; paint()
 * draws that Layout at an origin, and hitTest() looks a point up in it. Both read the same
 * rectangles, so clicks land on what is drawn, and a change of message, width or font needs a new
 * Layout. Loaded pictures do not: their tiles have a fixed size, and paint() asks the image store
 * for their state while drawing.
 */
#include "message_bubble.h"

#include "convo/widgets/message_image_store.h"
#include "global/widgets/avatar.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "platform/date_format/date_format.h"
#include "platform/date_format/iso8601.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>

namespace pelorin::convo {

namespace {

constexpr int sidePadding = 12;
constexpr int topPadding = 4;
constexpr int bottomPadding = 6;
constexpr int gap = 4;
constexpr int headerHeight = 24;
constexpr int avatarSize = 20;
constexpr int textPaddingX = 12;
constexpr int textPaddingY = 8;
constexpr int tileSpacing = 8;
constexpr int fileTileWidth = 96;
// paint() puts the icon 12 pixels and the name 50 pixels below the tile's top, so this height has
// to change together with those offsets.
constexpr int fileTileHeight = 84;
constexpr int chipHeight = 26;
constexpr int chipSpacing = 6;
constexpr int timeLineHeight = 18;
constexpr int cardWidth = 280;
constexpr int joinHeight = 32;
constexpr int taskHeight = 28;

const QColor otherBubble(0xEE, 0xEE, 0xEF);
const QColor darkText(0x1F, 0x1F, 0x1F);
const QColor greyText(global::Theme::Shade::grey600);
const QColor ownMention(0xFF007404);
const QColor otherMention(0xFFEC8E00);
// The fourth number is the alpha: 51 of 255 lets a fifth of the blue through.
const QColor chipMine(33, 150, 243, 51);
const QColor chipOther(global::Theme::Shade::grey200);
const QColor taskFill(0xE8, 0xF5, 0xE9);
const QColor taskBorder(0x43, 0xA0, 0x47);
const QColor imagePlaceholder(global::Theme::Shade::grey300);

/// Lays rectangles of the given sizes out in lines of at most maxWidth, each line against the
/// row's end side for own messages; returns the height used.
int flow(QList<QRect> &rects,
         const QList<QSize> &sizes,
         int top,
         int rowWidth,
         int maxWidth,
         int spacing,
         bool alignEnd)
{
    int y = top;
    int i = 0;
    while (i < sizes.size()) {
        int lineWidth = 0;
        int lineHeight = 0;
        int first = i;
        while (i < sizes.size()) {
            const int w = sizes.at(i).width() + (i > first ? spacing : 0);
            // The first item of a line is taken whatever its width, so one wider than maxWidth
            // cannot stall the loop. With three 96-pixel tiles, spacing 8 and maxWidth 220, two
            // fill 200 and the third, needing 304, starts a new line.
            if (i > first && lineWidth + w > maxWidth)
                break;
            lineWidth += w;
            lineHeight = std::max(lineHeight, sizes.at(i).height());
            ++i;
        }
        // In a row of 400 an own line of 200 starts at 188 and so ends 12 pixels before the row's
        // end.
        int x = alignEnd ? rowWidth - sidePadding - lineWidth : sidePadding;
        for (int k = first; k < i; ++k) {
            rects.append(QRect(QPoint(x, y), sizes.at(k)));
            x += sizes.at(k).width() + spacing;
        }
        y += lineHeight + spacing;
    }
    // Each line has added the spacing below it, and the last one's is taken off: two lines of 84
    // use 84 + 8 + 84 = 176.
    return sizes.isEmpty() ? 0 : y - spacing - top;
}

void drawGlyph(QPainter *painter, const QRect &rect, const QString &name, const QColor &color)
{
    const int size = std::min(rect.width(), rect.height());
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = global::IconFont::pixmap(name, color, size, ratio);
    if (pixmap.isNull())
        return;
    // QRect::center() rounds down, hence the + 1: a 40-pixel square at 0 has its centre at 19, and
    // 19 - 20 + 1 puts the glyph back at 0.
    const QRect target(
        rect.center().x() - size / 2 + 1, rect.center().y() - size / 2 + 1, size, size);
    painter->drawPixmap(target, pixmap);
}

void drawCoverImage(QPainter *painter, const QRect &rect, const QImage &image)
{
    // Fills the rectangle without distortion by cutting the image, not by scaling a copy. A 400 by
    // 200 image in a 100 by 100 rectangle would scale to 200 by 100, so the source is the middle
    // 200 by 200, starting at x 100. The image must not be empty, since its scaled size is divided
    // by; both callers check for Ready first.
    const QSize scaled = image.size().scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF source((scaled.width() - rect.width()) / 2.0 * image.width() / scaled.width(),
                        (scaled.height() - rect.height()) / 2.0 * image.height() / scaled.height(),
                        rect.width() * double(image.width()) / scaled.width(),
                        rect.height() * double(image.height()) / scaled.height());
    painter->drawImage(QRectF(rect), image, source);
}

} // namespace

QFont MessageBubble::emojiFont(const QFont &base)
{
    // The colour emoji font first: other fonts draw some emoji as one-colour outlines.
    QFont font = base;
    QStringList families{QStringLiteral("Noto Color Emoji")};
    // The base families stay behind it for characters the emoji font lacks.
    families.append(base.families());
    font.setFamilies(families);
    return font;
}

const QRegularExpression &MessageBubble::mentionPattern()
{
    // Needs a second "@" and a dot after it, so "@ann" alone stays ordinary text. Without the
    // Unicode option \w takes only ASCII letters, digits and the underscore. The pattern is built
    // on the first call and then shared.
    static const QRegularExpression pattern(QStringLiteral(R"(@[\w\.\-]+@[\w\.\-]+\.\w+)"));
    return pattern;
}

// Cuts the text into plain and mention spans, in order. A mention span leaves out the leading "@",
// so the joined spans are shorter than the text, and positions have to be counted in the joined
// spans.
QList<MessageBubble::ContentSpan> MessageBubble::buildContentSpans(
    const QString &text, const std::optional<QString> &userEmail, bool isMe)
{
    const QColor ink = isMe ? QColor(Qt::white) : darkText;
    QList<ContentSpan> spans;
    qsizetype last = 0;
    QRegularExpressionMatchIterator matches = mentionPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart() > last)
            spans.append({text.mid(last, match.capturedStart() - last), ink, false});
        const QString shown = match.captured().mid(1);
        // The user's own address is compared exactly, case included; with no userEmail every
        // mention gets the colour for others.
        spans.append({shown, userEmail && shown == *userEmail ? ownMention : otherMention, true});
        last = match.capturedEnd();
    }
    if (last < text.size())
        spans.append({text.mid(last), ink, false});
    return spans;
}

QString MessageBubble::fileIconForType(const QString &fileType)
{
    if (fileType == QLatin1String("video"))
        return QStringLiteral("video");
    if (fileType == QLatin1String("audio"))
        return QStringLiteral("music-note");
    if (fileType == QLatin1String("document"))
        return QStringLiteral("file");
    return QStringLiteral("paperclip");
}

bool MessageBubble::isImage(const Attachment &attachment)
{
    if (attachment.fileType() == QLatin1String("image"))
        return true;
    // A file not typed as an image still counts as one by the ending of its address, in any case,
    // such as "photo.JPG".
    const QString address = attachment.file().toLower();
    return address.endsWith(QLatin1String(".jpg")) || address.endsWith(QLatin1String(".jpeg"))
           || address.endsWith(QLatin1String(".png"));
}

std::optional<QString> MessageBubble::endedText(const MeetingDetails &details)
{
    // An active meeting, or one with no end time, has no such line.
    if (details.isActive() || !details.endTime())
        return std::nullopt;
    // Whole minutes, the rest dropped: 125 seconds give 2.
    const qint64 minutes = details.startTime().secsTo(*details.endTime()) / 60;
    return QStringLiteral("Ended – ") + QString::number(minutes) + QStringLiteral(" min");
}

QString MessageBubble::timeText(const QString &createdAt)
{
    const std::optional<QDateTime> time =
        platform::Iso8601::parse(createdAt, platform::Iso8601::ToLocal);
    // An unreadable time gives an empty text, so the time line stays blank but keeps its height.
    if (!time)
        return {};
    return platform::DateFormat::formatSkeleton(*time, QStringLiteral("jm"));
}

QString MessageBubble::shownText(const QString &content, bool *cut, qsizetype limit)
{
    // Trimmed by index rather than by a copy: the content may be megabytes long.
    qsizetype start = 0;
    qsizetype end = content.size();
    while (start < end && content.at(start).isSpace())
        ++start;
    while (end > start && content.at(end - 1).isSpace())
        --end;
    // The limit counts UTF-16 units of the trimmed text. With a limit of 5, two blanks and
    // "abcdefg" leave 7 units, so the result is "abcde…", one character longer than the limit.
    const bool isCut = end - start > limit;
    if (cut)
        *cut = isCut;
    if (!isCut)
        return content.mid(start, end - start);
    // The limit must be at least 1, as the last unit kept is read below.
    qsizetype length = limit;
    // Never split a surrogate pair.
    if (content.at(start + length - 1).isHighSurrogate())
        --length;
    return content.mid(start, length) + QChar(0x2026);
}

QString MessageBubble::timeLineText(const Message &message)
{
    if (message.messageType() == QLatin1String("optimistic"))
        return QStringLiteral("Sending…");
    return timeText(message.createdAt());
}

QUrl MessageBubble::resolveAddress(const QString &address, const QString &base)
{
    const QUrl url(address);
    // The added slash makes the base's last part a folder: "files/a.png" against a base ending in
    // "/api" lands under "/api/files", where plain resolving would replace "api". An address
    // starting with "/" still replaces the whole path.
    if (url.isRelative() && !base.isEmpty())
        return QUrl(base + QLatin1Char('/')).resolved(url);
    return url;
}

// Places the parts from top to bottom, y being the next free line: header, then meeting card or
// tiles and text, then time, reactions and task. A part that is absent leaves its rectangle
// invalid, which paint() takes as nothing to draw. input.message must not be null.
MessageBubble::Layout MessageBubble::layout(const Input &input, int width, const QFont &font)
{
    const Message &message = *input.message;
    Layout out;
    out.width = width;
    out.isMe = input.isMe;
    out.font = font;
    out.smallFont = font;
    // The font has to be sized in points, as pointSizeF() is -1 for one sized in pixels.
    out.smallFont.setPointSizeF(font.pointSizeF() * 0.85);
    out.boldFont = font;
    out.boldFont.setWeight(QFont::Bold);
    const QFontMetrics metrics(font);
    const QFontMetrics smallMetrics(out.smallFont);
    // The floor of 80 keeps the text's line width positive in a very narrow view.
    const int inner = std::max(80, width - 2 * sidePadding);
    // Three quarters of the inner width, kept between 220 and 560 but never more than inner: 400
    // gives 300, 1000 gives 560, and 200 gives 200.
    const int maxBubble = std::min(inner, std::max(220, std::min(560, inner * 3 / 4)));
    const bool alignEnd = input.isMe;
    // Aligns single items by the same rule flow() uses for its lines, so all parts of a message
    // share one edge.
    auto placeX = [&](int itemWidth) {
        return alignEnd ? width - sidePadding - itemWidth : sidePadding;
    };

    out.time = timeLineText(message);
    const int timeWidth = smallMetrics.horizontalAdvance(out.time);
    int y = topPadding;

    if (input.showHeader) {
        out.hasHeader = true;
        out.headerTimeRect = QRect(width - sidePadding - timeWidth, y, timeWidth, headerHeight);
        // An own message's header holds only the time; avatarRect stays invalid, and paint() then
        // skips the avatar and the name.
        if (!input.isMe) {
            out.senderName = message.sender().name();
            out.avatarRect =
                QRect(sidePadding, y + (headerHeight - avatarSize) / 2, avatarSize, avatarSize);
            if (message.avatarUrl() && !message.avatarUrl()->isEmpty())
                out.avatarUrl = resolveAddress(*message.avatarUrl(), input.baseUrl);
            if (!out.senderName.isEmpty())
                out.initial = out.senderName.left(1).toUpper();
            // right() is the last pixel inside the avatar, so adding 7 leaves 6 free pixels.
            const int nameLeft = out.avatarRect.right() + 7;
            // The name gets what is left before the time, and a width of 0 if nothing is.
            out.nameRect = QRect(
                nameLeft, y, std::max(0, out.headerTimeRect.left() - 8 - nameLeft), headerHeight);
        }
        y += headerHeight + 2;
    }

    const std::optional<MeetingDetails> &details = message.meetingDetails();
    // A meeting message without details goes to the other branch and is laid out as an ordinary
    // one.
    if (message.messageType() == QLatin1String("meeting") && details) {
        out.hasCard = true;
        const int w = std::min(cardWidth, maxBubble);
        // The message's content is the heading; the meeting's title is used only when there is no
        // content.
        out.cardLines.append(message.content().value_or(details->title()));
        out.cardLines.append(QString::number(details->participants())
                             + QStringLiteral(" participants"));
        if (const auto ended = endedText(*details))
            out.cardLines.append(*ended);
        // cy runs down inside the card. The card's height is known only after the button is
        // placed, so cardRect is set last.
        int cy = y + 12;
        for (qsizetype i = 0; i < out.cardLines.size(); ++i) {
            const int h = i == 0 ? QFontMetrics(out.boldFont).height() + 4 : metrics.height() + 2;
            out.cardLineRects.append(QRect(placeX(w) + 12, cy, w - 24, h));
            cy += h;
        }
        cy += 8;
        out.canJoin = details->isActive();
        // Set for an ended meeting too, because the grey "Huddle Ended" button is drawn there;
        // canJoin keeps hitTest() from reporting it.
        out.joinRect = QRect(placeX(w) + 16, cy, w - 32, joinHeight);
        cy += joinHeight + 12;
        out.cardRect = QRect(placeX(w), y, w, cy - y);
        y = cy + gap;
    } else {
        // Tiles and sizes get one entry per attachment in the same order, so the rectangles from
        // flow() can be handed back to the tiles by index.
        QList<QSize> sizes;
        for (const Attachment &attachment : message.attachments()) {
            Tile tile;
            tile.address = attachment.file();
            tile.fileName = attachment.fileName();
            tile.isImage = isImage(attachment);
            if (tile.isImage) {
                tile.imageUrl = resolveAddress(attachment.file(), input.baseUrl);
                sizes.append(QSize(imageWidth, imageHeight));
            } else {
                tile.iconName = fileIconForType(attachment.fileType());
                sizes.append(QSize(fileTileWidth, fileTileHeight));
            }
            out.tiles.append(tile);
        }
        if (!sizes.isEmpty()) {
            QList<QRect> rects;
            y += flow(rects, sizes, y, width, maxBubble, tileSpacing, alignEnd) + gap;
            for (qsizetype i = 0; i < rects.size(); ++i)
                out.tiles[i].rect = rects.at(i);
        }
        bool cut = false;
        QString text = shownText(message.content().value_or(QString()), &cut);
        if (text.contains(QLatin1Char('\r'))) {
            // Only "\n" becomes a line separator below, so the other breaks are turned into it
            // first. The pair has to go before the single "\r", or each "\r\n" would make two
            // breaks.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        }
        if (!text.isEmpty()) {
            QString joined;
            QList<QTextLayout::FormatRange> formats;
            for (const ContentSpan &span : buildContentSpans(text, input.userEmail, input.isMe)) {
                QTextLayout::FormatRange range;
                // Counted in the joined text, not in the message, because mentions have lost their
                // "@" there.
                range.start = int(joined.size());
                range.length = int(span.text.size());
                range.format.setForeground(span.color);
                if (span.isMention)
                    range.format.setFontWeight(QFont::DemiBold);
                formats.append(range);
                joined += span.text;
            }
            // A text layout breaks its lines only at a line separator: the message's own line
            // breaks become ones, keeping every position the formats count.
            joined.replace(QLatin1Char('\n'), QChar::LineSeparator);
            auto textLayout = std::make_shared<QTextLayout>(joined, font);
            QTextOption option;
            // Breaks inside a word too long for a line, such as a web address, so it cannot run
            // out of the bubble.
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            textLayout->setTextOption(option);
            textLayout->setFormats(formats);
            // Keeps the laid-out glyphs for the paints to come; otherwise Qt may drop them after
            // endLayout() and shape the text again.
            textLayout->setCacheEnabled(true);
            const int lineWidth = maxBubble - 2 * textPaddingX;
            textLayout->beginLayout();
            qreal textHeight = 0;
            qreal natural = 0;
            // createLine() gives an invalid line once the text is used up. The width has to be set
            // before the height and the natural width are read, since both depend on where the
            // line breaks.
            for (;;) {
                QTextLine line = textLayout->createLine();
                if (!line.isValid())
                    break;
                line.setLineWidth(lineWidth);
                line.setPosition(QPointF(0, textHeight));
                textHeight += line.height();
                natural = std::max(natural, line.naturalTextWidth());
            }
            textLayout->endLayout();
            // The bubble shrinks to its widest line, rounded up so that nothing is cut: a natural
            // width of 101.3 gives 102 + 24 = 126.
            const int bubbleWidth = int(std::ceil(natural)) + 2 * textPaddingX;
            const int bubbleHeight = int(std::ceil(textHeight)) + 2 * textPaddingY;
            out.textBubbleRect = QRect(placeX(bubbleWidth), y, bubbleWidth, bubbleHeight);
            out.textOrigin = out.textBubbleRect.topLeft() + QPoint(textPaddingX, textPaddingY);
            out.text = std::move(textLayout);
            y += bubbleHeight + gap;
            // With nothing cut showMoreRect stays invalid, so the link is neither drawn nor hit.
            if (cut) {
                const int moreWidth = metrics.horizontalAdvance(QStringLiteral("Show more")) + 8;
                out.showMoreRect = QRect(placeX(moreWidth), y, moreWidth, metrics.height() + 4);
                y += out.showMoreRect.height() + gap;
            }
        }
    }

    const int pinWidth = message.pinned() ? 16 : 0;
    // Time and pin are aligned as one item: a 50-pixel time with a pin takes 50 + 4 + 16 = 70, and
    // pinRect below starts 4 free pixels after the time.
    const int timeLineWidth = timeWidth + (pinWidth ? pinWidth + 4 : 0);
    out.timeRect = QRect(placeX(timeLineWidth), y, timeWidth, timeLineHeight);
    if (message.pinned())
        out.pinRect = QRect(out.timeRect.right() + 5, y + 1, pinWidth, pinWidth);
    y += timeLineHeight;

    if (!message.reactions().isEmpty()) {
        QStringList emoji;
        QList<int> counts;
        QList<bool> mine;
        // Groups equal emoji into one chip, in the order they first appear; the three lists share
        // an index. Reactions A, B, A give A with 2 and B with 1.
        for (const Reaction &reaction : message.reactions()) {
            qsizetype at = emoji.indexOf(reaction.emoji());
            if (at < 0) {
                emoji.append(reaction.emoji());
                counts.append(0);
                mine.append(false);
                at = emoji.size() - 1;
            }
            ++counts[at];
            // Without a user id no chip is marked as the user's own.
            if (input.userId && reaction.user() == *input.userId)
                mine[at] = true;
        }
        QList<QSize> sizes;
        for (qsizetype i = 0; i < emoji.size(); ++i) {
            const int w = QFontMetrics(emojiFont(font)).horizontalAdvance(emoji.at(i)) + 4
                          + metrics.horizontalAdvance(QString::number(counts.at(i)));
            // The 20 are 10 pixels of padding at either end, which paint() leaves free when it
            // places the emoji and the count.
            sizes.append(QSize(w + 20, chipHeight));
        }
        QList<QRect> rects;
        y += gap;
        y += flow(rects, sizes, y, width, maxBubble, chipSpacing, alignEnd);
        for (qsizetype i = 0; i < emoji.size(); ++i)
            out.chips.append({rects.at(i), emoji.at(i), counts.at(i), mine.at(i)});
    }

    if (message.isTaskCreated()) {
        out.task = message.task().value_or(QString());
        // A long task is held to the bubble's width and elided by paint(); one without text still
        // gets a 24-pixel box.
        const int w = std::min(maxBubble, metrics.horizontalAdvance(out.task) + 24);
        y += gap;
        out.taskRect = QRect(placeX(std::max(w, 24)), y, std::max(w, 24), taskHeight);
        y += taskHeight;
    }
    out.height = y + bottomPadding;
    return out;
}

// Draws a Layout moved to origin and gives the painter back in the state it came in. images may be
// null: the avatar then shows the initial, and image tiles stay grey.
void MessageBubble::paint(QPainter *painter,
                          const Layout &layout,
                          QPoint origin,
                          MessageImageStore *images)
{
    painter->save();
    painter->translate(origin);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QFontMetrics smallMetrics(layout.smallFont);

    if (layout.hasHeader) {
        if (layout.avatarRect.isValid()) {
            bool drewPicture = false;
            if (images && layout.avatarUrl.isValid() && !layout.avatarUrl.isEmpty()
                && images->state(layout.avatarUrl) == MessageImageStore::State::Ready) {
                QPainterPath circle;
                circle.addEllipse(QRectF(layout.avatarRect));
                // The inner save and restore end the round clip, which would otherwise cut off the
                // name and everything drawn after it.
                painter->save();
                painter->setClipPath(circle);
                drawCoverImage(painter, layout.avatarRect, images->image(layout.avatarUrl));
                painter->restore();
                drewPicture = true;
            }
            // The initial stands in while the picture is loading as well as after it has failed. A
            // sender without a name has no initial, so the place stays empty.
            if (!drewPicture && !layout.initial.isEmpty()) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(global::Avatar::colorFor(layout.senderName));
                painter->drawEllipse(layout.avatarRect);
                QFont initialFont = layout.smallFont;
                initialFont.setWeight(QFont::DemiBold);
                painter->setFont(initialFont);
                painter->setPen(Qt::white);
                painter->drawText(layout.avatarRect, Qt::AlignCenter, layout.initial);
            }
            painter->setFont(layout.boldFont);
            painter->setPen(darkText);
            const QString name =
                QFontMetrics(layout.boldFont)
                    .elidedText(layout.senderName, Qt::ElideRight, layout.nameRect.width());
            painter->drawText(layout.nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
        }
        painter->setFont(layout.smallFont);
        painter->setPen(greyText);
        painter->drawText(layout.headerTimeRect, Qt::AlignRight | Qt::AlignVCenter, layout.time);
    }

    if (layout.hasCard) {
        const auto &colors = global::Theme::colors();
        painter->setPen(QPen(colors.outlineVariant, 1));
        painter->setBrush(colors.surfaceContainerLow);
        // The half-pixel inset centres the one-pixel border on whole pixels; without it
        // antialiasing would spread the line over two.
        painter->drawRoundedRect(QRectF(layout.cardRect).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const QFontMetrics metrics(layout.font);
        for (qsizetype i = 0; i < layout.cardLines.size(); ++i) {
            // The heading must use the bold font here, because layout() measured the first line's
            // height with it.
            const QFont &lineFont = i == 0 ? layout.boldFont : layout.font;
            painter->setFont(lineFont);
            painter->setPen(i == 0 ? darkText : greyText);
            const QRect rect = layout.cardLineRects.at(i);
            painter->drawText(rect,
                              Qt::AlignCenter,
                              QFontMetrics(lineFont).elidedText(
                                  layout.cardLines.at(i), Qt::ElideRight, rect.width()));
        }
        painter->setPen(Qt::NoPen);
        painter->setBrush(layout.canJoin ? global::Theme::colors().primary
                                         : QColor(global::Theme::Shade::grey400));
        painter->drawRoundedRect(layout.joinRect, 16, 16);
        QFont buttonFont = layout.font;
        buttonFont.setWeight(QFont::DemiBold);
        painter->setFont(buttonFont);
        painter->setPen(layout.canJoin ? QColor(Qt::white) : QColor(global::Theme::Shade::grey600));
        painter->drawText(layout.joinRect,
                          Qt::AlignCenter,
                          layout.canJoin ? QStringLiteral("Join Huddle")
                                         : QStringLiteral("Huddle Ended"));
    }

    for (const Tile &tile : layout.tiles) {
        if (tile.isImage) {
            QPainterPath rounded;
            rounded.addRoundedRect(QRectF(tile.rect), 8, 8);
            painter->save();
            painter->setClipPath(rounded);
            // With no store a tile counts as loading and shows the plain placeholder; the
            // broken-image glyph is kept for a failed load.
            const MessageImageStore::State state =
                images ? images->state(tile.imageUrl) : MessageImageStore::State::Loading;
            if (state == MessageImageStore::State::Ready) {
                drawCoverImage(painter, tile.rect, images->image(tile.imageUrl));
            } else {
                painter->fillRect(tile.rect, imagePlaceholder);
                if (state == MessageImageStore::State::Failed) {
                    drawGlyph(painter,
                              QRect(tile.rect.center() - QPoint(20, 20), QSize(40, 40)),
                              QStringLiteral("image-broken-variant"),
                              greyText);
                }
            }
            painter->restore();
        } else {
            painter->setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 1));
            painter->setBrush(QColor(global::Theme::Shade::grey100));
            painter->drawRoundedRect(QRectF(tile.rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
            drawGlyph(
                painter,
                QRect(
                    tile.rect.left() + (tile.rect.width() - 32) / 2, tile.rect.top() + 12, 32, 32),
                tile.iconName,
                global::Theme::colors().primary);
            painter->setFont(layout.smallFont);
            painter->setPen(darkText);
            // Starts 6 pixels below the icon, which ends at 12 + 32 = 44.
            const QRect nameRect(tile.rect.left() + 6,
                                 tile.rect.top() + 50,
                                 tile.rect.width() - 12,
                                 smallMetrics.height() + 4);
            painter->drawText(
                nameRect,
                Qt::AlignCenter,
                smallMetrics.elidedText(tile.fileName, Qt::ElideRight, nameRect.width()));
        }
    }

    if (layout.text) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(layout.isMe ? global::Theme::colors().primary : otherBubble);
        painter->drawRoundedRect(layout.textBubbleRect, 12, 12);
        painter->setPen(layout.isMe ? QColor(Qt::white) : darkText);
        // The colours come from the formats set in layout(), so a Layout made for an own message
        // cannot be reused for another sender's.
        layout.text->draw(painter, layout.textOrigin);
    }

    if (layout.showMoreRect.isValid()) {
        QFont linkFont = layout.font;
        linkFont.setUnderline(true);
        painter->setFont(linkFont);
        painter->setPen(global::Theme::colors().primary);
        painter->drawText(layout.showMoreRect, Qt::AlignCenter, QStringLiteral("Show more"));
    }

    painter->setFont(layout.smallFont);
    painter->setPen(greyText);
    // Drawn for each message, also when the header already shows the time.
    painter->drawText(layout.timeRect, Qt::AlignLeft | Qt::AlignVCenter, layout.time);
    if (layout.pinRect.isValid())
        drawGlyph(painter, layout.pinRect, QStringLiteral("pin"), greyText);

    for (const ReactionChip &chip : layout.chips) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(chip.isMine ? chipMine : chipOther);
        painter->drawRoundedRect(chip.rect, chipHeight / 2.0, chipHeight / 2.0);
        painter->setFont(layout.font);
        painter->setPen(darkText);
        const QString count = QString::number(chip.count);
        const int countWidth = QFontMetrics(layout.font).horizontalAdvance(count);
        // The count is placed from the chip's end, and the emoji is centred in the room left
        // before it, each in its own font.
        const QRect countRect(
            chip.rect.right() - 10 - countWidth, chip.rect.top(), countWidth, chip.rect.height());
        painter->drawText(countRect, Qt::AlignCenter, count);
        painter->setFont(emojiFont(layout.font));
        painter->drawText(QRect(chip.rect.left() + 10,
                                chip.rect.top(),
                                countRect.left() - 4 - chip.rect.left() - 10,
                                chip.rect.height()),
                          Qt::AlignCenter,
                          chip.emoji);
    }

    if (layout.taskRect.isValid()) {
        painter->setPen(QPen(taskBorder, 1));
        painter->setBrush(taskFill);
        painter->drawRoundedRect(QRectF(layout.taskRect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter->setFont(layout.font);
        painter->setPen(QColor(0x1B, 0x5E, 0x20));
        // layout() added 24 pixels to the text's width and this takes off 20, so a task that was
        // not held to the bubble's width fits without being elided.
        const QRect inner = layout.taskRect.adjusted(10, 0, -10, 0);
        painter->drawText(
            inner,
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(layout.font).elidedText(layout.task, Qt::ElideRight, inner.width()));
    }
    painter->restore();
}

// Expects the point relative to the row's top left corner, so the origin given to paint() has to
// be taken off first. The first part that contains the point wins.
MessageBubble::Hit MessageBubble::hitTest(const Layout &layout, QPoint point)
{
    for (const ReactionChip &chip : layout.chips) {
        if (chip.rect.contains(point))
            return {HitKind::Reaction, chip.emoji};
    }
    // A tile reports its address as received, not the resolved one used for loading the picture.
    for (const Tile &tile : layout.tiles) {
        if (tile.rect.contains(point))
            return {tile.isImage ? HitKind::Image : HitKind::File, tile.address};
    }
    if (layout.hasCard && layout.canJoin && layout.joinRect.contains(point))
        return {HitKind::JoinHuddle, {}};
    if (layout.showMoreRect.contains(point))
        return {HitKind::ShowMore, {}};
    // A point elsewhere, on the message text or the avatar for instance, gives a default Hit.
    return {};
}

} // namespace pelorin::convo
