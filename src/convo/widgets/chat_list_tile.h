#pragma once

#include "convo/models/chat.h"
#include "global/widgets/fixed_height_row_delegate.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

namespace pelorin::convo {

class MessageImageStore;

/// Paints one channel row of the channel list: the picture, the name, one line of the last
/// message with its time and the unread pill, and the star button at the end. A row being
/// swiped is drawn moved aside over its coloured band (archive on the left, delete on the
/// right). All texts are painted as plain text.
class ChatListTile : public global::FixedHeightRowDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 64;
    static constexpr int avatarSize = 40;
    /// The open conversation's row.
    static inline const QColor currentBlue{0xE3, 0xF2, 0xFD};
    static inline const QColor pillGreen{0x2E, 0x7D, 0x32};
    static inline const QColor archiveGreen{0x43, 0xA0, 0x47};
    static inline const QColor deleteRed{0xE5, 0x39, 0x35};
    static inline const QColor starAmber{0xF5, 0xA6, 0x23};

    /// What the row's circle shows: a picture address, or else the icon.
    struct Picture
    {
        std::optional<QUrl> url;
        QString iconName;
    };

    explicit ChatListTile(MessageImageStore *images, QObject *parent = nullptr);

    /// The row's time text for at, seen at now: "h:mm AM" today, "Yesterday" one whole day
    /// back, the weekday within the week (or on another day less than a day back, or ahead),
    /// the short date from seven whole days back.
    static QString formatTime(const QDateTime &at, const QDateTime &now);
    /// The picture rule: for a direct channel the other member's picture, else the channel's
    /// own, else a person icon (a group icon for team and meeting channels). Relative addresses
    /// resolve against baseUrl.
    static Picture
    buildChatAvatar(const Chat &chat, const std::optional<QString> &userId, const QString &baseUrl);
    /// The star button's place in a row.
    static QRect starRect(const QRect &row);

    /// Draws the row of id moved by offset pixels (none with an empty id).
    void setSwipe(const QString &id, int offset);
    QString swipeId() const { return m_swipeId; }
    int swipeOffset() const { return m_swipeOffset; }

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    void paintBand(QPainter *painter, const QRect &rect, const Chat &chat) const;
    void paintAvatar(QPainter *painter, const QRect &circle, const Picture &picture) const;

    QPointer<MessageImageStore> m_images;
    QString m_swipeId;
    int m_swipeOffset = 0;
};

} // namespace pelorin::convo
