#include "message_list_model.h"

#include "convo/widgets/message_bubble.h"

#include <QStringList>

#include <algorithm>

namespace pelorin::convo {

MessageListModel::MessageListModel(QObject *parent)
    : RecordListModel([](const ConversationRow &row) { return row.id(); }, parent)
{
    setSame(&ConversationRow::sameLook);
}

namespace {

// The index of the row with id in rows, or fallback. Rows mostly stay where they were or move
// by what was added before them, so those places are looked at first.
int indexOfId(const QList<ConversationRow> &rows,
              const QString &id,
              std::initializer_list<int> likely,
              int fallback)
{
    for (const int i : likely) {
        if (i >= 0 && i < rows.size() && rows.at(i).id() == id)
            return i;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id() == id)
            return i;
    }
    return fallback;
}

} // namespace

void MessageListModel::setRows(const QList<ConversationRow> &grouped,
                               bool hasMore,
                               bool isLoadingMore,
                               bool followNewest)
{
    const int size = int(grouped.size());
    int start = 0;
    int end = size;
    if (records().isEmpty() || m_grouped.isEmpty()) {
        start = std::max(0, size - windowStep);
    } else if (grouped.constData() == m_grouped.constData() && size == m_grouped.size()) {
        // The same rows; only the paging flags may have changed.
        start = m_windowStart;
        end = m_windowEnd;
    } else {
        const int offered = m_windowEnd - m_windowStart;
        // A window that reached the oldest row keeps reaching it (older pages show at the top);
        // another keeps its oldest row, or as many rows as before when that row went.
        const int added = size - int(m_grouped.size());
        if (m_windowStart > 0 && m_windowStart < m_grouped.size()) {
            start = indexOfId(grouped,
                              m_grouped.at(m_windowStart).id(),
                              {m_windowStart, m_windowStart + added},
                              std::max(0, size - offered));
        }
        // A window that reached the newest row keeps reaching it; another keeps its newest.
        if (m_windowEnd > m_windowStart && m_windowEnd < m_grouped.size()) {
            const int newest = m_windowEnd - 1;
            end = indexOfId(grouped,
                            m_grouped.at(newest).id(),
                            {newest, newest + added},
                            start + offered - 1)
                  + 1;
            end = std::clamp(end, start, size);
        }
        // A window grown past its limit gives up rows at the end away from the reader.
        if (end - start > windowLimit) {
            if (followNewest && end == size)
                start = end - windowLimit;
            else
                end = start + windowLimit;
        }
    }
    m_grouped = grouped;
    m_windowStart = start;
    m_windowEnd = end;
    m_hasMore = hasMore;
    m_isLoadingMore = isLoadingMore;
    setRecords(visibleRows());
}

bool MessageListModel::extendWindow(int count)
{
    if (m_windowStart == 0)
        return false;
    const int newStart = std::max(0, m_windowStart - count);
    const QList<ConversationRow> older = m_grouped.mid(newStart, m_windowStart - newStart);
    m_windowStart = newStart;
    if (newStart == 0 && m_hasMore) {
        QList<ConversationRow> withButton{ConversationRow::loadEarlier()};
        withButton.append(older);
        insertRecords(0, withButton);
    } else {
        insertRecords(0, older);
    }
    // The newest rows, far below the reader, are given up past the limit.
    if (m_windowEnd - m_windowStart > windowLimit) {
        m_windowEnd = m_windowStart + windowLimit;
        setRecords(visibleRows());
    }
    return true;
}

bool MessageListModel::extendWindowDown(int count)
{
    if (reachesNewest())
        return false;
    m_windowEnd = std::min(int(m_grouped.size()), m_windowEnd + count);
    // The oldest rows, far above the reader, are given up past the limit.
    if (m_windowEnd - m_windowStart > windowLimit)
        m_windowStart = m_windowEnd - windowLimit;
    setRecords(visibleRows());
    return true;
}

void MessageListModel::showNewest()
{
    if (reachesNewest())
        return;
    m_windowEnd = int(m_grouped.size());
    m_windowStart = std::max(0, m_windowEnd - windowStep);
    setRecords(visibleRows());
}

QList<ConversationRow> MessageListModel::visibleRows() const
{
    QList<ConversationRow> rows;
    rows.reserve(m_windowEnd - m_windowStart + 2);
    if (m_hasMore && m_windowStart == 0)
        rows.append(ConversationRow::loadEarlier());
    for (int i = m_windowStart; i < m_windowEnd; ++i)
        rows.append(m_grouped.at(i));
    if (m_isLoadingMore)
        rows.append(ConversationRow::loadingMore());
    return rows;
}

QVariant MessageListModel::recordData(const ConversationRow &row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return describe(row);
    case KindRole:
        return int(row.kind);
    case IdRole:
        return row.id();
    case ShowHeaderRole:
        return row.showHeader;
    default:
        return {};
    }
}

QString MessageListModel::describe(const ConversationRow &row)
{
    switch (row.kind) {
    case ConversationRow::Kind::DayLabel:
        return row.label;
    case ConversationRow::Kind::LoadEarlier:
        return QStringLiteral("Load earlier messages");
    case ConversationRow::Kind::LoadingMore:
        return QStringLiteral("Loading");
    case ConversationRow::Kind::Message:
        break;
    }
    const Message &message = *row.message;
    QStringList parts;
    if (!message.sender().name().isEmpty())
        parts.append(message.sender().name());
    if (message.messageType() == QLatin1String("meeting") && message.meetingDetails()) {
        const MeetingDetails &details = *message.meetingDetails();
        parts.append(message.content().value_or(details.title()));
        parts.append(QString::number(details.participants()) + QStringLiteral(" participants"));
        parts.append(details.isActive() ? QStringLiteral("Join Huddle")
                                        : QStringLiteral("Huddle Ended"));
    } else {
        bool cut = false;
        const QString text = MessageBubble::shownText(message.content().value_or(QString()), &cut);
        if (!text.isEmpty())
            parts.append(text);
        if (cut)
            parts.append(QStringLiteral("Show more"));
        for (const Attachment &attachment : message.attachments())
            parts.append(QStringLiteral("File ") + attachment.fileName());
    }
    if (message.pinned())
        parts.append(QStringLiteral("Pinned"));
    QStringList emoji;
    QList<int> counts;
    for (const Reaction &reaction : message.reactions()) {
        const qsizetype at = emoji.indexOf(reaction.emoji());
        if (at < 0) {
            emoji.append(reaction.emoji());
            counts.append(1);
        } else {
            ++counts[at];
        }
    }
    for (qsizetype i = 0; i < emoji.size(); ++i)
        parts.append(emoji.at(i) + QLatin1Char(' ') + QString::number(counts.at(i)));
    if (message.isTaskCreated())
        parts.append(QStringLiteral("Task ") + message.task().value_or(QString()));
    return parts.join(QStringLiteral(", "));
}

} // namespace pelorin::convo
