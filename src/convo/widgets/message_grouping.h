#pragma once

#include "convo/models/message.h"
#include "convo/widgets/conversation_row.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <limits>
#include <optional>
#include <utility>

namespace pelorin::convo {

/// Groups a channel's messages by local day for the message list. Keeps the creation times it
/// has read and the last list it grouped: a list that only gains newer messages than that one
/// held is continued from where it ended instead of being grouped again, and one that gains an
/// older page (listed after the held messages, older than all of them) gets that page's rows
/// before the held ones, which are kept.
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
    /// The rows made so far and what the next message row continues from.
    struct Grouped
    {
        QList<ConversationRow> rows;
        QDate day;
        /// The sender of the last row, when that row is a message.
        std::optional<QString> sender;
        /// The newest and the oldest creation time.
        qint64 latest = std::numeric_limits<qint64>::min();
        qint64 earliest = std::numeric_limits<qint64>::max();
        /// The local date of the first row's label.
        QDate firstDay;
    };
    /// What the day labels were made for: the local dates of now and of 24 hours before.
    using LabelDays = std::pair<QDate, QDate>;

    /// The zone's offset over the span between two of its transitions.
    int offsetAt(qint64 msecsSinceEpoch);
    /// Appends a message row, led by a day label when it starts a new day.
    static void
    append(Grouped &grouped, const Message &message, const Stamp &time, const QDateTime &now);
    /// Appends a message row, marked as its sender's first when the row before is not theirs.
    static void appendRow(Grouped &grouped, const Message &message);
    /// messages grouped by continuing the last list, when they are its messages and newer ones.
    std::optional<QList<ConversationRow>>
    continued(const QList<Message> &messages, const QDateTime &now, const LabelDays &days);

    QHash<QString, std::optional<Stamp>> m_stamps;
    QTimeZone m_zone;
    qint64 m_spanFrom = 0;
    qint64 m_spanUntil = 0;
    int m_spanOffset = 0;
    // The last list grouped with readable times only, and its rows.
    QList<Message> m_lastMessages;
    Grouped m_last;
    LabelDays m_lastDays;
};

} // namespace pelorin::convo
