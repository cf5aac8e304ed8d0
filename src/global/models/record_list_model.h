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
    /// are removed or inserted together. The callbacks change the records in step:
    /// remove(row, count), move(from, to), insert(row, indexInNext, count),
    /// replace(row, indexInNext).
    struct Steps
    {
        std::function<void(int, int)> remove;
        std::function<void(int, int)> move;
        std::function<void(int, int, int)> insert;
        std::function<void(int, int)> replace;
    };
    void applyIds(const QStringList &next, const Steps &steps);

    QStringList m_ids;
};

/// A list model over records of type Record with ids; subclasses give data() per role.
template <typename Record>
class RecordListModel : public RecordListModelBase
{
public:
    using IdOf = std::function<QString(const Record &)>;

    explicit RecordListModel(IdOf idOf, QObject *parent = nullptr)
        : RecordListModelBase(parent)
        , m_idOf(std::move(idOf))
    {}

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
                           m_records[row] = unique.at(index);
                       }});
    }

private:
    IdOf m_idOf;
    QList<Record> m_records;
};

} // namespace pelorin::global
