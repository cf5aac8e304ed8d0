#pragma once

#include "convo/models/message.h"

#include <QString>

#include <optional>

namespace pelorin::convo {

/// One row of the conversation's message list: a day label, a message, or one of the two extra
/// rows ("Load earlier messages" and the progress row of a further page).
struct ConversationRow
{
    enum class Kind { DayLabel, Message, LoadEarlier, LoadingMore };

    Kind kind = Kind::DayLabel;
    /// The day label's text.
    QString label;
    /// The message of a message row.
    std::optional<Message> message;
    /// Whether a message row draws its header (sender and time).
    bool showHeader = true;

    static ConversationRow dayLabel(QString text);
    static ConversationRow ofMessage(Message message, bool showHeader);
    static ConversationRow loadEarlier();
    static ConversationRow loadingMore();

    /// A stable id: the message id, "day:" and the label, or a fixed id for the extra rows.
    QString id() const;
    /// Whether both rows draw the same.
    static bool sameLook(const ConversationRow &a, const ConversationRow &b);
};

} // namespace pelorin::convo
