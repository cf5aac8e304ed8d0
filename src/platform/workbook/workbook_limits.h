#pragma once

#include <QtGlobal>

namespace pelorin::platform {

/// Bounds that keep a hostile or absurd file from taking unbounded time or memory on import.
struct WorkbookLimits
{
    /// Largest decompressed size of one archive entry.
    qint64 maxEntryBytes = qint64(256) * 1024 * 1024;
    /// Largest decompressed size of all entries read together.
    qint64 maxTotalBytes = qint64(512) * 1024 * 1024;
    /// Past ratioFreeBytes, an entry may not decompress to more than this many times its
    /// compressed size: workbooks compress well, bombs compress absurdly well.
    qint64 maxCompressionRatio = 200;
    qint64 ratioFreeBytes = qint64(32) * 1024 * 1024;
    /// Largest rows x columns of one sheet's table.
    qint64 maxTableCells = 10'000'000;
    /// Largest number of sheets.
    int maxSheets = 1000;
};

} // namespace pelorin::platform
