#pragma once

#include <QDateTime>
#include <QString>

namespace pelorin::doc {

/// A comment on a cell position; the same position on every tab shares it.
class CellComment
{
public:
    /// createdAtMicroseconds: microseconds since 1970-01-01 00:00 UTC, the current time when
    /// not given.
    CellComment(QString cellKey, QString text, qint64 createdAtMicroseconds = nowMicroseconds());

    /// "column_row", both positions counted from 0, the row-number column being column 0.
    static QString keyFor(int column, int row);
    static qint64 nowMicroseconds();

    const QString &cellKey() const { return m_cellKey; }
    const QString &text() const { return m_text; }
    /// Always "You".
    QString author() const { return QStringLiteral("You"); }
    /// The local time of creation, to the millisecond.
    QDateTime createdAt() const;
    /// The time of creation to the microsecond, since 1970-01-01 00:00 UTC.
    qint64 createdAtMicroseconds() const { return m_createdAtMicroseconds; }

private:
    QString m_cellKey;
    QString m_text;
    qint64 m_createdAtMicroseconds;
};

} // namespace pelorin::doc
