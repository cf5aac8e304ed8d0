#include "doc/services/spreadsheet_file_service.h"

#include "platform/workbook/workbook_error.h"
#include "platform/workbook/xlsx_reader.h"
#include "platform/workbook/xlsx_writer.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <utility>

namespace pelorin::doc {

namespace {

using platform::WorkbookError;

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

// Runs work on a worker thread of the global pool and resumes the awaiting coroutine on its own
// thread with the result. A failure is carried back and rethrown there as it was thrown (the
// pool would wrap exceptions that are not QException).
template <typename Work>
QCoro::Task<std::invoke_result_t<Work>> onWorker(Work work)
{
    using Result = std::invoke_result_t<Work>;
    struct Outcome
    {
        std::optional<Result> value;
        std::exception_ptr failure;
    };
    // No temporaries inside a co_await expression: GCC 12 may destroy them twice.
    QFuture<Outcome> future = QtConcurrent::run([work = std::move(work)]() mutable {
        Outcome done;
        try {
            done.value.emplace(work());
        } catch (...) {
            done.failure = std::current_exception();
        }
        return done;
    });
    const Outcome outcome = co_await future;
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return *outcome.value;
}

WorkbookError writeFailure(const QString &folder, const QString &reason)
{
    return WorkbookError(QStringLiteral("Cannot write to %1: %2").arg(folder, reason));
}

// An export's work folder beside the target: its temporaries (ours and the archive library's)
// stay inside it, and its lock file is locked for as long as the export runs, so a folder whose
// lock can be taken was left by an export that died.
const QRegularExpression &workFolderName()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.pelorin-export-[A-Za-z0-9]{6}$"));
    return pattern;
}

// What earlier versions left beside the target; never made now.
const QRegularExpression &legacyTemporaryName()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.export-[A-Za-z0-9]{6}\\.part(\\.[A-Za-z0-9]{6})?$"));
    return pattern;
}

constexpr char lockFileName[] = "lock";
// A legacy temporary, or a work folder without its lock file yet, this old was left behind.
constexpr qint64 staleAfterSeconds = 600;

// Removes what exports that died left in folder: only entries of the names this program gives
// its temporaries, never following a link.
void removeStaleTemporaries(const QString &folder)
{
    const QDir dir(folder);
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-staleAfterSeconds);
    const QFileInfoList entries = dir.entryInfoList(
        {QStringLiteral(".pelorin-export-*"), QStringLiteral(".export-*")},
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        if (entry.isFile() && legacyTemporaryName().match(entry.fileName()).hasMatch()) {
            if (entry.lastModified().toUTC() < staleBefore)
                QFile::remove(entry.filePath());
            continue;
        }
        if (!entry.isDir() || !workFolderName().match(entry.fileName()).hasMatch())
            continue;
        const QByteArray lockPath =
            QFile::encodeName(QDir(entry.filePath()).filePath(QLatin1String(lockFileName)));
        const int lock = ::open(lockPath.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        bool abandoned = false;
        if (lock >= 0) {
            abandoned = ::flock(lock, LOCK_EX | LOCK_NB) == 0;
            ::close(lock);
        } else {
            abandoned = errno == ENOENT && entry.lastModified().toUTC() < staleBefore;
        }
        if (abandoned)
            QDir(entry.filePath()).removeRecursively();
    }
}

// Writes a new file in the folder through a temporary file that content fills (or replaces by
// a file of its own at the same name), synced to disk and then renamed to the name, or
// "name (1).ext"... when taken; never replaces a file. The temporaries live in a work folder
// that is removed on every road, and by the next export when the process dies. Blocking: runs
// on a worker thread.
QString writeNewFileNow(const QString &folder,
                        const QString &name,
                        const std::function<void(QFile &)> &content)
{
    if (!QDir().mkpath(folder))
        throw WorkbookError(QStringLiteral("Cannot create the folder %1").arg(folder));
    removeStaleTemporaries(folder);
    QTemporaryDir work(QDir(folder).filePath(QStringLiteral(".pelorin-export-XXXXXX")));
    if (!work.isValid())
        throw writeFailure(folder, work.errorString());
    const QByteArray lockPath = QFile::encodeName(work.filePath(QLatin1String(lockFileName)));
    const int lock = ::open(lockPath.constData(), O_CREAT | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        const int lockError = errno;
        if (lock >= 0)
            ::close(lock);
        throw writeFailure(folder, QString::fromLocal8Bit(std::strerror(lockError)));
    }
    // Held until the function returns, whatever the road.
    const std::unique_ptr<int, void (*)(int *)> lockHeld(new int(lock), [](int *fd) {
        ::close(*fd);
        delete fd;
    });
    // Created with the usual permissions, which the export keeps.
    QFile file(work.filePath(QStringLiteral("export.part")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw writeFailure(folder, file.errorString());
    content(file);
    if (!file.flush())
        throw writeFailure(folder, file.errorString());
    // Synced by name: content may have replaced the file at that name.
    const QByteArray temporaryPath = QFile::encodeName(file.fileName());
    const int written = ::open(temporaryPath.constData(), O_RDONLY | O_CLOEXEC);
    const bool isSynced = written >= 0 && ::fsync(written) == 0;
    const int syncError = errno;
    if (written >= 0)
        ::close(written);
    if (!isSynced)
        throw writeFailure(folder, QString::fromLocal8Bit(std::strerror(syncError)));
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const QString path = QDir(folder).filePath(candidateName(name, attempt));
        if (renameWithoutReplacing(temporaryPath, QFile::encodeName(path)))
            return path;
        if (errno != EEXIST)
            throw WorkbookError(QStringLiteral("Cannot write %1: %2")
                                    .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    throw WorkbookError(QStringLiteral("No free file name for %1 in %2").arg(name, folder));
}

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
    // The work gets a name of its own: GCC 12 may destroy temporaries of a co_await
    // expression twice.
    auto work = [folder, name, bytes] {
        return writeNewFileNow(folder, name, [&folder, &bytes](QFile &file) {
            if (file.write(bytes) != bytes.size())
                throw writeFailure(folder, file.errorString());
        });
    };
    const QString path = co_await onWorker(std::move(work));
    co_return path;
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
        return writeNewFileNow(
            folder, name, [&writer](QFile &file) { writer.encodeToFile(file.fileName()); });
    };
    const QString path = co_await onWorker(std::move(work));
    co_return path;
}

QCoro::Task<QList<SpreadsheetTab>> SpreadsheetFileService::importTabs(QByteArray bytes)
{
    auto work = [bytes = std::move(bytes)]() mutable {
        return decodeTaking(std::exchange(bytes, {}));
    };
    QList<SpreadsheetTab> tabs = co_await onWorker(std::move(work));
    co_return tabs;
}

} // namespace pelorin::doc
