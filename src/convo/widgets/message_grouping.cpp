#include "message_grouping.h"

#include "platform/date_format/date_format.h"
#include "platform/date_format/iso8601.h"

#include <algorithm>
#include <limits>
#include <vector>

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

void MessageGrouping::append(Grouped &grouped,
                             const Message &message,
                             const Stamp &time,
                             const QDateTime &now)
{
    if (grouped.rows.isEmpty() || time.localDate != grouped.day) {
        if (grouped.rows.isEmpty())
            grouped.firstDay = time.localDate;
        grouped.day = time.localDate;
        grouped.rows.append(ConversationRow::dayLabel(dayLabel(time.localDate, now)));
        grouped.sender.reset();
    }
    appendRow(grouped, message);
    grouped.latest = std::max(grouped.latest, time.msecsSinceEpoch);
    grouped.earliest = std::min(grouped.earliest, time.msecsSinceEpoch);
}

void MessageGrouping::appendRow(Grouped &grouped, const Message &message)
{
    const QString sender = message.sender().id();
    grouped.rows.append(ConversationRow::ofMessage(message, grouped.sender != sender));
    grouped.sender = sender;
}

std::optional<QList<ConversationRow>> MessageGrouping::continued(const QList<Message> &messages,
                                                                 const QDateTime &now,
                                                                 const LabelDays &days)
{
    const QList<Message> &before = m_lastMessages;
    const qsizetype added = messages.size() - before.size();
    if (before.isEmpty() || added < 0 || days != m_lastDays)
        return std::nullopt;
    auto holdsBeforeFrom = [&](qsizetype offset) {
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (!messages.at(offset + i).sharesFieldsWith(before.at(i)))
                return false;
        }
        return true;
    };
    // New messages come after the old ones or before them in the list; either way they must be
    // newer than all of them to follow them in time. Ones listed after an old message of the
    // same time follow it too, as the sort keeps the list's order among equal times. Ones listed
    // after all the old ones and older than all of them are an older page, put before them.
    qsizetype first = 0;
    bool listedAfter = true;
    if (holdsBeforeFrom(0)) {
        first = before.size();
    } else if (added > 0 && holdsBeforeFrom(added)) {
        listedAfter = false;
    } else {
        return std::nullopt;
    }
    std::vector<std::pair<Stamp, const Message *>> fresh;
    fresh.reserve(size_t(added));
    bool allNewer = true;
    bool allOlder = listedAfter && added > 0;
    for (qsizetype i = first; i < first + added; ++i) {
        const std::optional<Stamp> time = stampOf(messages.at(i).createdAt());
        if (!time)
            return std::nullopt;
        if (time->msecsSinceEpoch < m_last.latest
            || (!listedAfter && time->msecsSinceEpoch == m_last.latest))
            allNewer = false;
        if (time->msecsSinceEpoch >= m_last.earliest)
            allOlder = false;
        if (!allNewer && !allOlder)
            return std::nullopt;
        fresh.emplace_back(*time, &messages.at(i));
    }
    std::stable_sort(fresh.begin(), fresh.end(), [](const auto &a, const auto &b) {
        return a.first.msecsSinceEpoch < b.first.msecsSinceEpoch;
    });
    if (allNewer) {
        for (const auto &[time, message] : fresh)
            append(m_last, *message, time, now);
    } else {
        // An older page: its rows go before the held ones, which stay as they are but for the
        // first day's label, which the older rows already lead with when they end on that day,
        // and the first message's header, which a row of its sender before it hides.
        Grouped older;
        older.rows.reserve(added + m_last.rows.size());
        for (const auto &[time, message] : fresh)
            append(older, *message, time, now);
        QList<ConversationRow> rows = std::move(older.rows);
        qsizetype from = 0;
        if (older.day == m_last.firstDay) {
            from = 1;
            const ConversationRow &firstHeld = m_last.rows.at(1);
            if (firstHeld.kind == ConversationRow::Kind::Message && older.sender
                && *older.sender == firstHeld.message->sender().id()) {
                rows.append(ConversationRow::ofMessage(*firstHeld.message, false));
                from = 2;
            }
        }
        rows.append(m_last.rows.mid(from));
        m_last.rows = std::move(rows);
        m_last.earliest = older.earliest;
        m_last.firstDay = fresh.front().first.localDate;
    }
    m_lastMessages = messages;
    return m_last.rows;
}

QList<ConversationRow> MessageGrouping::groupedMessages(const QList<Message> &messages,
                                                        const QDateTime &now)
{
    const QDateTime localNow = now.toLocalTime();
    const LabelDays days{localNow.date(), localNow.addSecs(-24 * 60 * 60).date()};
    if (std::optional<QList<ConversationRow>> rows = continued(messages, now, days))
        return *std::move(rows);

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

    Grouped grouped;
    grouped.rows.reserve(messages.size() + 64);
    for (const Item &item : std::as_const(readable))
        append(grouped, *item.message, *item.time, now);
    for (const Item &item : std::as_const(unreadable))
        appendRow(grouped, *item.message);
    // Rows after an unreadable time cannot be continued in time order.
    if (unreadable.isEmpty()) {
        m_lastMessages = messages;
        m_last = grouped;
        m_lastDays = days;
    } else {
        m_lastMessages.clear();
        m_last = {};
    }
    return grouped.rows;
}

} // namespace pelorin::convo
