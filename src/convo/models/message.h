#pragma once

#include "convo/models/attachment.h"
#include "convo/models/meeting_details.h"
#include "convo/models/reaction.h"
#include "core/models/user.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace pelorin::convo {

/// One chat message. Immutable; copyWith makes a changed copy. Copies share one set of fields,
/// so a conversation's list is copied and regrouped without copying its texts.
class Message
{
public:
    /// Every field of a message, in declaration order.
    struct Fields
    {
        QString id;
        std::optional<QString> content;
        QString createdAt;
        bool pinned = false;
        QList<Reaction> reactions;
        QList<Attachment> attachments;
        core::User sender;
        std::optional<QString> avatarUrl;
        bool isTaskCreated = false;
        std::optional<QString> task;
        QString messageType;
        std::optional<MeetingDetails> meetingDetails;
        QString channel;
        std::optional<QString> tempId;
    };

    explicit Message(Fields fields);

    /// Reads a message object. Throws platform::JsonError on a missing or mistyped field, and
    /// the user record's error for a sender that is not an object.
    static Message fromJson(const QJsonObject &json);
    /// A copy with each given value replaced.
    Message copyWith(std::optional<bool> pinned,
                     std::optional<QList<Reaction>> reactions = std::nullopt) const;

    QString id() const { return fields().id; }
    std::optional<QString> content() const { return fields().content; }
    /// The creation time as the backend wrote it.
    QString createdAt() const { return fields().createdAt; }
    /// The creation time in local time; none when it is no ISO 8601 text.
    std::optional<QDateTime> createdLocalTime() const;
    bool pinned() const { return fields().pinned; }
    const QList<Reaction> &reactions() const { return fields().reactions; }
    const QList<Attachment> &attachments() const { return fields().attachments; }
    const core::User &sender() const { return fields().sender; }
    std::optional<QString> avatarUrl() const { return fields().avatarUrl; }
    bool isTaskCreated() const { return fields().isTaskCreated; }
    std::optional<QString> task() const { return fields().task; }
    /// "meeting" marks a meeting card, "optimistic" a local copy still being sent.
    QString messageType() const { return fields().messageType; }
    const std::optional<MeetingDetails> &meetingDetails() const { return fields().meetingDetails; }
    /// The id of the channel the message belongs to.
    QString channel() const { return fields().channel; }
    /// The temporary id the sender gave the message.
    std::optional<QString> tempId() const { return fields().tempId; }
    /// Whether both are copies of one message, which then read the same.
    bool sharesFieldsWith(const Message &other) const { return m_fields == other.m_fields; }

private:
    /// A moved-from message reads as empty fields.
    const Fields &fields() const { return m_fields ? *m_fields : empty(); }
    static const Fields &empty();

    std::shared_ptr<const Fields> m_fields;
};

} // namespace pelorin::convo
