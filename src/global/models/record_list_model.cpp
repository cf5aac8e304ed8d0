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
    for (int row = int(m_ids.size()) - 1; row >= 0;) {
        if (wanted.contains(m_ids.at(row))) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !wanted.contains(m_ids.at(first - 1)))
            --first;
        beginRemoveRows({}, first, row);
        m_ids.remove(first, row - first + 1);
        steps.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }

    // After the removals every held id is wanted; an id not held is inserted without a search.
    const QSet<QString> held(m_ids.cbegin(), m_ids.cend());
    int changedFrom = -1;
    const auto reportChanged = [this, &changedFrom](int end) {
        if (changedFrom >= 0 && end > changedFrom)
            emit dataChanged(this->index(changedFrom), this->index(end - 1));
        changedFrom = -1;
    };
    for (int index = 0; index < next.size();) {
        const QString &id = next.at(index);
        if (!held.contains(id)) {
            reportChanged(index);
            int last = index;
            while (last + 1 < next.size() && !held.contains(next.at(last + 1)))
                ++last;
            const int count = last - index + 1;
            beginInsertRows({}, index, last);
            m_ids = m_ids.mid(0, index) + next.mid(index, count) + m_ids.mid(index);
            steps.insert(index, index, count);
            endInsertRows();
            index = last + 1;
            continue;
        }
        const int row = int(m_ids.indexOf(id, index));
        if (row > index) {
            reportChanged(index);
            // Qt's move places the row before the destination row.
            beginMoveRows({}, row, row, {}, index);
            m_ids.move(row, index);
            steps.move(row, index);
            endMoveRows();
        }
        if (steps.replace(index, index)) {
            if (changedFrom < 0)
                changedFrom = index;
        } else {
            reportChanged(index);
        }
        ++index;
    }
    reportChanged(int(next.size()));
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
