#include "doc/models/spreadsheet_cell.h"

namespace pelorin::doc {

namespace {

// Only the user-interface thread makes cells.
quint64 g_lastCellId = 0;

} // namespace

SpreadsheetCell::SpreadsheetCell(CellValue value)
    : m_id(++g_lastCellId)
    , m_value(std::move(value))
{}

} // namespace pelorin::doc
