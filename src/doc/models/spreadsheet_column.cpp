/*
 * Builds the grid's columns and decides how their cells look. The renderer chosen at creation
 * selects the path in render(): the view position for row numbers, the cell's value for data.
 */
#include "doc/models/spreadsheet_column.h"

namespace pelorin::doc {

SpreadsheetColumn SpreadsheetColumn::rowNumberColumn()
{
    SpreadsheetColumn column;
    column.m_field = QStringLiteral("rowNumber");
    column.m_title = QStringLiteral("#");
    column.m_isReadOnly = true;
    column.m_width = kRowNumberWidth;
    column.m_renderer = Renderer::RowNumber;
    return column;
}

SpreadsheetColumn SpreadsheetColumn::dataColumn(const QString &name)
{
    SpreadsheetColumn column;
    // The field is the key that references are looked up by, so it must be the plain column name.
    column.m_field = name;
    column.m_title = name;
    return column;
}

CellAppearance SpreadsheetColumn::render(const CellValue &value, int viewRow) const
{
    CellAppearance appearance;
    appearance.color = QColor(Qt::black);
    if (m_renderer == Renderer::RowNumber) {
        // Ignores the stored value, so numbering runs from 1 downwards in whatever order the view
        // shows.
        appearance.text = QString::number(viewRow + 1);
        appearance.bold = true;
        appearance.alignment = Qt::AlignCenter;
        return appearance;
    }
    appearance.text = value.cellText();
    // The outermost kind decides: a formula result holding a formatted cell is drawn as a formula,
    // without that cell's own formatting.
    if (value.kind() == CellValue::Kind::Formatted) {
        const FormattedCell &formatted = value.asFormatted();
        appearance.color = formatted.textColor();
        appearance.bold = formatted.bold();
        appearance.italic = formatted.italic();
    } else if (value.kind() == CellValue::Kind::Formula) {
        // Formula results stand out in blue.
        appearance.color = QColor::fromRgba(0xFF1976D2u);
        appearance.bold = true;
    }
    return appearance;
}

} // namespace pelorin::doc
