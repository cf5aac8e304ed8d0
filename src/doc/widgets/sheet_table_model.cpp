/*
 * Serves one shared sheet to Qt views straight from its own rows and columns, so reads see the
 * sheet as it is now. Reading, flags and edits all start from one cell lookup that copes with
 * short rows, and the column decides how a cell is rendered and whether it can be edited. Typed
 * text is turned into a value and handed to changeCellValue, which stores it and then signals.
 * Switching sheets, adding a row and sorting are each wrapped in the notifications that keep the
 * views' indexes right.
 */
#include "doc/widgets/sheet_table_model.h"

#include <QFont>

#include <algorithm>
#include <numeric>

namespace pelorin::doc {

SheetTableModel::SheetTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void SheetTableModel::setSheet(std::shared_ptr<SpreadsheetState> sheet)
{
    // The swap sits between the two reset calls because old indexes mean nothing for another
    // sheet's rows and columns.
    beginResetModel();
    m_sheet = std::move(sheet);
    endResetModel();
}

int SheetTableModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent gets 0 rows even with a sheet set.
    if (parent.isValid() || !m_sheet)
        return 0;
    return int(m_sheet->rows().size());
}

int SheetTableModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_sheet)
        return 0;
    return int(m_sheet->columns().size());
}

const SpreadsheetCell *SheetTableModel::cell(const QModelIndex &index) const
{
    if (!m_sheet || !index.isValid() || index.model() != this)
        return nullptr;
    const auto &cells = m_sheet->rows()[size_t(index.row())].cells;
    // A row may hold fewer cells than the sheet has columns: with 3 cells, column 4 gives null, so
    // data() is empty and flags() offers nothing. The row number is used as it is, so the index
    // must belong to the present rows.
    if (size_t(index.column()) >= cells.size())
        return nullptr;
    return &cells[size_t(index.column())];
}

QVariant SheetTableModel::data(const QModelIndex &index, int role) const
{
    const SpreadsheetCell *found = cell(index);
    if (!found)
        return {};
    const SpreadsheetColumn &column = m_sheet->columns()[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        return found->value().cellText();
    case AppearanceRole:
        return QVariant::fromValue(column.render(found->value(), index.row()));
    case RowNumberRole:
        return column.renderer() == SpreadsheetColumn::Renderer::RowNumber;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.render(found->value(), index.row()).alignment);
    default:
        return {};
    }
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_sheet || orientation != Qt::Horizontal || section < 0
        || section >= m_sheet->columns().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_sheet->columns()[section].title();
    return {};
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex &index) const
{
    if (!cell(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_sheet->columns()[index.column()].isReadOnly())
        result |= Qt::ItemIsEditable;
    return result;
}

bool SheetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const SpreadsheetCell *found = cell(index);
    if (role != Qt::EditRole || !found)
        return false;
    const QString text = value.toString();
    // An edit that leaves the text as it was keeps the value with its formatting.
    if (text == found->value().cellText())
        return false;
    return changeCellValue(index, CellValue::fromText(text));
}

bool SheetTableModel::changeCellValue(const QModelIndex &index, CellValue value)
{
    if (!cell(index) || m_sheet->columns()[index.column()].isReadOnly())
        return false;
    m_sheet->rows()[size_t(index.row())].cells[size_t(index.column())].setValue(std::move(value));
    // The value is already stored when the signals go out, so slots read the new one. Sorting and
    // adding a row do not send cellValueChanged.
    Q_EMIT dataChanged(index, index);
    Q_EMIT cellValueChanged(index);
    return true;
}

void SheetTableModel::addRow()
{
    if (!m_sheet)
        return;
    // The count before the append is the new row's index: with 4 rows, row 4 is announced.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_sheet->addRow();
    endInsertRows();
}

void SheetTableModel::sort(int column, Qt::SortOrder order)
{
    if (!m_sheet || column < 0 || column >= columnCount())
        return;
    auto &rows = m_sheet->rows();
    const bool byNumber =
        m_sheet->columns()[column].renderer() == SpreadsheetColumn::Renderer::RowNumber;
    // The keys are gathered once per row, so comparisons need not build cell texts again. A
    // missing cell sorts as empty text, or as 0 in the row-number column.
    std::vector<QString> texts(rows.size());
    std::vector<qint64> numbers(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const CellValue *value = size_t(column) < rows[i].cells.size()
                                     ? &rows[i].cells[size_t(column)].value()
                                     : nullptr;
        if (byNumber)
            numbers[i] = value && value->kind() == CellValue::Kind::Whole ? value->asWhole() : 0;
        else
            texts[i] = value ? value->cellText() : QString();
    }
    std::vector<int> permutation(rows.size());
    std::iota(permutation.begin(), permutation.end(), 0);
    const bool ascending = order == Qt::AscendingOrder;
    std::stable_sort(permutation.begin(), permutation.end(), [&](int a, int b) {
        if (byNumber)
            return ascending ? numbers[size_t(a)] < numbers[size_t(b)]
                             : numbers[size_t(b)] < numbers[size_t(a)];
        // Text compares by character code, so "10" comes before "9". Descending swaps the test
        // instead of reversing the result, which keeps equal rows in their old order.
        const int compared = texts[size_t(a)].compare(texts[size_t(b)]);
        return ascending ? compared < 0 : compared > 0;
    });

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The permutation says which old row fills each place; this is its inverse, where each old row
    // went. For texts c, a, b the permutation is 1, 2, 0 and the new positions are 2, 0, 1, so an
    // index on old row 0 moves to row 2.
    std::vector<int> newPosition(rows.size());
    for (size_t i = 0; i < permutation.size(); ++i)
        newPosition[size_t(permutation[i])] = int(i);
    std::vector<SpreadsheetRow> sorted;
    sorted.reserve(rows.size());
    for (const int from : permutation)
        sorted.push_back(std::move(rows[size_t(from)]));
    rows = std::move(sorted);
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex &index : persistent)
        moved.append(this->index(newPosition[size_t(index.row())], index.column()));
    // Selections and the current cell are held as persistent indexes, so they must be remapped
    // before layoutChanged to stay on the same data.
    changePersistentIndexList(persistent, moved);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace pelorin::doc
