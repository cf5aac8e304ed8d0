#pragma once

#include "global/models/record_list_model.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace pelorin::global {

/// A value of a KeyedListModel with the key the model gave its row.
template <typename Value>
struct KeyedRow
{
    QString key;
    Value value;
};

/// A RecordListModel over values whose ids may repeat (two saved in the same moment, a guest
/// added twice): each value gets a key of its own when it enters the list, so every value keeps
/// a row and rows change, move and go by key. Subclasses give valueData() per role.
template <typename Value>
class KeyedListModel : public RecordListModel<KeyedRow<Value>>
{
public:
    explicit KeyedListModel(QObject *parent = nullptr)
        : RecordListModel<KeyedRow<Value>>([](const KeyedRow<Value> &row) { return row.key; },
                                           parent)
    {}

    /// The values in row order.
    QList<Value> values() const
    {
        QList<Value> result;
        result.reserve(this->records().size());
        for (const KeyedRow<Value> &row : this->records())
            result.append(row.value);
        return result;
    }
    const Value &valueAt(int row) const { return this->recordAt(row).value; }

    /// The first row whose value matches, or -1.
    template <typename Match>
    int firstRowWhere(Match match) const
    {
        const auto &rows = this->records();
        const auto found = std::find_if(
            rows.cbegin(), rows.cend(), [&](const auto &row) { return match(row.value); });
        return found == rows.cend() ? -1 : int(found - rows.cbegin());
    }
    /// How many values match.
    template <typename Match>
    int countWhere(Match match) const
    {
        const auto &rows = this->records();
        return int(std::count_if(
            rows.cbegin(), rows.cend(), [&](const auto &row) { return match(row.value); }));
    }

    /// Puts values in place of the list; each gets a new row.
    void setValues(const QList<Value> &values)
    {
        QList<KeyedRow<Value>> rows;
        rows.reserve(values.size());
        for (const Value &value : values)
            rows.append(keyed(value));
        this->setRecords(std::move(rows));
    }
    void appendValue(const Value &value) { this->insertRecords(this->rowCount(), {keyed(value)}); }
    /// Puts value in place of the one at row, keeping the row.
    void replaceValue(int row, const Value &value)
    {
        if (row >= 0 && row < this->rowCount())
            this->replaceRecord(row, {this->recordAt(row).key, value});
    }
    /// Removes the value at row; a row out of range changes nothing.
    void removeValueAt(int row)
    {
        if (row < 0 || row >= this->rowCount())
            return;
        QList<KeyedRow<Value>> kept = this->records();
        kept.removeAt(row);
        this->setRecords(std::move(kept));
    }
    /// Removes the rows whose values match, each run of rows in one step.
    template <typename Match>
    void removeWhere(Match match)
    {
        QList<KeyedRow<Value>> kept = this->records();
        kept.removeIf([&](const KeyedRow<Value> &row) { return match(row.value); });
        this->setRecords(std::move(kept));
    }

protected:
    /// What a row shows of its value for role; a subclass answers the roles it has.
    virtual QVariant valueData(const Value &value, int role) const = 0;

    QVariant recordData(const KeyedRow<Value> &row, int role) const final
    {
        return valueData(row.value, role);
    }

private:
    KeyedRow<Value> keyed(const Value &value) { return {QString::number(m_nextKey++), value}; }

    quint64 m_nextKey = 0;
};

} // namespace pelorin::global
