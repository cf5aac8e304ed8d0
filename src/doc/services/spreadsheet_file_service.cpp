#include "doc/services/spreadsheet_file_service.h"

#include "platform/workbook/workbook_error.h"
#include "platform/workbook/xlsx_reader.h"
#include "platform/workbook/xlsx_writer.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin::doc {

namespace {

using platform::WorkbookError;

// Large files are written in pieces with a pass through the event loop between them.
constexpr qsizetype kWriteChunk = qsizetype(4) << 20;
constexpr int kMaxNameAttempts = 10000;

QString candidateName(const QString &name, int attempt)
{
    if (attempt == 0)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = QStringLiteral(" (%1)").arg(attempt);
    if (dot <= 0)
        return name + suffix;
    return name.left(dot) + suffix + name.mid(dot);
}

// Moves from into to unless to exists; false with errno EEXIST when it does.
bool renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // Filesystems without the flag: a hard link fails as well when the name is taken.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

} // namespace

QByteArray SpreadsheetFileService::encodeWorkbook(const QList<SpreadsheetTab> &tabs)
{
    platform::XlsxWriter writer;
    QList<QString> texts;
    for (const SpreadsheetTab &tab : tabs) {
        const int sheet = writer.sheet(tab.name());
        const SpreadsheetState &state = *tab.state();
        const qsizetype dataColumns = std::max<qsizetype>(state.columns().size() - 1, 0);
        texts.resize(dataColumns);
        for (qsizetype j = 0; j < dataColumns; ++j)
            texts[j] = state.columns()[j + 1].title();
        writer.appendRow(sheet, texts);
        for (const SpreadsheetRow &row : state.rows()) {
            for (qsizetype j = 0; j < dataColumns; ++j) {
                const size_t position = size_t(j + 1);
                texts[j] = position < row.cells.size() ? row.cells[position].value().cellText()
                                                       : QString();
            }
            writer.appendRow(sheet, texts);
        }
    }
    return writer.encode();
}

QList<SpreadsheetTab> SpreadsheetFileService::decodeWorkbook(const QByteArray &bytes)
{
    platform::XlsxReader reader = platform::XlsxReader::decode(bytes);
    QList<platform::WorkbookSheet> sheets = reader.takeSheets();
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

QString SpreadsheetFileService::exportFileName(const QString &importedFileName,
                                               qint64 nowMilliseconds)
{
    const QString imported = QFileInfo(importedFileName).fileName();
    if (!imported.isEmpty())
        return imported;
    return QStringLiteral("spreadsheet_%1.xlsx").arg(nowMilliseconds);
}

QString SpreadsheetFileService::exportFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        throw WorkbookError(QStringLiteral("No folder to export to."));
    return folder;
}

QCoro::Task<QString>
SpreadsheetFileService::writeNewFile(QString folder, QString name, QByteArray bytes)
{
    if (!QDir().mkpath(folder))
        throw WorkbookError(QStringLiteral("Cannot create the folder %1").arg(folder));
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".export-XXXXXX.part")));
    if (!file.open())
        throw WorkbookError(
            QStringLiteral("Cannot write to %1: %2").arg(folder, file.errorString()));
    // Temporary files are private to the user; the export gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(file.handle(), 0666 & ~mask);
    for (qsizetype at = 0; at < bytes.size(); at += kWriteChunk) {
        const qsizetype length = std::min(kWriteChunk, bytes.size() - at);
        if (file.write(bytes.constData() + at, length) != length)
            throw WorkbookError(
                QStringLiteral("Cannot write to %1: %2").arg(folder, file.errorString()));
        if (at + length < bytes.size())
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    if (!file.flush() || ::fsync(file.handle()) != 0)
        throw WorkbookError(
            QStringLiteral("Cannot write to %1: %2").arg(folder, file.errorString()));
    const QByteArray temporaryPath = QFile::encodeName(file.fileName());
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const QString path = QDir(folder).filePath(candidateName(name, attempt));
        if (renameWithoutReplacing(temporaryPath, QFile::encodeName(path))) {
            file.setAutoRemove(false);
            co_return path;
        }
        if (errno != EEXIST)
            throw WorkbookError(QStringLiteral("Cannot write %1: %2")
                                    .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    throw WorkbookError(QStringLiteral("No free file name for %1 in %2").arg(name, folder));
}

QCoro::Task<QString> SpreadsheetFileService::exportTabs(QList<SpreadsheetTab> tabs,
                                                        QString importedFileName,
                                                        QString folder)
{
    // Encoding reads the sheets before the first suspension, so later edits cannot mix in.
    const QByteArray bytes = encodeWorkbook(tabs);
    if (folder.isEmpty())
        folder = exportFolder();
    const QString name = exportFileName(importedFileName, QDateTime::currentMSecsSinceEpoch());
    const QString path = co_await writeNewFile(folder, name, bytes);
    co_return path;
}

QCoro::Task<QList<SpreadsheetTab>> SpreadsheetFileService::importTabs(QByteArray bytes)
{
    // One pass through the event loop first, so the loading indicator is drawn before the
    // decoding holds the thread.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return decodeWorkbook(bytes);
}

} // namespace pelorin::doc
