/*
 * Turns .docx bytes into a delta and back, giving each conversion to global::onWorker as a lambda
 * that owns its input. Export settles folder and name first, then encodes and writes in a single
 * piece of work.
 */
#include "doc/services/docx_file_service.h"

#include "doc/services/new_file_writer.h"
#include "global/utils/worker_task.h"
#include "platform/docx/docx_reader.h"
#include "platform/docx/docx_writer.h"

#include <utility>

namespace pelorin::doc {

QString DocxFileService::exportFileName(const QString &title)
{
    return NewFileWriter::safeFileName(title, QStringLiteral(".docx"), QStringLiteral("document"));
}

QCoro::Task<platform::Delta> DocxFileService::importDocument(QByteArray bytes)
{
    auto work = [bytes = std::move(bytes)]() mutable {
        // The exchange empties the capture, so the closure stops holding the file's bytes once
        // decode returns, however long the closure itself lives.
        return platform::DocxReader::decode(std::exchange(bytes, {}));
    };
    platform::Delta delta = co_await global::onWorker(std::move(work));
    co_return delta;
}

QCoro::Task<QString>
DocxFileService::exportDocument(platform::Delta delta, QString title, QString folder)
{
    if (folder.isEmpty())
        folder = NewFileWriter::exportFolder();
    const QString name = exportFileName(title);
    auto work = [delta = std::move(delta), folder, name] {
        const QByteArray bytes = platform::DocxWriter::encode(delta);
        return NewFileWriter::writeBytesNow(folder, name, bytes);
    };
    const QString path = co_await global::onWorker(std::move(work));
    co_return path;
}

} // namespace pelorin::doc
