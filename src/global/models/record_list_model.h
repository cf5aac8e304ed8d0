#pragma once

#include "global/models/id_index.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace pelorin::global {

/// The row bookkeeping of a list model over records with ids: a new list is applied as row
/// removals, moves, insertions and changes, never as a reset, so views keep their place,
/// selection and scroll position. An id→row index is kept, so finding a row costs one lookup.
class RecordListModelBase : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    /// The row of the record with id, or -1.
    int rowOfId(const QString &id) const;

protected:
    /// Brings the rows from the current ids to next, in runs: neighbouring rows that go or come
    /// are removed or inserted together, and neighbouring changed rows reported together.
    /// nextRows finds each id of next at its index there. The callbacks change the
    /// records in step: remove(row, count), move(from, to), insert(row, indexInNext, count);
    /// changed(row, indexInNext) tells whether a kept record shows something else, asked before
    /// any step; commit() takes the new records once the rows stand as next, before the changes
    /// are reported. When nothing moves, commit() stands in for the last removal or insertion.
    struct Steps
    {
        std::function<void(int, int)> remove;
        std::function<void(int, int)> move;
        std::function<void(int, int, int)> insert;
        std::function<bool(int, int)> changed;
        std::function<void()> commit;
    };
    void applyIds(const QStringList &next, IdIndex nextRows, const Steps &steps);
    /// Inserts ids as rows from row on in one step; insert() adds their records there.
    void insertIds(int row, const QStringList &ids, const std::function<void()> &insert);
    /// Puts block into list before row in one pass. A short block goes to either end without
    /// moving what is there (a list grows at its front as at its back); otherwise each element
    /// is moved once, into one new allocation.
    template <typename T, typename Take>
    static void insertBlock(QList<T> &list, int row, qsizetype count, Take take)
    {
        if (row == 0 && !list.isEmpty() && count * 8 < list.size()) {
            for (qsizetype i = count - 1; i >= 0; --i)
                list.prepend(take(i));
        } else if (row == list.size()) {
            list.reserve(list.size() + count);
            for (qsizetype i = 0; i < count; ++i)
                list.append(take(i));
        } else {
            QList<T> merged;
            merged.reserve(list.size() + count);
            for (qsizetype i = 0; i < row; ++i)
                merged.append(std::move(list[i]));
            for (qsizetype i = 0; i < count; ++i)
                merged.append(take(i));
            for (qsizetype i = row; i < list.size(); ++i)
                merged.append(std::move(list[i]));
            list = std::move(merged);
        }
    }

    QStringList m_ids;

private:
    void indexRows();

    // The row of each id of m_ids; stale only while a list is applied.
    IdIndex m_rowOf;
    bool m_applying = false;
};

/// A list model over records of type Record with ids; subclasses give recordData() per role.
template <typename Record>
class RecordListModel : public RecordListModelBase
{
public:
    using RecordType = Record;
    using IdOf = std::function<QString(const Record &)>;
    /// Tells whether two records with the same id show the same; without one every kept row
    /// is reported changed.
    using Same = std::function<bool(const Record &, const Record &)>;

    explicit RecordListModel(IdOf idOf, QObject *parent = nullptr)
        : RecordListModelBase(parent)
        , m_idOf(std::move(idOf))
    {}

    /// Reports a kept row changed only when same() says it differs.
    void setSame(Same same) { m_same = std::move(same); }

    /// The row's record's value for role, from recordData(); none outside the rows.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= m_records.size())
            return {};
        return recordData(m_records.at(index.row()), role);
    }

    const QList<Record> &records() const { return m_records; }
    const Record &recordAt(int row) const { return m_records.at(row); }

    /// Applies next by id: gone rows removed, new ones inserted, kept ones moved into place and
    /// reported changed. Records with the same id twice keep the first. Linear in the lengths
    /// of both lists while the kept records keep their order.
    void setRecords(QList<Record> next)
    {
        QStringList ids;
        IdIndex rows;
        ids.reserve(next.size());
        rows.reserve(next.size());
        QList<int> repeated;
        for (qsizetype at = 0; at < next.size(); ++at) {
            QString id = m_idOf(next.at(at));
            const quint64 hash = IdIndex::hashOf(id);
            if (rows.find(ids, id, hash) >= 0) {
                repeated.append(int(at));
                continue;
            }
            rows.add(hash, ids.size());
            ids.append(std::move(id));
        }
        // Without repeated ids the list is taken as it is, its records not copied.
        if (!repeated.isEmpty()) {
            QList<Record> kept;
            kept.reserve(ids.size());
            qsizetype skip = 0;
            for (qsizetype at = 0; at < next.size(); ++at) {
                if (skip < repeated.size() && repeated.at(skip) == at)
                    ++skip;
                else
                    kept.append(std::move(next[at]));
            }
            next = std::move(kept);
        }
        // A list the caller gave up is not copied: inserted records are moved out of it into
        // their rows and moved back before it becomes the list. A list still shared with the
        // caller is read only, so it is not copied whole; inserted records are copied.
        const bool owned = next.isDetached();
        std::vector<char> taken(owned ? size_t(next.size()) : 0, 0);
        applyIds(ids,
                 std::move(rows),
                 Steps{[this](int row, int count) { m_records.remove(row, count); },
                       [this](int from, int to) { m_records.move(from, to); },
                       [this, &next, &taken, owned](int row, int index, int count) {
                           insertBlock(m_records, row, count, [&](qsizetype i) -> Record {
                               if (!owned)
                                   return std::as_const(next).at(index + i);
                               taken[size_t(index + i)] = 1;
                               return std::move(next[index + i]);
                           });
                       },
                       [this, &next](int row, int index) {
                           return !m_same || !m_same(m_records.at(row), next.at(index));
                       },
                       [this, &next, &taken] {
                           // Row i now holds the record at index i of next.
                           for (size_t i = 0; i < taken.size(); ++i) {
                               if (taken[i])
                                   next[qsizetype(i)] = std::move(m_records[qsizetype(i)]);
                           }
                           m_records = std::move(next);
                       }});
    }

    /// Puts record in place of the one at row (same id) and reports that row alone changed.
    void replaceRecord(int row, const Record &record)
    {
        if (row < 0 || row >= m_records.size())
            return;
        m_records[row] = record;
        const QModelIndex at = index(row);
        Q_EMIT dataChanged(at, at);
    }

    /// Inserts records whose ids the list does not hold yet before row, as one insertion.
    void insertRecords(int row, const QList<Record> &records)
    {
        QStringList ids;
        ids.reserve(records.size());
        for (const Record &record : records)
            ids.append(m_idOf(record));
        insertIds(row, ids, [this, row, &records] {
            insertBlock(
                m_records, row, records.size(), [&records](qsizetype i) { return records.at(i); });
        });
    }

protected:
    /// What a row shows of its record for role; a subclass answers the roles it has.
    virtual QVariant recordData(const Record &record, int role) const
    {
        Q_UNUSED(record)
        Q_UNUSED(role)
        return {};
    }

private:
    IdOf m_idOf;
    Same m_same;
    QList<Record> m_records;
};

/// The record of index's row when index is a row of a Model, else null: what a delegate paints
/// and hit-tests from.
template <typename Model>
const typename Model::RecordType *recordOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const Model *>(index.model());
    if (!model || index.row() < 0 || index.row() >= model->rowCount())
        return nullptr;
    return &model->recordAt(index.row());
}

} // namespace pelorin::global
