#pragma once

#include "platform/workbook/archive_limits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

struct zip;

namespace pelorin::platform {

/// Reads entries of a zip archive held in memory, never decompressing more than the limits
/// allow.
class ZipArchiveReader
{
public:
    /// Opens the archive; throws WorkbookError::unsupported() when the bytes are no zip archive,
    /// corrupted() when they begin as one but cannot be read.
    ZipArchiveReader(QByteArray bytes, const ArchiveLimits &limits);
    ~ZipArchiveReader();
    ZipArchiveReader(const ZipArchiveReader &) = delete;
    ZipArchiveReader &operator=(const ZipArchiveReader &) = delete;

    /// Whether an entry of that name exists.
    bool contains(const QString &name) const;
    /// Hands the entry's decompressed bytes to consumer chunk by chunk; throws WorkbookError
    /// when the entry is missing or unreadable (corrupted) or exceeds a size limit.
    void read(const QString &name, const std::function<void(QByteArrayView)> &consumer);
    /// The whole decompressed entry; same failures as read().
    QByteArray readAll(const QString &name);

private:
    qint64 indexOf(const QString &name) const;
    void checkDeclaredSizes() const;

    QByteArray m_bytes;
    ArchiveLimits m_limits;
    zip *m_archive = nullptr;
    qint64 m_totalRead = 0;
};

} // namespace pelorin::platform
