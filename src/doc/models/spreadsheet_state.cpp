/*
 * Holds a sheet as a dense grid, builds it empty or from a workbook table, and finds cells by
 * reference. Position 0 of each row made here is its number and the data columns follow, so column
 * A sits at position 1. The constructor indexes the columns by field; columnPosition reads that
 * index and getCellByReference relies on it.
 */
#include "doc/models/spreadsheet_state.h"

#include "doc/models/column_name.h"
#include "platform/workbook/double_text.h"
#include "platform/workbook/workbook_sheet.h"

namespace pelorin::doc {

namespace {

constexpr int kInitialDataColumns = 26;
constexpr int kInitialRows = 1000;

} // namespace

SpreadsheetState::SpreadsheetState(QList<SpreadsheetColumn> columns,
                                   std::vector<SpreadsheetRow> rows)
    : m_columns(std::move(columns))
    , m_rows(std::move(rows))
{
    // The index is filled once, here, and must match m_columns: a column added later would not be
    // found by its field.
    for (int i = 0; i < m_columns.size(); ++i) {
        // The first column of a field wins, as a lookup by field finds it first.
        if (!m_positions.contains(m_columns[i].field()))
            m_positions.insert(m_columns[i].field(), i);
    }
}

SpreadsheetColumn SpreadsheetState::_createDataColumn(const QString &name)
{
    return SpreadsheetColumn::dataColumn(name);
}

SpreadsheetState SpreadsheetState::initial()
{
    QList<SpreadsheetColumn> columns;
    columns.reserve(kInitialDataColumns + 1);
    columns.append(SpreadsheetColumn::rowNumberColumn());
    for (int i = 0; i < kInitialDataColumns; ++i)
        columns.append(_createDataColumn(ColumnName::fromIndex(i)));
    // The columns go in before the rows because addRow makes one cell for each column.
    SpreadsheetState state(std::move(columns), {});
    state.m_rows.reserve(kInitialRows);
    for (int i = 0; i < kInitialRows; ++i)
        state.addRow();
    return state;
}

// With taken null the table is only read and its texts are copied. Otherwise taken must be the
// same object as sheet, and its cells are removed as they are placed.
SpreadsheetState SpreadsheetState::convertSheet(const platform::WorkbookSheet &sheet,
                                                platform::WorkbookSheet *taken)
{
    // The grid is dense: every row holds a cell per column. The table is sparse, so its cells
    // are walked in reading order and put into rows made empty first; the reader's cell
    // budget bounds the rows times the columns before any of this is allocated.
    const int columnCount = sheet.rowCount() > 0 ? sheet.columnCount() : 0;
    QList<SpreadsheetColumn> columns;
    columns.reserve(columnCount + 1);
    columns.append(SpreadsheetColumn::rowNumberColumn());
    for (int j = 0; j < columnCount; ++j)
        columns.append(_createDataColumn(ColumnName::fromIndex(j)));

    std::vector<SpreadsheetRow> rows(size_t(sheet.rowCount()));
    // Used only when the table is copied; taking cells out changes the container it points into.
    auto next = sheet.cells().cbegin();
    for (int i = 0; i < sheet.rowCount(); ++i) {
        std::vector<SpreadsheetCell> &cells = rows[size_t(i)].cells;
        cells.reserve(size_t(columnCount) + 1);
        cells.emplace_back(CellValue::fromWhole(i + 1));
        // Every position is filled before any text is placed, so the setValue calls below find
        // their cell and gaps keep the empty text.
        for (int j = 0; j < columnCount; ++j)
            cells.emplace_back(CellValue::fromText({}));
        if (taken) {
            // Taking the cells frees the table's storage while the grid grows.
            while (!taken->cells().empty() && taken->cells().front().row == i) {
                platform::WorkbookSheet::Cell cell = taken->takeFirstCell();
                if (cell.column < columnCount)
                    cells[size_t(cell.column) + 1].setValue(
                        CellValue::fromText(std::move(cell.text)));
            }
        } else {
            for (; next != sheet.cells().cend() && next->row == i; ++next) {
                if (next->column < columnCount)
                    cells[size_t(next->column) + 1].setValue(CellValue::fromText(next->text));
            }
        }
    }
    return SpreadsheetState(std::move(columns), std::move(rows));
}

SpreadsheetState SpreadsheetState::fromExcelSheet(const platform::WorkbookSheet &sheet)
{
    return convertSheet(sheet, nullptr);
}

SpreadsheetState SpreadsheetState::fromExcelSheet(platform::WorkbookSheet &&sheet)
{
    // Passes the table twice, for reading its size and for emptying it.
    return convertSheet(sheet, &sheet);
}

int SpreadsheetState::columnPosition(QStringView field) const
{
    // QHash lookups by QStringView need Qt 6.5; a short key copy is cheap enough.
    return m_positions.value(field.toString(), -1);
}

const SpreadsheetCell *SpreadsheetState::getCellByReference(QStringView reference) const
{
    QString columnPart;
    QString rowPart;
    columnPart.reserve(reference.size());
    rowPart.reserve(reference.size());
    // The two tests are independent: B12 gives "B" and "12", while a character that is neither
    // capital nor digit lands in both parts.
    for (const QChar c : reference) {
        if (c < u'0' || c > u'9')
            columnPart.append(c);
        if (c < u'A' || c > u'Z')
            rowPart.append(c);
    }
    const auto number = platform::DoubleText::parseWhole(rowPart);
    qint64 row = 1;
    if (number.kind == platform::DoubleText::WholeNumber::Kind::Value)
        row = number.value;
    else if (number.kind == platform::DoubleText::WholeNumber::Kind::Overflow)
        return nullptr;
    // Rows count from 1 in references, so 0 is refused here and row - 1 below is a valid index.
    if (row < 1 || row > qint64(m_rows.size()))
        return nullptr;
    const int position = columnPosition(columnPart);
    const std::vector<SpreadsheetCell> &cells = m_rows[size_t(row - 1)].cells;
    // The second test guards against a row with fewer cells than the sheet has columns.
    if (position < 0 || size_t(position) >= cells.size())
        return nullptr;
    return &cells[size_t(position)];
}

SpreadsheetCell *SpreadsheetState::getCellByReference(QStringView reference)
{
    // Casting const away is valid, as this overload runs on a non-const sheet. The pointer lasts
    // until the rows or their cells are moved or resized.
    return const_cast<SpreadsheetCell *>(std::as_const(*this).getCellByReference(reference));
}

void SpreadsheetState::addRow()
{
    SpreadsheetRow row;
    row.cells.reserve(size_t(m_columns.size()));
    for (int i = 0; i < m_columns.size(); ++i) {
        // Numbers the row from the count before the push: with two rows present the new one gets
        // 3.
        row.cells.emplace_back(i == 0 ? CellValue::fromWhole(qint64(m_rows.size()) + 1)
                                      : CellValue::fromText({}));
    }
    m_rows.push_back(std::move(row));
}

} // namespace pelorin::doc
