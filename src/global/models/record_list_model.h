#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace pelorin::global {

/// The row bookkeeping of a list model over records with ids: a new list is applied as row
/// removals, moves, insertions and changes, never as a reset, so views keep their place,
/// selection and scroll position.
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
    /// are removed or inserted together, and neighbouring changed rows reported together. The
    /// callbacks change the records in step: remove(row, count), move(from, to),
    /// insert(row, indexInNext, count), replace(row, indexInNext); replace tells whether the
    /// record changed, and only a changed row is reported.
    struct Steps
    {
        std::function<void(int, int)> remove;
        std::function<void(int, int)> move;
        std::function<void(int, int, int)> insert;
        std::function<bool(int, int)> replace;
    };
    void applyIds(const QStringList &next, const Steps &steps);
    /// Inserts ids as rows from row on in one step; insert(row, index) adds each record.
    void insertIds(int row, const QStringList &ids, const std::function<void(int, int)> &insert);

    QStringList m_ids;
};

/// A list model over records of type Record with ids; subclasses give data() per role.
template <typename Record>
class RecordListModel : public RecordListModelBase
{
public:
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

    const QList<Record> &records() const { return m_records; }
    const Record &recordAt(int row) const { return m_records.at(row); }

    /// Applies next by id: gone rows removed, new ones inserted, kept ones moved into place and
    /// reported changed. Records with the same id twice keep the first.
    void setRecords(const QList<Record> &next)
    {
        QList<Record> unique;
        QStringList ids;
        QSet<QString> seen;
        unique.reserve(next.size());
        ids.reserve(next.size());
        seen.reserve(next.size());
        for (const Record &record : next) {
            const QString id = m_idOf(record);
            if (seen.contains(id))
                continue;
            seen.insert(id);
            ids.append(id);
            unique.append(record);
        }
        applyIds(ids,
                 Steps{[this](int row, int count) { m_records.remove(row, count); },
                       [this](int from, int to) { m_records.move(from, to); },
                       [this, &unique](int row, int index, int count) {
                           m_records = m_records.mid(0, row) + unique.mid(index, count)
                                       + m_records.mid(row);
                       },
                       [this, &unique](int row, int index) {
                           const bool changed =
                               !m_same || !m_same(m_records.at(row), unique.at(index));
                           m_records[row] = unique.at(index);
                           return changed;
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
        insertIds(row, ids, [this, &records](int at, int index) {
            m_records.insert(at, records.at(index));
        });
    }

private:
    IdOf m_idOf;
    Same m_same;
    QList<Record> m_records;
};

} // namespace pelorin::global
