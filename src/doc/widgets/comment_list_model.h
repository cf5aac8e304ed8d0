#pragma once

#include "doc/models/cell_comment.h"

#include <QAbstractListModel>
#include <QList>

namespace pelorin::doc {

/// The editor's comments, one list for the whole workbook, in the order they were added.
class CommentListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { MetaRole = Qt::UserRole + 1 };

    explicit CommentListModel(QObject *parent = nullptr);

    /// The creation time as the panel shows it: "yyyy-MM-dd HH:mm:ss.zzz", followed by three
    /// more digits when the microseconds are not zero.
    static QString timeText(const CellComment &comment);

    int rowCount(const QModelIndex &parent = {}) const override;
    /// DisplayRole: the text; MetaRole: the author, " - " and the time.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const QList<CellComment> &comments() const { return m_comments; }
    /// The first comment on a cell key, or null.
    const CellComment *firstFor(const QString &cellKey) const;
    void append(CellComment comment);

private:
    QList<CellComment> m_comments;
};

} // namespace pelorin::doc
