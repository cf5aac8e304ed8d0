#pragma once

#include "doc/models/spreadsheet_cell.h"

#include <vector>

namespace pelorin::doc {

/// A grid row: one cell per column of its sheet, in the sheet's column order (so the cell of a
/// field is found through SpreadsheetState::columnPosition).
struct SpreadsheetRow
{
    std::vector<SpreadsheetCell> cells;
    bool isChecked = false;
};

} // namespace pelorin::doc
