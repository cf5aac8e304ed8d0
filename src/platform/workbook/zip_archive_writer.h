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
    /// Adds an entry made of parts in order, without joining them first.
    void add(const QString &name, QList<QByteArray> parts);
    /// The archive's bytes; throws WorkbookError when the archive cannot be built.
    QByteArray finish() const;

private:
    struct Entry
    {
        QString name;
        QList<QByteArray> parts;
        int level;
    };
    QList<Entry> m_entries;
    int m_level = 6;
};

} // namespace pelorin::platform
