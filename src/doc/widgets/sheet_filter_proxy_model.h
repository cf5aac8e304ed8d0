#pragma once

#include <QAbstractProxyModel>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QStringList>

#include <vector>

namespace pelorin::doc {

/// The grid's column filters over a SheetTableModel. Sorting is passed on to the sheet model,
/// since the grid's sort reorders the sheet's own row list. Without a filter the rows are the
/// source's own, mapped by nothing (a sheet of 100,000 rows is shown without a row table); a
/// filter keeps the source rows it accepts, in source order, and follows the source's changes
/// (an edited cell that no longer passes takes its row out).
class SheetFilterProxyModel : public QAbstractProxyModel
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

    void setSourceModel(QAbstractItemModel *model) override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QVariant
    headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool acceptsRow(int sourceRow) const;
    /// The source rows every filter accepts, in source order.
    std::vector<int> acceptedRows() const;
    int shownCount() const;
    int sourceRowAt(int row) const;
    /// Brings the shown rows to rows (source rows in source order) as removals and inserts of
    /// runs of rows, so views keep their current cell and selection where the rows stay.
    void showRows(const std::vector<int> &rows);
    /// Runs after the filters changed.
    void refilter();

    void onDataChanged(const QModelIndex &topLeft,
                       const QModelIndex &bottomRight,
                       const QList<int> &roles);
    void onHeaderDataChanged(Qt::Orientation orientation, int first, int last);
    void onRowsAboutToBeInserted(const QModelIndex &parent, int first, int last);
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void onRowsRemoved(const QModelIndex &parent, int first, int last);
    void onLayoutAboutToBeChanged();
    void onLayoutChanged();
    void onModelReset();

    QHash<int, ColumnFilter> m_filters;
    // While a filter is set, the source row of each shown row: m_rows up to m_split, then the
    // rest of m_tail from m_tailStart, which is only in use while showRows() moves the rows
    // over run by run (so that a filter over 100,000 rows costs linear time, not a copy per
    // run). Without a filter there is no table and a row is its source row.
    bool m_isFiltered = false;
    std::vector<int> m_rows;
    qsizetype m_split = 0;
    const std::vector<int> *m_tail = nullptr;
    qsizetype m_tailStart = 0;
    // The shown row of each source row (-1 where hidden), made again when asked after a change.
    mutable std::vector<int> m_shownRows;
    mutable bool m_shownRowsStale = true;
    // Across a layout change: the persistent indexes of this model and their source cells.
    QModelIndexList m_layoutIndexes;
    QList<QPersistentModelIndex> m_layoutSources;
    QList<QMetaObject::Connection> m_sourceConnections;
};

} // namespace pelorin::doc
