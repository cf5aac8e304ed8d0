#include "record_list_model.h"

#include <QSet>

namespace pelorin::global {

int RecordListModelBase::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

int RecordListModelBase::rowOfId(const QString &id) const
{
    return int(m_ids.indexOf(id));
}

void RecordListModelBase::applyIds(const QStringList &next, const Steps &steps)
{
    const QSet<QString> wanted(next.cbegin(), next.cend());
    for (int row = int(m_ids.size()) - 1; row >= 0; --row) {
        if (wanted.contains(m_ids.at(row)))
            continue;
        beginRemoveRows({}, row, row);
        m_ids.removeAt(row);
        steps.remove(row);
        endRemoveRows();
    }
    // After the removals every held id is wanted; an id not held is inserted without a search.
    QSet<QString> held(m_ids.cbegin(), m_ids.cend());
    for (int index = 0; index < next.size(); ++index) {
        const QString &id = next.at(index);
        const int row = held.contains(id) ? int(m_ids.indexOf(id, index)) : -1;
        if (row == index) {
            if (steps.replace(index, index))
                emit dataChanged(this->index(index), this->index(index));
        } else if (row > index) {
            // Qt's move places the row before the destination row.
            beginMoveRows({}, row, row, {}, index);
            m_ids.move(row, index);
            steps.move(row, index);
            endMoveRows();
            if (steps.replace(index, index))
                emit dataChanged(this->index(index), this->index(index));
        } else {
            beginInsertRows({}, index, index);
            m_ids.insert(index, id);
            held.insert(id);
            steps.insert(index, index);
            endInsertRows();
        }
    }
}

void RecordListModelBase::insertIds(int row,
                                    const QStringList &ids,
                                    const std::function<void(int, int)> &insert)
{
    if (ids.isEmpty())
        return;
    beginInsertRows({}, row, row + int(ids.size()) - 1);
    for (int index = 0; index < ids.size(); ++index) {
        m_ids.insert(row + index, ids.at(index));
        insert(row + index, index);
    }
    endInsertRows();
}

} // namespace pelorin::global
