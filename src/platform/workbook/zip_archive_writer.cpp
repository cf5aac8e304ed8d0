/*
 * Collects entries and turns them into a zip through libzip. The add methods only queue an entry
 * together with the current level; compression waits for a finish method, which opens an archive
 * and passes it to writeArchive, where zip_close pulls every byte. Streamed entries are pulled
 * through streamCallback, which asks the entry's producer for the next piece whenever the last one
 * is used up. finishToFile lets libzip write to disk, while finish and finishInto first build the
 * whole archive in a memory buffer and then read it back. Finishing leaves the queue as it is, and
 * each run calls the factories again.
 */
#include "platform/workbook/zip_archive_writer.h"

#include "platform/workbook/workbook_error.h"

#include <QFile>

#include <cstring>
#include <exception>
#include <list>
#include <memory>
#include <zip.h>

namespace pelorin::platform {

namespace {

constexpr zip_uint64_t kReadChunk = 1 << 20;

WorkbookError zipFailure(const char *what)
{
    return WorkbookError(
        QStringLiteral("Cannot build the workbook archive: %1").arg(QString::fromUtf8(what)));
}

// The state of one streamed entry while libzip reads it.
struct Stream
{
    // Kept beside the producer because each open of the source needs a fresh one.
    ZipArchiveWriter::ProducerFactory factory;
    ZipArchiveWriter::Producer producer;
    QByteArray chunk;
    // Bytes of chunk already handed to libzip; equal to chunk.size() when the next piece is due.
    qsizetype offset = 0;
    bool isDone = false;
    // Set up and released by writeArchive, since Stream has no destructor for it.
    zip_error_t error;
    // A producer's exception cannot cross libzip's C frames; it is kept and rethrown after.
    std::exception_ptr failure;
};

// Call it only from a catch block, where std::current_exception() still refers to the producer's
// exception.
zip_int64_t fail(Stream &stream)
{
    stream.failure = std::current_exception();
    zip_error_set(&stream.error, ZIP_ER_INTERNAL, 0);
    return -1;
}

// Fills data across chunk borders. With length 8192 and pieces of 5000 and 6000 bytes, it copies
// 5000, then 3192, and leaves offset at 3192, so the next call starts with the remaining 2808. A
// result of 0 tells libzip the entry has ended.
zip_int64_t readStream(Stream &stream, char *data, zip_uint64_t length)
{
    zip_uint64_t copied = 0;
    while (copied < length) {
        if (stream.offset == stream.chunk.size()) {
            if (stream.isDone)
                break;
            stream.offset = 0;
            // Emptying with resize(0) keeps the allocation for the next piece, which clear() would
            // give up.
            stream.chunk.resize(0);
            // Bytes left in chunk along with a false result are still delivered, because isDone is
            // looked at only once the chunk is used up. An empty piece with true just leads to
            // another request.
            if (!stream.producer(stream.chunk))
                stream.isDone = true;
            continue;
        }
        const auto count = std::min<zip_uint64_t>(
            length - copied, zip_uint64_t(stream.chunk.size() - stream.offset));
        std::memcpy(data + copied, stream.chunk.constData() + stream.offset, count);
        copied += count;
        stream.offset += qsizetype(count);
    }
    return zip_int64_t(copied);
}

zip_int64_t
streamCallback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    Stream &stream = *static_cast<Stream *>(userdata);
    try {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            // A repeated open starts again at the entry's first byte, with nothing left over from
            // an earlier pass.
            stream.producer = stream.factory();
            stream.chunk.clear();
            stream.offset = 0;
            stream.isDone = false;
            return 0;
        case ZIP_SOURCE_READ:
            return readStream(stream, static_cast<char *>(data), length);
        case ZIP_SOURCE_CLOSE:
            // Releases whatever the producer captured as soon as its entry has been read.
            stream.producer = nullptr;
            stream.chunk.clear();
            return 0;
        case ZIP_SOURCE_STAT: {
            if (length < sizeof(zip_stat_t))
                return -1;
            // The initialised record marks no field as valid, so no size is promised and libzip
            // reads until it gets 0.
            zip_stat_init(static_cast<zip_stat_t *>(data));
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&stream.error, data, length);
        case ZIP_SOURCE_FREE:
            // Nothing to release: the Stream belongs to the list in writeArchive.
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // No seek command is listed, so libzip treats the source as forward-only; -1 ends the
            // argument list.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN,
                                                  ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR,
                                                  ZIP_SOURCE_FREE,
                                                  -1);
        default:
            zip_error_set(&stream.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    } catch (...) {
        return fail(stream);
    }
}

} // namespace

