#include "platform/workbook/zip_archive_writer.h"

#include "platform/workbook/workbook_error.h"

#include <zip.h>

namespace pelorin::platform {

namespace {

WorkbookError zipFailure(const char *what)
{
    return WorkbookError(
        QStringLiteral("Cannot build the workbook archive: %1").arg(QString::fromUtf8(what)));
}

} // namespace

void ZipArchiveWriter::add(const QString &name, QByteArray data)
{
    m_entries.append({name, {std::move(data)}, m_level});
}

void ZipArchiveWriter::add(const QString &name, QList<QByteArray> parts)
{
    m_entries.append({name, std::move(parts), m_level});
}

QByteArray ZipArchiveWriter::finish() const
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        zip_error_fini(&error);
        throw zipFailure("out of memory");
    }
    // Keeps the buffer alive past zip_close, which is where the archive is written into it.
    zip_source_keep(buffer);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        const QByteArray message = zip_error_strerror(&error);
        zip_error_fini(&error);
        zip_source_free(buffer);
        throw zipFailure(message.constData());
    }
    zip_error_fini(&error);
    for (const Entry &entry : m_entries) {
        QList<zip_buffer_fragment_t> fragments;
        for (const QByteArray &part : entry.parts) {
            if (!part.isEmpty())
                fragments.append(
                    {reinterpret_cast<zip_uint8_t *>(const_cast<char *>(part.constData())),
                     zip_uint64_t(part.size())});
        }
        // The parts stay alive in m_entries until zip_close has read them.
        zip_source_t *source = zip_source_buffer_fragment(
            archive, fragments.constData(), zip_uint64_t(fragments.size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive,
                                                        entry.name.toUtf8().constData(),
                                                        source,
                                                        ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                         : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            const QByteArray message = zip_strerror(archive);
            zip_discard(archive);
            zip_source_free(buffer);
            throw zipFailure(message.constData());
        }
        zip_set_file_compression(
            archive, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(entry.level));
    }
    if (zip_close(archive) != 0) {
        const QByteArray message = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(buffer);
        throw zipFailure(message.constData());
    }

    QByteArray bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0) {
        zip_source_free(buffer);
        throw zipFailure("cannot read the built archive");
    }
    bytes.resize(qsizetype(stat.size));
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), stat.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    if (read != zip_int64_t(stat.size))
        throw zipFailure("cannot read the built archive");
    return bytes;
}

} // namespace pelorin::platform
