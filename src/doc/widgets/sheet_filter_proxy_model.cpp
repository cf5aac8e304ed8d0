/*
 * Filters the rows of a flat table by conditions on its columns and passes columns, cell data and
 * sorting through to the source. Without a filter a row number means the same in both models; with
 * one, m_rows lists the accepted source rows in ascending order. Changes of filters, cells or rows
 * then end in showRows(), which turns the old list into the new one and tells the views run by
 * run. Layout changes, moves and resets rebuild the list in one go instead.
 */
#include "doc/widgets/sheet_filter_proxy_model.h"

#include "global/widgets/icon_font.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace pelorin::doc {

namespace {

// The whole text has to read as a number once its outer spaces are gone: " 12.5 " gives 12.5,
// while "12 kg" and an empty text give nothing.
std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Negative, zero or positive as left sorts before, with or after right.
int compareValues(const QString &left, const QString &right)
{
    // Both sides must be numbers for a numeric comparison: "9" sorts before "10", but against
    // "10a" the texts are compared and "9" comes after.
    const std::optional<double> a = number(left);
    const std::optional<double> b = number(right);
    if (a && b)
        return *a < *b ? -1 : (*a > *b ? 1 : 0);
    return left.compare(right, Qt::CaseInsensitive);
}

} // namespace

SheetFilterProxyModel::SheetFilterProxyModel(QObject *parent)
    : QAbstractProxyModel(parent)
{}

QStringList SheetFilterProxyModel::operatorNames()
{
    return {QStringLiteral("Contains"),
            QStringLiteral("Equals"),
            QStringLiteral("Starts with"),
            QStringLiteral("Ends with"),
            QStringLiteral("Greater than"),
            QStringLiteral("Greater than or equal to"),
            QStringLiteral("Less than"),
            QStringLiteral("Less than or equal to")};
}

bool SheetFilterProxyModel::matches(const QString &text, const ColumnFilter &filter)
{
    switch (filter.filterOperator) {
    case FilterOperator::Contains:
        return text.contains(filter.text, Qt::CaseInsensitive);
    // Equality is a matter of text, so "1.0" does not equal "1", while GreaterThanOrEqual compares
    // the two as numbers and accepts it.
    case FilterOperator::Equals:
        return text.compare(filter.text, Qt::CaseInsensitive) == 0;
    case FilterOperator::StartsWith:
        return text.startsWith(filter.text, Qt::CaseInsensitive);
    case FilterOperator::EndsWith:
        return text.endsWith(filter.text, Qt::CaseInsensitive);
    case FilterOperator::GreaterThan:
        return compareValues(text, filter.text) > 0;
    case FilterOperator::GreaterThanOrEqual:
        return compareValues(text, filter.text) >= 0;
    case FilterOperator::LessThan:
        return compareValues(text, filter.text) < 0;
    case FilterOperator::LessThanOrEqual:
        return compareValues(text, filter.text) <= 0;
    }
    return true;
}

