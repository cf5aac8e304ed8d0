#pragma once

#include "platform/workbook/archive_limits.h"

namespace pelorin::platform {

/// The archive bounds and those of a workbook's content.
struct WorkbookLimits : ArchiveLimits
{
    /// Largest number of cells of the whole workbook, each sheet counted as the dense grid a
    /// reader's consumer makes of its table: rows × (columns + 1), a header cell per row
    /// included. Checked as each cell arrives, before it is stored, so a few cells far apart
    /// are refused as early as many cells close together.
    qint64 maxCells = 5'000'000;
    /// Longest text of one cell (value, formula or string), the format's own limit.
    qint64 maxCellChars = 32'767;
    /// Most characters of cell text in the whole workbook: each shared string once, each
    /// other cell's text as it comes.
    qint64 maxTextChars = qint64(64) * 1024 * 1024;
    /// Largest number of sheets.
    int maxSheets = 1000;
    /// Largest number of cell formats in the styles part.
    int maxCellFormats = 65'536;
};

} // namespace pelorin::platform
