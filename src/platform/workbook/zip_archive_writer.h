#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace pelorin::platform {

/// Builds a zip archive in memory.
class ZipArchiveWriter
{
public:
    /// Deflate level of the entries added afterwards, 1 (fastest) to 9 (smallest).
    void setCompressionLevel(int level) { m_level = level; }
    /// Adds an entry; names use "/" between folders.
    void add(const QString &name, QByteArray data);
    /// The archive's bytes; throws WorkbookError when the archive cannot be built.
    QByteArray finish() const;

private:
    struct Entry
    {
        QString name;
        QByteArray data;
        int level;
    };
    QList<Entry> m_entries;
    int m_level = 6;
};

} // namespace pelorin::platform
