#pragma once

#include "convo/models/message.h"
#include "convo/widgets/conversation_row.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace pelorin::convo {

/// Groups a channel's messages by local day for the message list. Keeps the creation times it
/// has read, so a list that grows by a few messages is grouped again cheaply.
class MessageGrouping
{
public:
    /// The creation time in local time; none when the text is no ISO 8601 date-time.
    std::optional<QDateTime> localTime(const QString &createdAt);

    /// The flat list of day labels and messages: the messages sorted by creation time, each day
    /// led by its label ("Today", "Yesterday" or the long date). Messages whose time cannot be
    /// read keep their order after the others, under no label of their own. A message shows
    /// its header unless the row before it is a message of the same sender.
    QList<ConversationRow> groupedMessages(const QList<Message> &messages, const QDateTime &now);

    /// "Today", "Yesterday" (the local date 24 hours before now) or the date as "yMMMMd".
    static QString dayLabel(QDate date, const QDateTime &now);

private:
    QHash<QString, std::optional<QDateTime>> m_times;
};

} // namespace pelorin::convo
