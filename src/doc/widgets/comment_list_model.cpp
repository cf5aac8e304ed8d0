/*
 * Holds cell comments in a list that only grows, and serves them to views by row. data() joins
 * author and time for display, taking the time from timeText, while firstFor scans the same list
 * by cell key.
 */
#include "doc/widgets/comment_list_model.h"

namespace pelorin::doc {

CommentListModel::CommentListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

QString CommentListModel::timeText(const CellComment &comment)
{
    QString text = comment.createdAt().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Keeps the digits below a millisecond: 1234567 gives 567, and 5 is padded to "005". Adding
    // 1000 keeps the remainder non-negative for times before the epoch.
    const qint64 micro = ((comment.createdAtMicroseconds() % 1000) + 1000) % 1000;
    if (micro != 0)
        text += QStringLiteral("%1").arg(micro, 3, 10, QLatin1Char('0'));
    return text;
}

int CommentListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_comments.size());
}

QVariant CommentListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_comments.size())
        return {};
    const CellComment &comment = m_comments[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return comment.text();
    case MetaRole:
        return comment.author() + QStringLiteral(" - ") + timeText(comment);
    case Qt::AccessibleTextRole:
        return comment.text() + QStringLiteral(", ") + comment.author() + QStringLiteral(" - ")
               + timeText(comment);
    default:
        return {};
    }
}

const CellComment *CommentListModel::firstFor(const QString &cellKey) const
{
    // The pointer returned goes into the list's own storage, so a later append may invalidate it.
    for (const CellComment &comment : m_comments) {
        if (comment.cellKey() == cellKey)
            return &comment;
    }
    return nullptr;
}

void CommentListModel::append(CellComment comment)
{
    const int row = int(m_comments.size());
    beginInsertRows({}, row, row);
    m_comments.append(std::move(comment));
    endInsertRows();
}

} // namespace pelorin::doc
