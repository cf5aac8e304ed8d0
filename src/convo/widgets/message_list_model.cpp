#include "message_list_model.h"

#include "convo/widgets/message_bubble.h"

#include <QStringList>

namespace pelorin::convo {

MessageListModel::MessageListModel(QObject *parent)
    : RecordListModel([](const ConversationRow &row) { return row.id(); }, parent)
{
    setSame(&ConversationRow::sameLook);
}

void MessageListModel::setRows(const QList<ConversationRow> &grouped,
                               bool hasMore,
                               bool isLoadingMore)
{
    const bool wasEmpty = records().isEmpty();
    int start = 0;
    if (!wasEmpty && m_windowStart > 0 && m_windowStart < m_grouped.size()) {
        // Keep the oldest offered row; when it went, keep as many rows as before.
        const QString oldest = m_grouped.at(m_windowStart).id();
        const int offered = int(m_grouped.size()) - m_windowStart;
        start = std::max(0, int(grouped.size()) - offered);
        for (int i = 0; i < grouped.size(); ++i) {
            if (grouped.at(i).id() == oldest) {
                start = i;
                break;
            }
        }
    } else if (wasEmpty) {
        start = std::max(0, int(grouped.size()) - windowStep);
    }
    m_grouped = grouped;
    m_windowStart = start;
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
    return true;
}

QList<ConversationRow> MessageListModel::visibleRows() const
{
    QList<ConversationRow> rows;
    rows.reserve(m_grouped.size() - m_windowStart + 2);
    if (m_hasMore && m_windowStart == 0)
        rows.append(ConversationRow::loadEarlier());
    for (int i = m_windowStart; i < m_grouped.size(); ++i)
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
