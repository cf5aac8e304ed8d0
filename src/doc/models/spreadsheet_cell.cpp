#include "doc/models/spreadsheet_cell.h"

#include <atomic>

namespace pelorin::doc {

namespace {

// Imports make cells on a worker thread while the editor may make its own.
std::atomic<quint64> g_lastCellId = 0;

} // namespace

SpreadsheetCell::SpreadsheetCell(CellValue value)
    : m_value(std::move(value))
{
    const quint64 id = g_lastCellId.fetch_add(1, std::memory_order_relaxed) + 1;
    for (size_t i = 0; i < sizeof m_id; ++i)
        m_id[i] = static_cast<unsigned char>(id >> (8 * i));
}

quint64 SpreadsheetCell::id() const
{
    quint64 id = 0;
    for (size_t i = 0; i < sizeof m_id; ++i)
        id |= quint64(m_id[i]) << (8 * i);
    return id;
}

} // namespace pelorin::doc
