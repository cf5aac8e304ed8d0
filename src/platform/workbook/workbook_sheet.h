#pragma once

#include <QString>

#include <deque>

namespace pelorin::platform {

/// One sheet read from a workbook: a table from the first row and column (A1) up to the last
/// used row and column, each entry a cell with its text or nothing. Only the cells are stored,
/// so the memory follows the cells in the file, not the rectangle they span.
class WorkbookSheet
{
public:
    struct Cell
    {
        int row;
        int column;
        QString text;
    };

    WorkbookSheet() = default;
    /// An empty table of at least the given extent.
    WorkbookSheet(QString name, int rowCount, int columnCount);

    const QString &name() const { return m_name; }
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    /// How many cells the table holds.
    qsizetype cellCount() const { return qsizetype(m_cells.size()); }
    /// The cells in reading order: row by row, left to right.
    const std::deque<Cell> &cells() const { return m_cells; }
    /// The text of the cell at (row, column), counted from 0; null where the table has nothing.
    const QString *cellText(int row, int column) const;
    /// Removes the first cell in reading order and returns it, freeing its storage as the
    /// cells are taken (for a conversion that needs each text only once).
    Cell takeFirstCell();
    /// Puts a cell into the table, growing its extent; a cell put again at the same place
    /// replaces the earlier one. Cells put out of reading order are only placed by
    /// sortCells(), which must run before the table is read.
    void setCellText(int row, int column, QString text);
    /// Puts cells set out of reading order into place; the last one set at a place wins.
    void sortCells();

private:
    QString m_name;
    int m_rowCount = 0;
    int m_columnCount = 0;
    bool m_isSorted = true;
    std::deque<Cell> m_cells;
};

} // namespace pelorin::platform
