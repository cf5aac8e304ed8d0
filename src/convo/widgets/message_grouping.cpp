#include "message_grouping.h"

#include "platform/date_format/date_format.h"
#include "platform/date_format/iso8601.h"

#include <algorithm>

namespace pelorin::convo {

std::optional<QDateTime> MessageGrouping::localTime(const QString &createdAt)
{
    const auto found = m_times.constFind(createdAt);
    if (found != m_times.constEnd())
        return *found;
    const std::optional<QDateTime> time =
        platform::Iso8601::parse(createdAt, platform::Iso8601::ToLocal);
    m_times.insert(createdAt, time);
    return time;
}

QString MessageGrouping::dayLabel(QDate date, const QDateTime &now)
{
    const QDateTime localNow = now.toLocalTime();
    if (date == localNow.date())
        return QStringLiteral("Today");
    if (date == localNow.addSecs(-24 * 60 * 60).date())
        return QStringLiteral("Yesterday");
    return platform::DateFormat::formatSkeleton(date, QStringLiteral("yMMMMd"));
}

QList<ConversationRow> MessageGrouping::groupedMessages(const QList<Message> &messages,
                                                        const QDateTime &now)
{
    struct Item
    {
        const Message *message;
        std::optional<QDateTime> time;
    };
    QList<Item> readable;
    QList<Item> unreadable;
    readable.reserve(messages.size());
    for (const Message &message : messages) {
        std::optional<QDateTime> time = localTime(message.createdAt());
        (time ? readable : unreadable).append(Item{&message, std::move(time)});
    }
    std::stable_sort(readable.begin(), readable.end(), [](const Item &a, const Item &b) {
        return *a.time < *b.time;
    });

    QList<ConversationRow> rows;
    rows.reserve(messages.size() + 64);
    QHash<QDate, QString> labels;
    QDate currentDay;
    // The sender of the row before, when that row is a message.
    std::optional<QString> previousSender;
    for (const Item &item : std::as_const(readable)) {
        const QDate day = item.time->date();
        if (rows.isEmpty() || day != currentDay) {
            currentDay = day;
            auto label = labels.constFind(day);
            if (label == labels.constEnd())
                label = labels.insert(day, dayLabel(day, now));
            rows.append(ConversationRow::dayLabel(*label));
            previousSender.reset();
        }
        const QString sender = item.message->sender().id();
        rows.append(ConversationRow::ofMessage(*item.message, previousSender != sender));
        previousSender = sender;
    }
    for (const Item &item : std::as_const(unreadable)) {
        const QString sender = item.message->sender().id();
        rows.append(ConversationRow::ofMessage(*item.message, previousSender != sender));
        previousSender = sender;
    }
    return rows;
}

} // namespace pelorin::convo
