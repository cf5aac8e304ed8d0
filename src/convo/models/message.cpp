/*
 * Holds a chat message as one shared, constant block of fields. Reading fills a plain Fields value
 * step by step and hands it over at the end, so an exception midway leaves no message. A change
 * copies the block, edits the copy and wraps it in a new message, so existing holders keep seeing
 * the old values.
 */
#include "message.h"

#include "platform/json/json_fields.h"

namespace pelorin::convo {

Message::Message(Fields fields)
    : m_fields(std::make_shared<const Fields>(std::move(fields)))
{}

const Message::Fields &Message::empty()
{
    // Built on first use and kept until the program ends, so references the getters return from it
    // do not dangle.
    static const Fields none;
    return none;
}

Message Message::fromJson(const QJsonObject &json)
{
    using Reader = platform::JsonFields;
    const QString reactionsKey = QStringLiteral("reactions");
    const QString attachmentsKey = QStringLiteral("attachments");
    Fields fields;
    fields.id = Reader::requiredText(json, QStringLiteral("id"));
    fields.content = Reader::optionalText(json, QStringLiteral("content"));
    fields.createdAt = Reader::requiredText(json, QStringLiteral("created_at"));
    fields.pinned = Reader::optionalBool(json, QStringLiteral("pinned"), false);
    for (const QJsonValue &reaction : Reader::optionalArray(json, reactionsKey))
        fields.reactions.append(Reaction::fromJson(Reader::objectElement(reaction, reactionsKey)));
    for (const QJsonValue &attachment : Reader::optionalArray(json, attachmentsKey)) {
        fields.attachments.append(
            Attachment::fromJson(Reader::objectElement(attachment, attachmentsKey)));
    }
    // The raw value goes to the user reader first, which rejects a sender that is no object. The
    // avatar line relies on that order: toObject() on another type would just give an empty
    // object.
    const QJsonValue sender = json.value(QStringLiteral("sender"));
    fields.sender = core::User::fromJson(sender);
    fields.avatarUrl = Reader::optionalText(sender.toObject(), QStringLiteral("avatar_url"));
    fields.isTaskCreated = Reader::optionalBool(json, QStringLiteral("is_task_created"), false);
    fields.task = Reader::optionalText(json, QStringLiteral("task"));
    fields.messageType = Reader::requiredText(json, QStringLiteral("message_type"));
    // Absent and null both mean no meeting. A value of any other type than object still reaches
    // requiredObject and fails the read.
    const QJsonValue details = json.value(QStringLiteral("meeting_details"));
    if (!details.isUndefined() && !details.isNull()) {
        fields.meetingDetails = MeetingDetails::fromJson(
            Reader::requiredObject(json, QStringLiteral("meeting_details")));
    }
    fields.channel = Reader::requiredText(json, QStringLiteral("channel"));
    fields.tempId = Reader::optionalText(json, QStringLiteral("temp_id"));
    return Message(std::move(fields));
}

// The creation time is stored as text, so a malformed one surfaces here as none and does not make
// fromJson fail.
std::optional<QDateTime> Message::createdLocalTime() const
{
    try {
        return platform::JsonFields::localDateTime(fields().createdAt);
    } catch (...) {
        return std::nullopt;
    }
}

Message Message::copyWith(std::optional<bool> pinned,
                          std::optional<QList<Reaction>> reactions) const
{
    // This is a full copy of the fields, so the result never shares its block with this message,
    // even when neither argument is given.
    Fields fields = this->fields();
    if (pinned)
        fields.pinned = *pinned;
    if (reactions)
        fields.reactions = std::move(*reactions);
    return Message(std::move(fields));
}

} // namespace pelorin::convo