void SheetFilterProxyModel::setColumnFilter(int column, ColumnFilter filter)
{
    // An empty text is not stored, so an entry in m_filters stands for a filter in force and an
    // empty m_filters for an unfiltered grid.
    if (filter.text.isEmpty())
        m_filters.remove(column);
    else
        m_filters.insert(column, std::move(filter));
    refilter();
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void SheetFilterProxyModel::clearFilters()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    refilter();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void SheetFilterProxyModel::sort(int column, Qt::SortOrder order)
{
    if (sourceModel())
        sourceModel()->sort(column, order);
}

void SheetFilterProxyModel::setSourceModel(QAbstractItemModel *model)
{
    if (model == sourceModel())
        return;
    beginResetModel();
    // Connections to the old model go first, or its later changes would still alter the rows shown
    // for the new one.
    for (const QMetaObject::Connection &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    QAbstractProxyModel::setSourceModel(model);
    if (model) {
        using Model = QAbstractItemModel;
        using Self = SheetFilterProxyModel;
        m_sourceConnections = {
            connect(model, &Model::dataChanged, this, &Self::onDataChanged),
            connect(model, &Model::headerDataChanged, this, &Self::onHeaderDataChanged),
            connect(model, &Model::rowsAboutToBeInserted, this, &Self::onRowsAboutToBeInserted),
            connect(model, &Model::rowsInserted, this, &Self::onRowsInserted),
            connect(model, &Model::rowsAboutToBeRemoved, this, &Self::onRowsAboutToBeRemoved),
            connect(model, &Model::rowsRemoved, this, &Self::onRowsRemoved),
            // Columns are never filtered: they pass as they come.
            connect(model,
                    &Model::columnsAboutToBeInserted,
                    this,
                    [this](const QModelIndex &, int first, int last) {
                        beginInsertColumns({}, first, last);
                    }),
            connect(model, &Model::columnsInserted, this, [this] { endInsertColumns(); }),
            connect(model,
                    &Model::columnsAboutToBeRemoved,
                    this,
                    [this](const QModelIndex &, int first, int last) {
                        beginRemoveColumns({}, first, last);
                    }),
            connect(model, &Model::columnsRemoved, this, [this] { endRemoveColumns(); }),
            // A move is a new order, as a sort is.
            connect(model, &Model::rowsAboutToBeMoved, this, &Self::onLayoutAboutToBeChanged),
            connect(model, &Model::rowsMoved, this, &Self::onLayoutChanged),
            connect(model, &Model::columnsAboutToBeMoved, this, &Self::onLayoutAboutToBeChanged),
            connect(model, &Model::columnsMoved, this, &Self::onLayoutChanged),
            connect(model, &Model::layoutAboutToBeChanged, this, &Self::onLayoutAboutToBeChanged),
            connect(model, &Model::layoutChanged, this, &Self::onLayoutChanged),
            connect(model, &Model::modelAboutToBeReset, this, [this] { beginResetModel(); }),
            connect(model, &Model::modelReset, this, &Self::onModelReset),
        };
    }
    // The filters outlive the change of source and are applied to the new model at once; with a
    // null model the list becomes empty.
    if (m_isFiltered) {
        m_rows = acceptedRows();
        m_split = qsizetype(m_rows.size());
    }
    m_shownRowsStale = true;
    endResetModel();
}

QModelIndex SheetFilterProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex SheetFilterProxyModel::parent(const QModelIndex &) const
{
    return {};
}

QModelIndex SheetFilterProxyModel::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

int SheetFilterProxyModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return m_isFiltered ? shownCount() : sourceModel()->rowCount();
}

int SheetFilterProxyModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return sourceModel()->columnCount();
}

bool SheetFilterProxyModel::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

QModelIndex SheetFilterProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!sourceModel() || !proxyIndex.isValid() || proxyIndex.model() != this)
        return {};
    const int row = proxyIndex.row();
    if (row >= rowCount())
        return {};
    return sourceModel()->index(m_isFiltered ? sourceRowAt(row) : row, proxyIndex.column());
}

QModelIndex SheetFilterProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceModel() || !sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return {};
    int row = sourceIndex.row();
    if (m_isFiltered) {
        // The reverse table is built on the first request after a change, in linear time, and then
        // answers each lookup directly. For five source rows with rows 1 and 3 shown it holds -1,
        // 0, -1, 1, -1.
        if (m_shownRowsStale) {
            m_shownRows.assign(size_t(sourceModel()->rowCount()), -1);
            const int shown = shownCount();
            for (int i = 0; i < shown; ++i) {
                const int source = sourceRowAt(i);
                if (source >= 0 && size_t(source) < m_shownRows.size())
                    m_shownRows[size_t(source)] = i;
            }
            m_shownRowsStale = false;
        }
        row = size_t(row) < m_shownRows.size() ? m_shownRows[size_t(row)] : -1;
    }
    if (row < 0)
        return {};
    return createIndex(row, sourceIndex.column());
}

