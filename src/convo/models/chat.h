#pragma once

#include "convo/models/member.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pelorin::convo {

/// One channel: a direct conversation, a team channel (isGroup) or a meeting channel
/// (isMeeting). Immutable; copyWith makes a changed copy.
class Chat
{
public:
    /// Every field of a channel, in declaration order.
    struct Fields
    {
        QString id;
        QString name;
        bool isGroup = false;
        bool isMeeting = false;
        bool isStarred = false;
        bool isArchived = false;
        std::optional<QList<Member>> members;
        qint64 unreadCount = 0;
        QString lastMessage;
        std::optional<QDateTime> lastMessageTime;
        /// Only when the reply or the feed named the message.
        std::optional<QString> lastMessageId;
        QString roomId;
        std::optional<QString> roomIdentifier;
        std::optional<QString> description;
        std::optional<QString> avatar;
    };

    explicit Chat(Fields fields);

    /// A placeholder channel: empty texts, no flags, no members and no optional values.
    static Chat empty();
    /// Reads a channel object; throws platform::JsonError on a missing id or a value of the
    /// wrong type, or a last-message time that is no ISO 8601 text.
    static Chat fromJson(const QJsonObject &json);
    /// "id", "name", "channel_type", "is_starred", "is_archived", "members" (ids, or null) and
    /// "room_id".
    QByteArray toJson() const;
    /// A copy with the last message, its time and the unread count replaced.
    Chat copyWith(QString lastMessage,
                  std::optional<QDateTime> lastMessageTime,
                  qint64 unreadCount,
                  std::optional<QString> lastMessageId = std::nullopt) const;
    /// Whether the last message is the message of this id and creation time: by id when the
    /// last message's id is known, else by its time.
    bool showsMessage(const QString &messageId, const std::optional<QDateTime> &createdAt) const;
    /// A copy showing the changed text of its last message, its time and unread count kept;
    /// itself when it shows another message.
    Chat withChangedMessage(const QString &messageId,
                            const std::optional<QDateTime> &createdAt,
                            QString content) const;

    QString id() const { return m_fields.id; }
    QString name() const { return m_fields.name; }
    bool isGroup() const { return m_fields.isGroup; }
    bool isMeeting() const { return m_fields.isMeeting; }
    bool isStarred() const { return m_fields.isStarred; }
    bool isArchived() const { return m_fields.isArchived; }
    /// None when the reply had no member list, which differs from an empty list.
    const std::optional<QList<Member>> &members() const { return m_fields.members; }
    qint64 unreadCount() const { return m_fields.unreadCount; }
    QString lastMessage() const { return m_fields.lastMessage; }
    /// In local time.
    std::optional<QDateTime> lastMessageTime() const { return m_fields.lastMessageTime; }
    std::optional<QString> lastMessageId() const { return m_fields.lastMessageId; }
    /// The channel's meeting room, used to start a huddle.
    QString roomId() const { return m_fields.roomId; }
    /// The public join id of the channel's meeting room.
    std::optional<QString> roomIdentifier() const { return m_fields.roomIdentifier; }
    std::optional<QString> description() const { return m_fields.description; }
    /// A picture address.
    std::optional<QString> avatar() const { return m_fields.avatar; }

private:
    Fields m_fields;
};

} // namespace pelorin::convo
