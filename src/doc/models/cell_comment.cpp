/*
 * Makes the position keys and timestamps of cell comments.
 */
#include "doc/models/cell_comment.h"

#include <chrono>

namespace pelorin::doc {

CellComment::CellComment(QString cellKey, QString text, qint64 createdAtMicroseconds)
    : m_cellKey(std::move(cellKey))
    , m_text(std::move(text))
    , m_createdAtMicroseconds(createdAtMicroseconds)
{}

QString CellComment::keyFor(int column, int row)
{
    // The separator keeps positions apart: column 1, row 12 gives "1_12", while column 11, row 2
    // gives "11_2".
    return QString::number(column) + u'_' + QString::number(row);
}

qint64 CellComment::nowMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

QDateTime CellComment::createdAt() const
{
    // Floor division keeps times before 1970 on the right millisecond.
    const qint64 milliseconds =
        m_createdAtMicroseconds / 1000 - (m_createdAtMicroseconds % 1000 < 0 ? 1 : 0);
    // For -1500 microseconds the division gives -1 and the remainder is -500, so the result is -2.
    return QDateTime::fromMSecsSinceEpoch(milliseconds);
}

} // namespace pelorin::doc