QVariant SheetFilterProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel())
        return {};
    if (orientation == Qt::Horizontal) {
        // The proxy keeps the source's columns, so a section is its source column.
        if (role == Qt::DecorationRole && m_filters.contains(section))
            return global::IconFont::icon(QStringLiteral("filter"), {}, 14);
        return sourceModel()->headerData(section, orientation, role);
    }
    if (section < 0 || section >= rowCount())
        return {};
    return sourceModel()->headerData(
        m_isFiltered ? sourceRowAt(section) : section, orientation, role);
}

bool SheetFilterProxyModel::acceptsRow(int sourceRow) const
{
    // The filters are joined by and: the first that fails decides. They test the displayed text,
    // not the edit text.
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        const QModelIndex cell = sourceModel()->index(sourceRow, it.key());
        if (!matches(cell.data(Qt::DisplayRole).toString(), it.value()))
            return false;
    }
    return true;
}

std::vector<int> SheetFilterProxyModel::acceptedRows() const
{
    // Scanning upwards yields ascending numbers without duplicates, as showRows() and the binary
    // searches in onDataChanged() require.
    std::vector<int> rows;
    const int count = sourceModel() ? sourceModel()->rowCount() : 0;
    for (int row = 0; row < count; ++row) {
        if (acceptsRow(row))
            rows.push_back(row);
    }
    return rows;
}

int SheetFilterProxyModel::shownCount() const
{
    // Outside showRows() m_tail is null and m_split alone is the count. During it the unread rest
    // is added: m_split 2 and a tail of 10 read from 5 give 2 + 5 = 7 rows.
    return int(m_split + (m_tail ? qsizetype(m_tail->size()) - m_tailStart : 0));
}

int SheetFilterProxyModel::sourceRowAt(int row) const
{
    if (row < m_split)
        return m_rows[size_t(row)];
    // With m_split 2 and m_tailStart 5, shown row 3 is entry 5 + 3 - 2 = 6 of the tail.
    return (*m_tail)[size_t(m_tailStart + row - m_split)];
}

// rows must be ascending, free of duplicates and within the source's row count. The first pass
// removes what is not in rows, the second inserts what is missing, so kept rows go through without
// a signal. From source rows 0, 1, 2, 3, 4 to 0, 3, 5: shown rows 1 to 2 are removed, then shown
// row 2 (source row 4), and last source row 5 is inserted at shown row 2.
void SheetFilterProxyModel::showRows(const std::vector<int> &rows)
{
    m_shownRowsStale = true;
    const int sourceCount = sourceModel() ? sourceModel()->rowCount() : 0;
    std::vector<char> kept(size_t(sourceCount), 0);
    for (const int row : rows)
        kept[size_t(row)] = 1;

    // Removals, front to back, compacting in place: the rows already passed are m_rows up to
    // m_split, the rest still to read are m_rows from m_tailStart.
    m_split = 0;
    m_tailStart = 0;
    // m_split 0 with the whole of m_rows as the tail describes the same rows as before, so the
    // first signal finds an unchanged count.
    m_tail = &m_rows;
    while (size_t(m_tailStart) < m_rows.size()) {
        const int source = m_rows[size_t(m_tailStart)];
        if (source < sourceCount && kept[size_t(source)]) {
            m_rows[size_t(m_split++)] = source;
            ++m_tailStart;
            continue;
        }
        qsizetype end = m_tailStart;
        while (size_t(end) < m_rows.size()
               && !(m_rows[size_t(end)] < sourceCount && kept[size_t(m_rows[size_t(end)])]))
            ++end;
        // The run is numbered as the views see it now, starting at m_split. Moving m_tailStart
        // between begin and end is what takes the rows out, so the count changes exactly where the
        // views expect it.
        beginRemoveRows({}, int(m_split), int(m_split + end - m_tailStart - 1));
        m_tailStart = end;
        endRemoveRows();
    }
    m_rows.resize(size_t(m_split));

    // Inserts, front to back, into a new table: the rows kept are a part of rows, in order.
    const std::vector<int> old = std::move(m_rows);
    m_rows.assign(rows.size(), 0);
    m_split = 0;
    m_tailStart = 0;
    m_tail = &old;
    size_t next = 0;
    while (next < rows.size()) {
        // The next kept row is in both lists, so it changes over from old to m_rows without
        // altering the count.
        if (size_t(m_tailStart) < old.size() && old[size_t(m_tailStart)] == rows[next]) {
            m_rows[size_t(m_split++)] = rows[next++];
            ++m_tailStart;
            continue;
        }
        size_t end = next;
        // The run reaches to the next kept row, or to the end of rows once old is used up.
        while (end < rows.size()
               && (size_t(m_tailStart) == old.size() || rows[end] < old[size_t(m_tailStart)]))
            ++end;
        beginInsertRows({}, int(m_split), int(m_split + qsizetype(end - next) - 1));
        std::copy(rows.begin() + qsizetype(next),
                  rows.begin() + qsizetype(end),
                  m_rows.begin() + m_split);
        m_split += qsizetype(end - next);
        next = end;
        endInsertRows();
    }
    // m_tail points at the local old, so it must be cleared before returning; by now the tail is
    // read to its end and m_split covers all of rows.
    m_tail = nullptr;
    m_tailStart = 0;
    m_shownRowsStale = true;
}

