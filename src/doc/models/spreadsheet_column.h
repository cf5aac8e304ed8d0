#pragma once

#include "doc/models/cell_appearance.h"
#include "doc/models/cell_value.h"

#include <QString>

#include <optional>

namespace pelorin::doc {

/// A column definition of the grid.
class SpreadsheetColumn
{
public:
    enum class Renderer {
        /// The row's position in the current view plus one, bold and centred.
        RowNumber,
        /// The cell text in the value's colours.
        Value,
    };

    static constexpr int kRowNumberWidth = 60;

    /// The first column of every sheet: "rowNumber", titled "#", read-only, 60 wide.
    static SpreadsheetColumn rowNumberColumn();
    /// A data column named after one column name: editable, filter menu and sorting on.
    static SpreadsheetColumn dataColumn(const QString &name);

    const QString &field() const { return m_field; }
    const QString &title() const { return m_title; }
    bool isReadOnly() const { return m_isReadOnly; }
    /// The width in logical pixels; none for the grid's default.
    std::optional<int> width() const { return m_width; }
    bool isFilterMenuEnabled() const { return m_isFilterMenuEnabled; }
    bool isSortingEnabled() const { return m_isSortingEnabled; }
    /// The text a new cell of this column holds.
    QString defaultValue() const { return {}; }
    Renderer renderer() const { return m_renderer; }

    /// How the cell is drawn; viewRow is the row's position in the grid's current view.
    CellAppearance render(const CellValue &value, int viewRow) const;

private:
    QString m_field;
    QString m_title;
    bool m_isReadOnly = false;
    std::optional<int> m_width;
    bool m_isFilterMenuEnabled = true;
    bool m_isSortingEnabled = true;
    Renderer m_renderer = Renderer::Value;
};

} // namespace pelorin::doc
