#pragma once

#include "doc/models/spreadsheet_tab.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

namespace pelorin::doc {

/// The spreadsheet editor's .xlsx export and import. Failures throw
/// platform::WorkbookError, whose text follows "Export error: " or "Import error: ".
///
/// The coroutines do their decoding, encoding and file writing (with its sync to disk) on a
/// worker thread and resume on the caller's thread, so the window stays responsive; the worker
/// touches no widget and no holder. An export reads the tabs' sheets on the worker: the caller
/// leaves them unchanged until the task ends (the editor shows its progress indicator).
class SpreadsheetFileService
{
public:
    /// The workbook of the tabs: the initial empty "Sheet1", then per tab the sheet of its
    /// name (tabs of one name share a sheet) with a header row of the data column titles and
    /// one row of cell texts per row, in the tab's row order. Throws for a sheet name the
    /// format refuses.
    static QByteArray encodeWorkbook(const QList<SpreadsheetTab> &tabs);
    /// One tab per sheet, in workbook order, every sheet converted before returning. Throws
    /// the reader's refusals, and for a workbook without sheets.
    static QList<SpreadsheetTab> decodeWorkbook(const QByteArray &bytes);

    /// The name of the most recently imported file as NewFileWriter::safeFileName leaves it,
    /// ending in ".xlsx"; else "spreadsheet_" and the milliseconds since 1970 and ".xlsx".
    static QString exportFileName(const QString &importedFileName, qint64 nowMilliseconds);
    /// The user's downloads folder, else the documents folder; throws when there is neither.
    static QString exportFolder();
    /// Writes the bytes as a new file in the folder under the name, or "name (1).ext",
    /// "name (2).ext"... when taken: through a temporary file synced and renamed into place,
    /// never replacing a file. Returns the path written.
    static QCoro::Task<QString> writeNewFile(QString folder, QString name, QByteArray bytes);
    /// The whole export of the editor: pick folder and name, then encode straight into a new
    /// file as writeNewFile does, each sheet streamed. Returns the path. An empty folder means
    /// exportFolder().
    static QCoro::Task<QString>
    exportTabs(QList<SpreadsheetTab> tabs, QString importedFileName, QString folder = {});
    /// The whole import of the editor's picked file content: decodeWorkbook on the worker.
    static QCoro::Task<QList<SpreadsheetTab>> importTabs(QByteArray bytes);
};

} // namespace pelorin::doc
