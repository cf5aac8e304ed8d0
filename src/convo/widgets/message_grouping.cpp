#include "message_grouping.h"

#include "platform/date_format/date_format.h"
#include "platform/date_format/iso8601.h"

#include <algorithm>
#include <limits>

namespace pelorin::convo {

std::optional<MessageGrouping::Stamp> MessageGrouping::stampOf(const QString &createdAt)
{
    const auto found = m_stamps.constFind(createdAt);
    if (found != m_stamps.constEnd())
        return *found;
    std::optional<Stamp> stamp;
    const std::optional<QDateTime> parsed =
        platform::Iso8601::parse(createdAt, platform::Iso8601::KeepZone);
    if (parsed && parsed->timeSpec() == Qt::LocalTime) {
        stamp = Stamp{parsed->toMSecsSinceEpoch(), parsed->date()};
    } else if (parsed) {
        const qint64 msecs = parsed->toMSecsSinceEpoch();
        const int offset = offsetAt(msecs);
        stamp = Stamp{
            msecs, QDateTime::fromMSecsSinceEpoch(msecs + qint64(offset) * 1000, Qt::UTC).date()};
    }
    m_stamps.insert(createdAt, stamp);
    return stamp;
}

int MessageGrouping::offsetAt(qint64 msecsSinceEpoch)
{
    if (m_spanFrom < m_spanUntil && msecsSinceEpoch >= m_spanFrom && msecsSinceEpoch < m_spanUntil)
        return m_spanOffset;
    // A conversion to local time per message is slow; the offset only changes at the zone's
    // transitions, so it is looked up once per span between two of them.
    if (!m_zone.isValid())
        m_zone = QTimeZone::systemTimeZone();
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC);
    const QTimeZone::OffsetData before = m_zone.previousTransition(at.addMSecs(1));
    const QTimeZone::OffsetData after = m_zone.nextTransition(at);
    m_spanFrom = before.atUtc.isValid() ? before.atUtc.toMSecsSinceEpoch()
                                        : std::numeric_limits<qint64>::min();
    m_spanUntil = after.atUtc.isValid() ? after.atUtc.toMSecsSinceEpoch()
                                        : std::numeric_limits<qint64>::max();
    m_spanOffset = m_zone.offsetFromUtc(at);
    return m_spanOffset;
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
        std::optional<Stamp> time;
    };
    QList<Item> readable;
    QList<Item> unreadable;
    readable.reserve(messages.size());
    for (const Message &message : messages) {
        std::optional<Stamp> time = stampOf(message.createdAt());
        (time ? readable : unreadable).append(Item{&message, time});
    }
    std::stable_sort(readable.begin(), readable.end(), [](const Item &a, const Item &b) {
        return a.time->msecsSinceEpoch < b.time->msecsSinceEpoch;
    });

    QList<ConversationRow> rows;
    rows.reserve(messages.size() + 64);
    QHash<QDate, QString> labels;
    QDate currentDay;
    // The sender of the row before, when that row is a message.
    std::optional<QString> previousSender;
    for (const Item &item : std::as_const(readable)) {
        const QDate day = item.time->localDate;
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
