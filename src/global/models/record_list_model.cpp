#include "record_list_model.h"

#include <QScopeGuard>

#include <algorithm>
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
    // Each held id is looked up once: it goes, or it stays, marks its place in next and is
    // compared there while the records still stand as they were.
    std::vector<char> gone(size_t(m_ids.size()), 0);
    std::vector<char> held(size_t(next.size()), 0);
    std::vector<char> changed(size_t(next.size()), 0);
    bool inOrder = true;
    qsizetype lastFound = -1;
    int firstGone = -1;
    for (qsizetype row = 0; row < m_ids.size(); ++row) {
        const qsizetype found = nextRows.find(next, m_ids.at(row));
        if (found < 0) {
            gone[size_t(row)] = 1;
            if (firstGone < 0)
                firstGone = int(row);
            continue;
        }
        held[size_t(found)] = 1;
        changed[size_t(found)] = steps.changed(int(row), int(found)) ? 1 : 0;
        inOrder = inOrder && found > lastFound;
        lastFound = found;
    }
    int lastNew = int(next.size()) - 1;
    while (lastNew >= 0 && held[size_t(lastNew)])
        --lastNew;
    // With the kept rows in order nothing moves, so the last removal, or the last insertion,
    // leaves the rows as next: there the new records are taken whole instead of being edited
    // into shape and then replaced, unless a kept row would then show its new record before
    // the view is told it changed.
    const bool takeWhole = inOrder && std::find(changed.begin(), changed.end(), 1) == changed.end();
    bool committed = false;
    const auto stepOrCommit = [&](bool last, const std::function<void()> &step) {
        if (takeWhole && last) {
            steps.commit();
            committed = true;
        } else {
            step();
        }
    };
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
        stepOrCommit(lastNew < 0 && first == firstGone,
                     [&] { steps.remove(first, row - first + 1); });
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
            stepOrCommit(last == lastNew, [&] { steps.insert(index, index, count); });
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
        if (changed[size_t(index)]) {
            if (changedFrom < 0)
                changedFrom = index;
        } else {
            closeRun(index);
        }
        ++index;
    }
    closeRun(int(next.size()));
    if (!committed)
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