void SheetFilterProxyModel::refilter()
{
    if (!sourceModel())
        return;
    if (m_filters.isEmpty()) {
        if (!m_isFiltered)
            return;
        // Dropping the last filter goes through showRows() too, so the views hear of the hidden
        // rows as inserts. Only after that does the table equal the source order and can be given
        // up.
        std::vector<int> all(size_t(sourceModel()->rowCount()));
        std::iota(all.begin(), all.end(), 0);
        showRows(all);
        // Every row is shown in source order again: the table is let go.
        m_isFiltered = false;
        m_rows = {};
        m_split = 0;
        m_shownRows = {};
        m_shownRowsStale = true;
        return;
    }
    if (!m_isFiltered) {
        // The table starts out as every source row, the state the views know, so that showRows()
        // only has removals to report.
        m_rows.resize(size_t(sourceModel()->rowCount()));
        std::iota(m_rows.begin(), m_rows.end(), 0);
        m_split = qsizetype(m_rows.size());
        m_isFiltered = true;
    }
    showRows(acceptedRows());
}

void SheetFilterProxyModel::onDataChanged(const QModelIndex &topLeft,
                                          const QModelIndex &bottomRight,
                                          const QList<int> &roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    const int top = topLeft.row();
    const int bottom = bottomRight.row();
    if (!m_isFiltered) {
        Q_EMIT dataChanged(
            index(top, topLeft.column()), index(bottom, bottomRight.column()), roles);
        return;
    }
    // A changed cell may pass the filters now, or no longer.
    std::vector<int> rows;
    rows.reserve(m_rows.size() + size_t(bottom - top + 1));
    for (const int row : m_rows) {
        if (row < top || row > bottom)
            rows.push_back(row);
    }
    for (int row = top; row <= bottom; ++row) {
        if (acceptsRow(row))
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    showRows(rows);
    // Finds the shown rows that lie in the changed span. With rows 2, 5, 6, 9 shown and 5 to 8
    // changed, the bounds are 1 and 3, so shown rows 1 to 2 are reported; with none shown, nothing
    // is.
    const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), top);
    const auto last = std::upper_bound(m_rows.begin(), m_rows.end(), bottom);
    if (first != last) {
        Q_EMIT dataChanged(index(int(first - m_rows.begin()), topLeft.column()),
                           index(int(last - m_rows.begin()) - 1, bottomRight.column()),
                           roles);
    }
}

