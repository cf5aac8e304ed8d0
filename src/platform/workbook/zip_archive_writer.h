#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

struct zip;

namespace pelorin::platform {

/// Builds a zip archive; entries can be produced piece by piece while the archive is written,
/// so a large entry never exists whole in memory.
class ZipArchiveWriter
{
public:
    /// Gives the entry's next piece in chunk (replacing its content); false when there is no
    /// more. May throw: the failure reaches the caller of finish().
    using Producer = std::function<bool(QByteArray &chunk)>;
    /// Makes a producer that starts at the entry's beginning (the archive may read an entry
    /// more than once).
    using ProducerFactory = std::function<Producer()>;

    /// Deflate level of the entries added afterwards, 1 (fastest) to 9 (smallest).
    void setCompressionLevel(int level) { m_level = level; }
    /// Adds an entry; names use "/" between folders.
    void add(const QString &name, QByteArray data);
    /// Adds an entry made of parts in order, without joining them first.
    void add(const QString &name, QList<QByteArray> parts);
    /// Adds an entry whose bytes are produced while the archive is written.
    void addStreamed(const QString &name, ProducerFactory factory);
    /// The archive's bytes; throws WorkbookError when the archive cannot be built.
    QByteArray finish() const;
    /// Hands the archive's bytes to sink chunk by chunk; same failures as finish(), and
    /// whatever sink throws.
    void finishInto(const std::function<void(QByteArrayView)> &sink) const;
    /// Writes the archive to the file at path, replacing it (through a temporary file beside
    /// it), without holding the archive in memory; same failures as finish().
    void finishToFile(const QString &path) const;

private:
    void writeArchive(zip *archive) const;

    struct Entry
    {
        QString name;
        QList<QByteArray> parts;
        ProducerFactory factory;
        int level;
    };
    QList<Entry> m_entries;
    int m_level = 6;
};

} // namespace pelorin::platform
