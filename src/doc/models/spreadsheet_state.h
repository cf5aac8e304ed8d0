#pragma once

#include "doc/models/spreadsheet_column.h"
#include "doc/models/spreadsheet_row.h"

#include <QHash>
#include <QList>
#include <QStringView>

#include <vector>

namespace pelorin::platform {
class WorkbookSheet;
}

namespace pelorin::doc {

/// One sheet: the grid's column definitions and its rows. The row list is the one the grid
/// works on (its sort reorders it in place), so references and exports see the grid's order.
class SpreadsheetState
{
public:
    SpreadsheetState(QList<SpreadsheetColumn> columns, std::vector<SpreadsheetRow> rows);

    /// The sheet of a new tab: "#", A to Z, and 1000 rows of empty texts.
    static SpreadsheetState initial();
    /// A sheet read from a workbook: every row as data, columns A, B, ... up to the table's
    /// last used column, each cell the imported text or the empty text. The grid is dense, so
    /// it takes rows × (columns + 1) cells: the reader's cell budget bounds that. The rvalue
    /// form moves the texts and frees the table as it goes.
    static SpreadsheetState fromExcelSheet(const platform::WorkbookSheet &sheet);
    static SpreadsheetState fromExcelSheet(platform::WorkbookSheet &&sheet);

    const QList<SpreadsheetColumn> &columns() const { return m_columns; }
    const std::vector<SpreadsheetRow> &rows() const { return m_rows; }
    std::vector<SpreadsheetRow> &rows() { return m_rows; }

    /// The position of the column whose field is that name, or -1.
    int columnPosition(QStringView field) const;
    /// The cell a reference such as B12 names, or null: the column part is the reference
    /// without digits, the row part without capitals (a row part that is no number means 1,
    /// one too large for 64 bits means no row).
    const SpreadsheetCell *getCellByReference(QStringView reference) const;
    SpreadsheetCell *getCellByReference(QStringView reference);
    /// Appends a row: the row count before it plus one, then empty texts.
    void addRow();

private:
    static SpreadsheetColumn _createDataColumn(const QString &name);
    static SpreadsheetState convertSheet(const platform::WorkbookSheet &sheet,
                                         platform::WorkbookSheet *taken);

    QList<SpreadsheetColumn> m_columns;
    QHash<QString, int> m_positions;
    std::vector<SpreadsheetRow> m_rows;
};

} // namespace pelorin::doc
