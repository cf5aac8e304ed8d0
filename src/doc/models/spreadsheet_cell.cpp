#include "doc/models/spreadsheet_cell.h"

#include <atomic>

namespace pelorin::doc {

namespace {

// Imports make cells on a worker thread while the editor may make its own.
std::atomic<quint64> g_lastCellId = 0;

} // namespace

SpreadsheetCell::SpreadsheetCell(CellValue value)
    : m_id(g_lastCellId.fetch_add(1, std::memory_order_relaxed) + 1)
    , m_value(std::move(value))
{}

} // namespace pelorin::doc