void SheetFilterProxyModel::onHeaderDataChanged(Qt::Orientation orientation, int first, int last)
{
    // Under a filter a span of source rows need not be one span of shown rows, so the whole
    // vertical header is reported.
    if (orientation == Qt::Horizontal || !m_isFiltered)
        Q_EMIT headerDataChanged(orientation, first, last);
    else if (rowCount() > 0)
        Q_EMIT headerDataChanged(orientation, 0, rowCount() - 1);
}

void SheetFilterProxyModel::onRowsAboutToBeInserted(const QModelIndex &, int first, int last)
{
    if (!m_isFiltered)
        beginInsertRows({}, first, last);
}

void SheetFilterProxyModel::onRowsInserted(const QModelIndex &, int first, int last)
{
    if (!m_isFiltered) {
        endInsertRows();
        return;
    }
    // The rows after them moved down; the new ones are shown where they pass.
    const int count = last - first + 1;
    // Renumbering alone changes no shown row, so it needs no signal: with rows 1 and 4 listed, an
    // insert at 2 to 3 makes them 1 and 6.
    for (int &row : m_rows) {
        if (row >= first)
            row += count;
    }
    m_shownRowsStale = true;
    std::vector<int> rows = m_rows;
    for (int row = first; row <= last; ++row) {
        if (acceptsRow(row))
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    showRows(rows);
}

void SheetFilterProxyModel::onRowsAboutToBeRemoved(const QModelIndex &, int first, int last)
{
    if (!m_isFiltered) {
        beginRemoveRows({}, first, last);
        return;
    }
    // The rows leave the list while the source still has them, so the views hear of the removal
    // while the old indexes still map to real cells.
    std::vector<int> rows;
    rows.reserve(m_rows.size());
    for (const int row : m_rows) {
        if (row < first || row > last)
            rows.push_back(row);
    }
    showRows(rows);
}

void SheetFilterProxyModel::onRowsRemoved(const QModelIndex &, int first, int last)
{
    if (!m_isFiltered) {
        endRemoveRows();
        return;
    }
    // None of the removed rows is listed any more; those behind move up. With 1 and 6 listed,
    // removing 2 to 3 makes them 1 and 4.
    const int count = last - first + 1;
    for (int &row : m_rows) {
        if (row > last)
            row -= count;
    }
    m_shownRowsStale = true;
}

void SheetFilterProxyModel::onLayoutAboutToBeChanged()
{
    // Views may create persistent indexes in answer to this signal, so the list is taken after it.
    Q_EMIT layoutAboutToBeChanged();
    m_layoutIndexes = persistentIndexList();
    m_layoutSources.clear();
    m_layoutSources.reserve(m_layoutIndexes.size());
    // The source moves its own persistent indexes during the change, so these lead to each cell's
    // new place.
    for (const QModelIndex &index : std::as_const(m_layoutIndexes))
        m_layoutSources.append(QPersistentModelIndex(mapToSource(index)));
}

void SheetFilterProxyModel::onLayoutChanged()
{
    if (m_isFiltered) {
        // Row signals have no place inside a layout change, so the list is replaced outright
        // rather than by showRows().
        m_rows = acceptedRows();
        m_split = qsizetype(m_rows.size());
    }
    m_shownRowsStale = true;
    QModelIndexList moved;
    moved.reserve(m_layoutSources.size());
    // A cell that is hidden now, or gone, maps to an invalid index but still takes its place, so
    // both lists stay paired.
    for (const QPersistentModelIndex &source : std::as_const(m_layoutSources))
        moved.append(mapFromSource(source));
    changePersistentIndexList(m_layoutIndexes, moved);
    m_layoutIndexes.clear();
    m_layoutSources.clear();
    Q_EMIT layoutChanged();
}

void SheetFilterProxyModel::onModelReset()
{
    if (m_isFiltered) {
        m_rows = acceptedRows();
        m_split = qsizetype(m_rows.size());
    }
    m_shownRowsStale = true;
    endResetModel();
}

} // namespace pelorin::doc
