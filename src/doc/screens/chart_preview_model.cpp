/*
 * Flattens the sheet into one list of boxes, row after row, leaving out the sheet's first column.
 */
#include "doc/screens/chart_preview_model.h"

namespace pelorin::doc {

// The sheet must not be null. The counts read the member, not the moved-from parameter, so m_sheet
// must stay declared before them.
ChartPreviewModel::ChartPreviewModel(std::shared_ptr<const SpreadsheetState> sheet, QObject *parent)
    : QAbstractListModel(parent)
    , m_sheet(std::move(sheet))
    , m_dataColumns(std::max(0, int(m_sheet->columns().size()) - 1))
    , m_rows(std::min(int(m_sheet->rows().size()), kMaxRows))
{}

int ChartPreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows * m_dataColumns;
}

QVariant ChartPreviewModel::data(const QModelIndex &index, int role) const
{
    // The zero test also protects the divisions below.
    if (!index.isValid() || m_dataColumns == 0
        || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    const int row = index.row() / m_dataColumns;
    // The + 1 skips the first column: with 3 data columns, box 7 is row 2, cell 2. Rows may hold
    // fewer cells than there are columns; the missing ones read as empty text.
    const size_t column = size_t(index.row() % m_dataColumns) + 1;
    const auto &cells = m_sheet->rows()[size_t(row)].cells;
    return column < cells.size() ? cells[column].value().cellText() : QString();
}

} // namespace pelorin::doc
