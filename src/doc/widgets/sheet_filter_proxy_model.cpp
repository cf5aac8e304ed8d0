#include "doc/widgets/sheet_filter_proxy_model.h"

#include "global/widgets/icon_font.h"

namespace pelorin::doc {

namespace {

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Negative, zero or positive as left sorts before, with or after right.
int compareValues(const QString &left, const QString &right)
{
    const std::optional<double> a = number(left);
    const std::optional<double> b = number(right);
    if (a && b)
        return *a < *b ? -1 : (*a > *b ? 1 : 0);
    return left.compare(right, Qt::CaseInsensitive);
}

} // namespace

SheetFilterProxyModel::SheetFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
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
    if (filter.text.isEmpty())
        m_filters.remove(column);
    else
        m_filters.insert(column, std::move(filter));
    invalidateRowsFilter();
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void SheetFilterProxyModel::clearFilters()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    invalidateRowsFilter();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void SheetFilterProxyModel::sort(int column, Qt::SortOrder order)
{
    if (sourceModel())
        sourceModel()->sort(column, order);
}

QVariant SheetFilterProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DecorationRole) {
        // The proxy keeps the source's columns, so a section is its source column.
        if (m_filters.contains(section))
            return global::IconFont::icon(QStringLiteral("filter"), {}, 14);
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool SheetFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_filters.isEmpty())
        return true;
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        const QModelIndex cell = sourceModel()->index(sourceRow, it.key(), sourceParent);
        if (!matches(cell.data(Qt::DisplayRole).toString(), it.value()))
            return false;
    }
    return true;
}

} // namespace pelorin::doc
