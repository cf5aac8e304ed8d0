#include "record_list_model.h"

#include <QScopeGuard>

#include <vector>

namespace pelorin::global {

int RecordListModelBase::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

int RecordListModelBase::rowOfId(const QString &id) const
{
    // Views may ask while a new list is being applied, when the index describes the old one.
    if (m_applying)
        return int(m_ids.indexOf(id));
    return int(m_rowOf.find(m_ids, id));
}

void RecordListModelBase::indexRows()
{
    m_rowOf.build(m_ids);
}

void RecordListModelBase::applyIds(const QStringList &next, IdIndex nextRows, const Steps &steps)
{
    m_applying = true;
    const auto applied = qScopeGuard([this] { m_applying = false; });
    // Each held id is looked up once: it goes, or it stays and marks its place in next.
    std::vector<char> gone(size_t(m_ids.size()), 0);
    std::vector<char> held(size_t(next.size()), 0);
    for (qsizetype row = 0; row < m_ids.size(); ++row) {
        const qsizetype found = nextRows.find(next, m_ids.at(row));
        if (found < 0)
            gone[size_t(row)] = 1;
        else
            held[size_t(found)] = 1;
    }
    for (int row = int(m_ids.size()) - 1; row >= 0;) {
        if (!gone[size_t(row)]) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && gone[size_t(first - 1)])
            --first;
        beginRemoveRows({}, first, row);
        m_ids.remove(first, row - first + 1);
        steps.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }

    QList<QPair<int, int>> changedRuns;
    int changedFrom = -1;
    const auto closeRun = [&changedFrom, &changedRuns](int end) {
        if (changedFrom >= 0 && end > changedFrom)
            changedRuns.append({changedFrom, end - 1});
        changedFrom = -1;
    };
    for (int index = 0; index < next.size();) {
        const QString &id = next.at(index);
        if (!held[size_t(index)]) {
            closeRun(index);
            int last = index;
            while (last + 1 < next.size() && !held[size_t(last + 1)])
                ++last;
            const int count = last - index + 1;
            beginInsertRows({}, index, last);
            insertBlock(
                m_ids, index, count, [&next, index](qsizetype i) { return next.at(index + i); });
            steps.insert(index, index, count);
            endInsertRows();
            index = last + 1;
            continue;
        }
        // Kept rows in the same order stand at index already; only a moved one is searched.
        const int row = m_ids.at(index) == id ? index : int(m_ids.indexOf(id, index));
        if (row > index) {
            closeRun(index);
            // Qt's move places the row before the destination row.
            beginMoveRows({}, row, row, {}, index);
            m_ids.move(row, index);
            steps.move(row, index);
            endMoveRows();
        }
        if (steps.changed(index, index)) {
            if (changedFrom < 0)
                changedFrom = index;
        } else {
            closeRun(index);
        }
        ++index;
    }
    closeRun(int(next.size()));
    steps.commit();
    m_rowOf = std::move(nextRows);
    m_applying = false;
    for (const auto &run : std::as_const(changedRuns))
        emit dataChanged(index(run.first), index(run.second));
}

void RecordListModelBase::insertIds(int row,
                                    const QStringList &ids,
                                    const std::function<void()> &insert)
{
    if (ids.isEmpty())
        return;
    beginInsertRows({}, row, row + int(ids.size()) - 1);
    insertBlock(m_ids, row, ids.size(), [&ids](qsizetype i) { return ids.at(i); });
    insert();
    indexRows();
    endInsertRows();
}

} // namespace pelorin::global
