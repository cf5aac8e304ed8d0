#pragma once

#include "convo/models/message.h"
#include "convo/widgets/conversation_row.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace pelorin::convo {

/// Groups a channel's messages by local day for the message list. Keeps the creation times it
/// has read, so a list that grows by a few messages is grouped again cheaply.
class MessageGrouping
{
public:
    /// A creation time as the grouping reads it: the instant and its local date.
    struct Stamp
    {
        qint64 msecsSinceEpoch = 0;
        QDate localDate;
    };

    /// The creation time's instant and local date; none when the text is no ISO 8601
    /// date-time.
    std::optional<Stamp> stampOf(const QString &createdAt);

    /// The flat list of day labels and messages: the messages sorted by creation time, each day
    /// led by its label ("Today", "Yesterday" or the long date). Messages whose time cannot be
    /// read keep their order after the others, under no label of their own. A message shows
    /// its header unless the row before it is a message of the same sender.
    QList<ConversationRow> groupedMessages(const QList<Message> &messages, const QDateTime &now);

    /// "Today", "Yesterday" (the local date 24 hours before now) or the date as "yMMMMd".
    static QString dayLabel(QDate date, const QDateTime &now);

private:
    /// The zone's offset over the span between two of its transitions.
    int offsetAt(qint64 msecsSinceEpoch);

    QHash<QString, std::optional<Stamp>> m_stamps;
    QTimeZone m_zone;
    qint64 m_spanFrom = 0;
    qint64 m_spanUntil = 0;
    int m_spanOffset = 0;
};

} // namespace pelorin::convo
