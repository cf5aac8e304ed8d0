#pragma once

#include <QtGlobal>

namespace pelorin::platform {

/// Bounds that keep a hostile or absurd file from taking unbounded time or memory on import.
struct WorkbookLimits
{
    /// Largest decompressed size of one archive entry.
    qint64 maxEntryBytes = qint64(256) * 1024 * 1024;
    /// Largest decompressed size of all entries together: the sizes the archive declares are
    /// added up before anything is decompressed, and the bytes that come out are counted too.
    qint64 maxTotalBytes = qint64(512) * 1024 * 1024;
    /// Past ratioFreeBytes, an entry may not decompress to more than this many times its
    /// compressed size: workbooks compress well, bombs compress absurdly well.
    qint64 maxCompressionRatio = 200;
    qint64 ratioFreeBytes = qint64(32) * 1024 * 1024;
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
