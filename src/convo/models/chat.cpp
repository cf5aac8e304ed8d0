/*
 * Reads a channel from JSON, writes part of it back and makes changed copies. The copying methods
 * take the whole field set, change a few entries and build a new Chat, so fields they do not name
 * carry over. toJson leaves out the unread count, the last message, the room's join id, the
 * description and the avatar, so a channel read back from it has lost them.
 */
#include "chat.h"

#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_text.h"
#include "platform/json/ordered_json_array.h"
#include "platform/json/ordered_json_object.h"

namespace pelorin::convo {

Chat::Chat(Fields fields)
    : m_fields(std::move(fields))
{}

Chat Chat::empty()
{
    return Chat(Fields{});
}

Chat Chat::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    Fields fields;
    fields.id = Reader::requiredText(json, QStringLiteral("id"));
    fields.name = Reader::optionalText(json, QStringLiteral("name"), QString());
    const QJsonValue channelType = json.value(QStringLiteral("channel_type"));
    // Compared as a JSON value, so a missing, mistyped or unknown type does not throw; it leaves
    // both flags false, which toJson writes as "direct".
    fields.isGroup = channelType == QJsonValue(QStringLiteral("group"));
    fields.isMeeting = channelType == QJsonValue(QStringLiteral("meeting"));
    fields.isStarred = Reader::optionalBool(json, QStringLiteral("is_starred"), false);
    fields.isArchived = Reader::optionalBool(json, QStringLiteral("is_archived"), false);

    const QJsonValue members = json.value(QStringLiteral("members"));
    // Keeps no list apart from an empty one: absent or null leaves members unset, while [] gives
    // an empty list.
    if (!members.isUndefined() && !members.isNull()) {
        QList<Member> list;
        for (const QJsonValue &member : Reader::optionalArray(json, QStringLiteral("members")))
            list.append(Member::withId(platform::textOfValue(member)));
        fields.members = std::move(list);
    }

    fields.unreadCount = Reader::optionalInteger(json, QStringLiteral("unread_count"), 0);

    const QJsonValue latest = json.value(QStringLiteral("latest_message"));
    // Without a latest message the text stays empty and its time and id stay none; a value that is
    // present must be an object.
    if (!latest.isUndefined() && !latest.isNull()) {
        const QJsonObject message = Reader::requiredObject(json, QStringLiteral("latest_message"));
        fields.lastMessage = Reader::optionalText(message, QStringLiteral("content"), QString());
        if (const auto createdAt = Reader::optionalText(message, QStringLiteral("created_at")))
            fields.lastMessageTime = Reader::localDateTime(*createdAt);
        const QJsonValue id = message.value(QStringLiteral("id"));
        if (!id.isUndefined() && !id.isNull())
            fields.lastMessageId = platform::textOfValue(id);
    }

    fields.roomId = Reader::optionalText(json, QStringLiteral("room_id"), QString());
    fields.roomIdentifier =
        Reader::optionalText(json, QStringLiteral("room_identifier"), QString());
    fields.description = Reader::optionalText(json, QStringLiteral("description"));
    fields.avatar = Reader::optionalText(json, QStringLiteral("avatar"));
    return Chat(std::move(fields));
}

QByteArray Chat::toJson() const
{
    QString channelType = QStringLiteral("direct");
    // Should both flags be set through Fields, group wins.
    if (m_fields.isGroup)
        channelType = QStringLiteral("group");
    else if (m_fields.isMeeting)
        channelType = QStringLiteral("meeting");

    platform::OrderedJsonObject json;
    json.append(QStringLiteral("id"), m_fields.id);
    json.append(QStringLiteral("name"), m_fields.name);
    json.append(QStringLiteral("channel_type"), channelType);
    json.append(QStringLiteral("is_starred"), m_fields.isStarred);
    json.append(QStringLiteral("is_archived"), m_fields.isArchived);
    if (m_fields.members) {
        platform::OrderedJsonArray ids;
        for (const Member &member : *m_fields.members)
            ids.append(member.id());
        json.append(QStringLiteral("members"), ids);
    } else {
        // Written as null, not as an empty list, so that fromJson leaves members unset again.
        json.append(QStringLiteral("members"), nullptr);
    }
    json.append(QStringLiteral("room_id"), m_fields.roomId);
    return json.toJson();
}

Chat Chat::copyWith(QString lastMessage,
                    std::optional<QDateTime> lastMessageTime,
                    qint64 unreadCount,
                    std::optional<QString> lastMessageId) const
{
    Fields fields = m_fields;
    fields.lastMessage = std::move(lastMessage);
    fields.lastMessageTime = std::move(lastMessageTime);
    fields.unreadCount = unreadCount;
    // Not carried over when the caller leaves it out: the old id would name the previous message.
    // showsMessage then goes by the time.
    fields.lastMessageId = std::move(lastMessageId);
    return Chat(std::move(fields));
}

bool Chat::showsMessage(const QString &messageId, const std::optional<QDateTime> &createdAt) const
{
    // A known id decides alone, even when the times are equal.
    if (m_fields.lastMessageId)
        return *m_fields.lastMessageId == messageId;
    // Both times must be known. QDateTime compares instants, so 10:00 UTC equals 12:00 at +02:00.
    return m_fields.lastMessageTime && createdAt && *m_fields.lastMessageTime == *createdAt;
}

Chat Chat::withChangedMessage(const QString &messageId,
                              const std::optional<QDateTime> &createdAt,
                              QString content) const
{
    if (!showsMessage(messageId, createdAt))
        return *this;
    Fields fields = m_fields;
    fields.lastMessage = std::move(content);
    // After a match by time alone this records the id, so later changes to the message are matched
    // by id.
    fields.lastMessageId = messageId;
    return Chat(std::move(fields));
}

} // namespace pelorin::convo
