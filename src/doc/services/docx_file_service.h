#pragma once

#include "platform/delta/delta.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

namespace pelorin::doc {

/// The document editor's .docx import and export. Conversion and file writing run on a worker
/// thread; the coroutines resume on the caller's thread. Failures throw exceptions whose text
/// follows "Error importing file: " or "Error exporting: ".
class DocxFileService
{
public:
    /// The export's file name: the title without characters a file name cannot hold (folders,
    /// control characters, leading dots), "document" when nothing is left, ending in ".docx".
    static QString exportFileName(const QString &title);
    /// The delta of a picked file's content; throws platform::DocxError with a short reason.
    static QCoro::Task<platform::Delta> importDocument(QByteArray bytes);
    /// Writes the delta as a new .docx file named after the title in folder (the downloads
    /// folder, else documents, when empty), never replacing a file. Returns the path.
    static QCoro::Task<QString>
    exportDocument(platform::Delta delta, QString title, QString folder);
};

} // namespace pelorin::doc
