#include "doc/services/spreadsheet_file_service.h"

#include "doc/services/new_file_writer.h"
#include "global/utils/worker_task.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/xlsx_reader.h"
#include "platform/workbook/xlsx_writer.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <utility>

namespace pelorin::doc {

namespace {

using platform::WorkbookError;

// The workbook of the tabs, its rows read from the tabs' sheets only while it is encoded.
platform::XlsxWriter workbookWriter(const QList<SpreadsheetTab> &tabs)
{
    platform::XlsxWriter writer;
    QList<QString> header;
    for (const SpreadsheetTab &tab : tabs) {
        const int sheet = writer.sheet(tab.name());
        const std::shared_ptr<const SpreadsheetState> state = tab.state();
        const qsizetype dataColumns = std::max<qsizetype>(state->columns().size() - 1, 0);
        header.resize(dataColumns);
        for (qsizetype j = 0; j < dataColumns; ++j)
            header[j] = state->columns()[j + 1].title();
        writer.appendRow(sheet, header);
        writer.appendRows(sheet,
                          qint64(state->rows().size()),
                          dataColumns,
                          [state, dataColumns](qint64 index, QString *texts) {
                              const SpreadsheetRow &row = state->rows()[size_t(index)];
                              const qsizetype present =
                                  std::min(dataColumns, qsizetype(row.cells.size()) - 1);
                              for (qsizetype j = 0; j < present; ++j)
                                  texts[j] = row.cells[size_t(j + 1)].value().cellText();
                          });
    }
    return writer;
}

// One tab per sheet; the bytes are let go before the sheets are converted.
QList<SpreadsheetTab> decodeTaking(QByteArray bytes)
{
    QList<platform::WorkbookSheet> sheets = platform::XlsxReader::decode(bytes).takeSheets();
    bytes = QByteArray();
    // The editor needs at least one tab; an empty workbook leaves its tabs alone.
    if (sheets.isEmpty())
        throw WorkbookError(QStringLiteral("The workbook has no sheets."));
    QList<SpreadsheetTab> tabs;
    tabs.reserve(sheets.size());
    for (platform::WorkbookSheet &sheet : sheets) {
        const QString name = sheet.name();
        tabs.append(SpreadsheetTab(name, SpreadsheetState::fromExcelSheet(std::move(sheet))));
    }
    return tabs;
}

} // namespace

QByteArray SpreadsheetFileService::encodeWorkbook(const QList<SpreadsheetTab> &tabs)
{
    return workbookWriter(tabs).encode();
}

QList<SpreadsheetTab> SpreadsheetFileService::decodeWorkbook(const QByteArray &bytes)
{
    return decodeTaking(bytes);
}

QString SpreadsheetFileService::exportFileName(const QString &importedFileName,
                                               qint64 nowMilliseconds)
{
    // The imported name comes from outside: filtered as any name the program writes.
    return NewFileWriter::safeFileName(QFileInfo(importedFileName).fileName(),
                                       QStringLiteral(".xlsx"),
                                       QStringLiteral("spreadsheet_%1").arg(nowMilliseconds));
}

QString SpreadsheetFileService::exportFolder()
{
    return NewFileWriter::exportFolder();
}

QCoro::Task<QString>
SpreadsheetFileService::writeNewFile(QString folder, QString name, QByteArray bytes)
{
    return NewFileWriter::write(std::move(folder), std::move(name), std::move(bytes));
}

QCoro::Task<QString> SpreadsheetFileService::exportTabs(QList<SpreadsheetTab> tabs,
                                                        QString importedFileName,
                                                        QString folder)
{
    if (folder.isEmpty())
        folder = exportFolder();
    const QString name = exportFileName(importedFileName, QDateTime::currentMSecsSinceEpoch());
    // The sheets are encoded straight into the file on the worker, each sheet's XML streamed
    // into the archive and the archive into the file; the caller keeps them unchanged until
    // this task ends.
    auto work = [tabs = std::move(tabs), folder, name] {
        const platform::XlsxWriter writer = workbookWriter(tabs);
        return NewFileWriter::writeNow(
            folder, name, [&writer](QFile &file) { writer.encodeToFile(file.fileName()); });
    };
    const QString path = co_await global::onWorker(std::move(work));
    co_return path;
}

QCoro::Task<QList<SpreadsheetTab>> SpreadsheetFileService::importTabs(QByteArray bytes)
{
    auto work = [bytes = std::move(bytes)]() mutable {
        return decodeTaking(std::exchange(bytes, {}));
    };
    QList<SpreadsheetTab> tabs = co_await global::onWorker(std::move(work));
    co_return tabs;
}

} // namespace pelorin::doc
