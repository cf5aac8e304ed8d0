/*
 * Holds a sheet as a deque of only the cells that were set, ordered by row and then column, so
 * that a lookup is a binary search. Cells set in reading order keep that order by themselves; the
 * first one set out of order clears m_isSorted, and sortCells() has to run before cellText() or
 * takeFirstCell() is called again.
 */
#include "platform/workbook/workbook_sheet.h"

#include <algorithm>

namespace pelorin::platform {

namespace {

bool isBefore(const WorkbookSheet::Cell &cell, int row, int column)
{
    return cell.row < row || (cell.row == row && cell.column < column);
}

} // namespace

WorkbookSheet::WorkbookSheet(QString name, int rowCount, int columnCount)
    : m_name(std::move(name))
    , m_rowCount(std::max(rowCount, 0))
    , m_columnCount(std::max(columnCount, 0))
{}

const QString *WorkbookSheet::cellText(int row, int column) const
{
    Q_ASSERT(m_isSorted);
    const auto at = std::lower_bound(
        m_cells.begin(), m_cells.end(), std::pair(row, column), [](const Cell &cell, auto place) {
            return isBefore(cell, place.first, place.second);
        });
    if (at == m_cells.end() || at->row != row || at->column != column)
        return nullptr;
    return &at->text;
}

WorkbookSheet::Cell WorkbookSheet::takeFirstCell()
{
    Q_ASSERT(m_isSorted && !m_cells.empty());
    Cell cell = std::move(m_cells.front());
    m_cells.pop_front();
    return cell;
}

void WorkbookSheet::setCellText(int row, int column, QString text)
{
    if (row < 0 || column < 0)
        return;
    m_rowCount = std::max(m_rowCount, row + 1);
    m_columnCount = std::max(m_columnCount, column + 1);
    // Only the last cell is compared. A repeat of an earlier place lies before it, so it counts as
    // out of order and is appended; sortCells() then settles the duplicate.
    if (m_isSorted && !m_cells.empty()) {
        Cell &last = m_cells.back();
        if (last.row == row && last.column == column) {
            last.text = std::move(text);
            return;
        }
        if (!isBefore(last, row, column))
            m_isSorted = false;
    }
    m_cells.push_back({row, column, std::move(text)});
}

void WorkbookSheet::sortCells()
{
    if (m_isSorted)
        return;
    std::stable_sort(m_cells.begin(), m_cells.end(), [](const Cell &a, const Cell &b) {
        return isBefore(a, b.row, b.column);
    });
    // Of cells at one place, the last set is the last of its run after a stable sort.
    auto kept = m_cells.begin();
    // Compacts in place: of A1, A1, B1 the first is skipped, the second moves to slot 0 and B1 to
    // slot 1, and the erase below drops the leftover tail.
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        const auto next = std::next(it);
        if (next != m_cells.end() && next->row == it->row && next->column == it->column)
            continue;
        if (kept != it)
            *kept = std::move(*it);
        ++kept;
    }
    m_cells.erase(kept, m_cells.end());
    m_isSorted = true;
}

} // namespace pelorin::platform
