#pragma once

#include "convo/models/message.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QPainter;
class QTextLayout;

namespace pelorin::convo {

class MessageImageStore;

/// Lays out and paints one message row of the conversation: the header, a meeting card or the
/// attachments and the text with its mentions, the time line with the pin mark, the reaction
/// chips and the task-created mark. It holds no state; the list's delegate keeps its layouts
/// and turns the hit areas into the row's actions.
class MessageBubble
{
public:
    /// What a row is drawn from.
    struct Input
    {
        const Message *message = nullptr;
        bool isMe = false;
        bool showHeader = true;
        /// The signed-in user's e-mail, for the mention colours.
        std::optional<QString> userEmail;
        /// The signed-in user's id, for the reaction highlight.
        std::optional<QString> userId;
        /// Relative picture addresses resolve against it.
        QString baseUrl;
    };

    /// One styled piece of the text.
    struct ContentSpan
    {
        QString text;
        QColor color;
        bool isMention = false;
    };

    enum class HitKind { None, Reaction, Image, File, JoinHuddle, ShowMore };
    /// What lies under a point of the row: the emoji of a chip or the address of a picture
    /// or file.
    struct Hit
    {
        HitKind kind = HitKind::None;
        QString value;
    };

    struct Tile
    {
        QRect rect;
        bool isImage = false;
        /// The attachment's address as sent, handed to the row's actions.
        QString address;
        /// The picture's address to load (relative addresses resolved).
        QUrl imageUrl;
        QString fileName;
        QString iconName;
    };

    struct ReactionChip
    {
        QRect rect;
        QString emoji;
        int count = 0;
        bool isMine = false;
    };

    /// A row's geometry, relative to the row's top left corner.
    struct Layout
    {
        int width = 0;
        int height = 0;
        bool isMe = false;
        QFont font;
        QFont smallFont;
        QFont boldFont;
        // Header.
        bool hasHeader = false;
        QRect avatarRect;
        QUrl avatarUrl;
        QString initial;
        QString senderName;
        QRect nameRect;
        QRect headerTimeRect;
        QString time;
        // Meeting card.
        bool hasCard = false;
        QRect cardRect;
        QStringList cardLines;
        QList<QRect> cardLineRects;
        QRect joinRect;
        bool canJoin = false;
        // Attachments and text.
        QList<Tile> tiles;
        QRect textBubbleRect;
        QPoint textOrigin;
        std::shared_ptr<QTextLayout> text;
        /// Set when the text was cut to its first maxShownChars: "Show more" opens the rest.
        QRect showMoreRect;
        // Time line, chips and task mark.
        QRect timeRect;
        QRect pinRect;
        QList<ReactionChip> chips;
        QRect taskRect;
        QString task;
    };

    /// base with the colour emoji font before its own families.
    static QFont emojiFont(const QFont &base);
    /// The pattern of a mention: "@" followed by an e-mail address.
    static const QRegularExpression &mentionPattern();
    /// The pieces of the trimmed text: mentions without their "@", semi-bold, green when they
    /// are exactly the user's e-mail, else orange; the rest in the bubble's text colour.
    static QList<ContentSpan>
    buildContentSpans(const QString &text, const std::optional<QString> &userEmail, bool isMe);
    /// The glyph of a file that is no picture: video, audio, document or any other.
    static QString fileIconForType(const QString &fileType);
    /// A picture by type, or by an address ending in .jpg, .jpeg or .png (any case).
    static bool isImage(const Attachment &attachment);
    /// "Ended – N min" for a meeting that is over and has an end; else none.
    static std::optional<QString> endedText(const MeetingDetails &details);
    /// The creation time written as "jm" in local time; empty when unreadable.
    static QString timeText(const QString &createdAt);
    /// The trimmed content as a bubble lays it out: at most limit characters, with "…" where it
    /// was cut (cut tells). Work stays bounded whatever the message's length.
    static QString
    shownText(const QString &content, bool *cut = nullptr, qsizetype limit = maxShownChars);
    /// The time line's text: "Sending…" while the message is a local copy on its way, else
    /// timeText.
    static QString timeLineText(const Message &message);
    /// A picture address made absolute against base.
    static QUrl resolveAddress(const QString &address, const QString &base);

    /// The row's geometry at a width.
    static Layout layout(const Input &input, int width, const QFont &font);
    /// Paints the row with its top left corner at origin.
    static void
    paint(QPainter *painter, const Layout &layout, QPoint origin, MessageImageStore *images);
    /// What lies at a point relative to the row's top left corner.
    static Hit hitTest(const Layout &layout, QPoint point);

    /// Longer texts show their beginning and "Show more": laying out a long unbroken word costs
    /// about the square of its length.
    static constexpr qsizetype maxShownChars = 4000;
    static constexpr int imageWidth = 200;
    static constexpr int imageHeight = 150;
};

} // namespace pelorin::convo
