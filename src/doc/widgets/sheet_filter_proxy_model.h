#pragma once

#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace pelorin::doc {

/// The grid's column filters over a SheetTableModel. Sorting is passed on to the sheet model,
/// since the grid's sort reorders the sheet's own row list.
class SheetFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    /// In the order the filter menu offers them; Contains is the default.
    enum class FilterOperator {
        Contains,
        Equals,
        StartsWith,
        EndsWith,
        GreaterThan,
        GreaterThanOrEqual,
        LessThan,
        LessThanOrEqual,
    };

    struct ColumnFilter
    {
        FilterOperator filterOperator = FilterOperator::Contains;
        QString text;
    };

    explicit SheetFilterProxyModel(QObject *parent = nullptr);

    /// The menu texts of the operators, in FilterOperator order.
    static QStringList operatorNames();
    /// Whether text passes the filter: text operators ignore case; the comparisons compare
    /// numbers when both sides read as numbers and texts otherwise.
    static bool matches(const QString &text, const ColumnFilter &filter);

    /// Filters a source column; an empty text removes its filter.
    void setColumnFilter(int column, ColumnFilter filter);
    /// The filter on a source column; an empty text when there is none.
    ColumnFilter columnFilter(int column) const { return m_filters.value(column); }
    /// Removes every filter.
    void clearFilters();
    bool hasFilter(int column) const { return m_filters.contains(column); }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QVariant
    headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QHash<int, ColumnFilter> m_filters;
};

} // namespace pelorin::doc