void ZipArchiveWriter::add(const QString &name, QByteArray data)
{
    // The level is copied now, so a later setCompressionLevel() leaves this entry alone.
    m_entries.append({name, {std::move(data)}, {}, m_level});
}

void ZipArchiveWriter::add(const QString &name, QList<QByteArray> parts)
{
    m_entries.append({name, std::move(parts), {}, m_level});
}

void ZipArchiveWriter::addStreamed(const QString &name, ProducerFactory factory)
{
    m_entries.append({name, {}, std::move(factory), m_level});
}

// Adds the entries and closes the archive, which writes it; discards it on failure.
void ZipArchiveWriter::writeArchive(zip_t *archive) const
{
    // Streams stay in place (a list) while libzip holds pointers to them, until zip_close.
    std::list<Stream> streams;
    const auto cleanup = [&streams] {
        for (Stream &stream : streams)
            zip_error_fini(&stream.error);
    };
    for (const Entry &entry : m_entries) {
        zip_source_t *source = nullptr;
        // An empty factory marks an entry added with its data; its parts are used instead.
        if (entry.factory) {
            Stream &stream = streams.emplace_back();
            stream.factory = entry.factory;
            zip_error_init(&stream.error);
            source = zip_source_function(archive, &streamCallback, &stream);
        } else {
            QList<zip_buffer_fragment_t> fragments;
            for (const QByteArray &part : entry.parts) {
                // Empty parts add no fragment; an entry with only such parts still becomes an
                // entry of length zero.
                if (!part.isEmpty())
                    fragments.append(
                        {reinterpret_cast<zip_uint8_t *>(const_cast<char *>(part.constData())),
                         zip_uint64_t(part.size())});
            }
            // The parts stay alive in m_entries until zip_close has read them.
            source = zip_source_buffer_fragment(
                archive, fragments.constData(), zip_uint64_t(fragments.size()), 0);
        }
        // With ZIP_FL_OVERWRITE, a later entry of the same name takes the place of the earlier
        // one.
        const zip_int64_t index = source ? zip_file_add(archive,
                                                        entry.name.toUtf8().constData(),
                                                        source,
                                                        ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                         : -1;
        if (index < 0) {
            // libzip owns the source only after a successful add, so a failed one is freed here.
            if (source)
                zip_source_free(source);
            // Copied first, because the text belongs to the archive that zip_discard destroys.
            const QByteArray message = zip_strerror(archive);
            zip_discard(archive);
            cleanup();
            throw zipFailure(message.constData());
        }
        zip_set_file_compression(
            archive, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(entry.level));
    }
    // The producers run inside this call. A failed close leaves the archive open, hence the
    // discard below.
    if (zip_close(archive) != 0) {
        const QByteArray message = zip_strerror(archive);
        zip_discard(archive);
        std::exception_ptr failure;
        for (const Stream &stream : streams) {
            if (stream.failure && !failure)
                failure = stream.failure;
        }
        cleanup();
        // A producer's own failure says more than libzip's "internal error".
        if (failure)
            std::rethrow_exception(failure);
        throw zipFailure(message.constData());
    }
    cleanup();
}

void ZipArchiveWriter::finishToFile(const QString &path) const
{
    int code = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QByteArray message = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw zipFailure(message.constData());
    }
    writeArchive(archive);
}

QByteArray ZipArchiveWriter::finish() const
{
    QByteArray bytes;
    finishInto([&bytes](QByteArrayView chunk) { bytes.append(chunk); });
    return bytes;
}

void ZipArchiveWriter::finishInto(const std::function<void(QByteArrayView)> &sink) const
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
    // Drops the extra reference on every way out, including an exception from writeArchive or
    // sink.
    std::unique_ptr<zip_source_t, void (*)(zip_source_t *)> bufferOwner(buffer, &zip_source_free);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        const QByteArray message = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw zipFailure(message.constData());
    }
    zip_error_fini(&error);
    writeArchive(archive);

    if (zip_source_open(buffer) != 0)
        throw zipFailure("cannot read the built archive");
    QByteArray chunk(qsizetype(kReadChunk), Qt::Uninitialized);
    try {
        for (;;) {
            const zip_int64_t read = zip_source_read(buffer, chunk.data(), kReadChunk);
            if (read < 0)
                throw zipFailure("cannot read the built archive");
            if (read == 0)
                break;
            // The view points into chunk, which the next read overwrites; a sink that needs the
            // bytes longer must copy them.
            sink(QByteArrayView(chunk.constData(), qsizetype(read)));
        }
    } catch (...) {
        // An exception from sink passes through here too, so the source is closed before it
        // travels on.
        zip_source_close(buffer);
        throw;
    }
    zip_source_close(buffer);
}

} // namespace pelorin::platform
