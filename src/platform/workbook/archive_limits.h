#pragma once

#include <QtGlobal>

namespace pelorin::platform {

/// Bounds on what an archive may decompress to, so that a hostile or absurd file cannot take
/// unbounded time or memory on import.
struct ArchiveLimits
{
    /// Largest decompressed size of one archive entry.
    qint64 maxEntryBytes = qint64(256) * 1024 * 1024;
    /// Largest decompressed size of all entries together: the sizes the archive declares are
    /// added up before anything is decompressed, and the bytes that come out are counted too.
    qint64 maxTotalBytes = qint64(512) * 1024 * 1024;
    /// Past ratioFreeBytes, an entry may not decompress to more than this many times its
    /// compressed size: office files compress well, bombs compress absurdly well.
    qint64 maxCompressionRatio = 200;
    qint64 ratioFreeBytes = qint64(32) * 1024 * 1024;
};

} // namespace pelorin::platform
