#include "doc/services/new_file_writer.h"

#include "global/utils/worker_task.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin::doc {

namespace {

std::runtime_error failure(const QString &text)
{
    return std::runtime_error(text.toStdString());
}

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

std::runtime_error writeFailure(const QString &folder, const QString &reason)
{
    return failure(QStringLiteral("Cannot write to %1: %2").arg(folder, reason));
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

constexpr qsizetype kMaxBaseNameLength = 120;

bool isRefusedInName(QChar c)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
           || refused.contains(c);
}

} // namespace

QString
NewFileWriter::safeFileName(const QString &title, const QString &extension, const QString &fallback)
{
    QString base;
    base.reserve(title.size());
    for (const QChar c : title)
        base.append(isRefusedInName(c) ? u' ' : c);
    base = base.simplified();
    if (base.endsWith(extension, Qt::CaseInsensitive))
        base.chop(extension.size());
    // A leading dot would hide the file.
    while (base.startsWith(u'.') || base.startsWith(u' '))
        base.remove(0, 1);
    base = base.left(kMaxBaseNameLength).trimmed();
    if (base.isEmpty())
        base = fallback;
    return base + extension;
}

QString NewFileWriter::writeNow(const QString &folder,
                                const QString &name,
                                const std::function<void(QFile &)> &content)
{
    if (!QDir().mkpath(folder))
        throw failure(QStringLiteral("Cannot create the folder %1").arg(folder));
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
            throw failure(QStringLiteral("Cannot write %1: %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    throw failure(QStringLiteral("No free file name for %1 in %2").arg(name, folder));
}

QString NewFileWriter::exportFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        throw failure(QStringLiteral("No folder to export to."));
    return folder;
}

QString
NewFileWriter::writeBytesNow(const QString &folder, const QString &name, const QByteArray &bytes)
{
    return writeNow(folder, name, [&folder, &bytes](QFile &file) {
        if (file.write(bytes) != bytes.size())
            throw writeFailure(folder, file.errorString());
    });
}

QCoro::Task<QString> NewFileWriter::write(QString folder, QString name, QByteArray bytes)
{
    // The work gets a name of its own: GCC 12 may destroy temporaries of a co_await
    // expression twice.
    auto work = [folder, name, bytes] {
        return writeBytesNow(folder, name, bytes);
    };
    const QString path = co_await global::onWorker(std::move(work));
    co_return path;
}

} // namespace pelorin::doc
