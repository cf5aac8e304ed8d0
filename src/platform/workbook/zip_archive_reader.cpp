#include "platform/workbook/zip_archive_reader.h"

#include "platform/workbook/workbook_error.h"

#include <memory>
#include <zip.h>

namespace pelorin::platform {

namespace {

constexpr qint64 kChunkSize = 1 << 20;

WorkbookError tooLarge()
{
    return WorkbookError(QStringLiteral("The workbook is too large to import."),
                         WorkbookError::Kind::TooLarge);
}

} // namespace

ZipArchiveReader::ZipArchiveReader(QByteArray bytes, const ArchiveLimits &limits)
    : m_bytes(std::move(bytes))
    , m_limits(limits)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source =
        zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    if (source)
        m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_archive) {
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        // Bytes that begin as an archive's first entry are one that cannot be read (a download
        // cut short, say), not another kind of file.
        if (m_bytes.startsWith("PK\x03\x04"))
            throw WorkbookError::corrupted();
        throw WorkbookError::unsupported();
    }
    zip_error_fini(&error);
    try {
        checkDeclaredSizes();
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        zip_discard(m_archive);
        m_archive = nullptr;
        throw;
    }
}

void ZipArchiveReader::checkDeclaredSizes() const
{
    // The declared sizes of all entries together, before anything is decompressed: a bomb of
    // many entries each within the ratio is refused at once instead of after seconds of work.
    // What is read is still counted, and an entry may not yield more than it declares.
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    if (count < 0)
        throw WorkbookError::unsupported();
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_archive, zip_uint64_t(i), 0, &stat) != 0
            || !(stat.valid & ZIP_STAT_SIZE))
            continue;
        if (stat.size > zip_uint64_t(m_limits.maxTotalBytes))
            throw tooLarge();
        declared += qint64(stat.size);
        if (declared > m_limits.maxTotalBytes)
            throw tooLarge();
    }
}

ZipArchiveReader::~ZipArchiveReader()
{
    if (m_archive)
        zip_discard(m_archive);
}

qint64 ZipArchiveReader::indexOf(const QString &name) const
{
    const QByteArray utf8 = name.toUtf8();
    zip_int64_t index = zip_name_locate(m_archive, utf8.constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        index = zip_name_locate(m_archive, utf8.constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    return index;
}

bool ZipArchiveReader::contains(const QString &name) const
{
    return indexOf(name) >= 0;
}

void ZipArchiveReader::read(const QString &name,
                            const std::function<void(QByteArrayView)> &consumer)
{
    const qint64 index = indexOf(name);
    if (index < 0)
        throw WorkbookError::corrupted();
    zip_stat_t stat;
    zip_stat_init(&stat);
    qint64 compressedSize = m_bytes.size();
    qint64 declaredSize = -1;
    if (zip_stat_index(m_archive, zip_uint64_t(index), 0, &stat) == 0) {
        // The declared sizes are only hints (they can lie); the counting below is the guard.
        if ((stat.valid & ZIP_STAT_SIZE)
            && (qint64(stat.size) > m_limits.maxEntryBytes
                || m_totalRead + qint64(stat.size) > m_limits.maxTotalBytes))
            throw tooLarge();
        if (stat.valid & ZIP_STAT_SIZE)
            declaredSize = qint64(stat.size);
        if (stat.valid & ZIP_STAT_COMP_SIZE)
            compressedSize = std::min(compressedSize, qint64(stat.comp_size));
    }
    const qint64 ratioLimit =
        std::max(m_limits.ratioFreeBytes, compressedSize * m_limits.maxCompressionRatio);
    std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> file(
        zip_fopen_index(m_archive, zip_uint64_t(index), 0), &zip_fclose);
    if (!file)
        throw WorkbookError::corrupted();
    QByteArray chunk(kChunkSize, Qt::Uninitialized);
    qint64 entryRead = 0;
    for (;;) {
        const zip_int64_t count = zip_fread(file.get(), chunk.data(), zip_uint64_t(kChunkSize));
        if (count < 0)
            throw WorkbookError::corrupted();
        if (count == 0)
            break;
        entryRead += count;
        m_totalRead += count;
        if (entryRead > m_limits.maxEntryBytes || m_totalRead > m_limits.maxTotalBytes
            || entryRead > ratioLimit)
            throw tooLarge();
        if (declaredSize >= 0 && entryRead > declaredSize)
            throw WorkbookError::corrupted();
        consumer(QByteArrayView(chunk.constData(), count));
    }
}

QByteArray ZipArchiveReader::readAll(const QString &name)
{
    QByteArray all;
    read(name, [&all](QByteArrayView chunk) { all.append(chunk); });
    return all;
}

} // namespace pelorin::platform
