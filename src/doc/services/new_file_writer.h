#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class QFile;

namespace pelorin::doc {

/// How the editors write a file for the user: a new file that never replaces another. A locked
/// work folder beside the target holds the temporaries; the finished file is synced and renamed
/// out of it under the name, or "name (1).ext", "name (2).ext"... when taken; the next export
/// to that folder removes what an export that died left behind. Failures throw
/// std::runtime_error with the text to show.
class NewFileWriter
{
public:
    /// A name for a file the user gets from a title or an outside file's name: without
    /// characters a file name cannot hold or that hide what it is (folders, control and format
    /// characters such as a direction mark), without leading dots (a hidden file), at most 120
    /// characters, fallback when nothing is left, ending in extension (given with its dot).
    static QString
    safeFileName(const QString &title, const QString &extension, const QString &fallback);
    /// The user's downloads folder, else the documents folder; throws when there is neither.
    static QString exportFolder();
    /// Blocking (run it on a worker): content fills the temporary file (or replaces it by a
    /// file of its own at the same name). Returns the path written.
    static QString writeNow(const QString &folder,
                            const QString &name,
                            const std::function<void(QFile &)> &content);
    /// writeNow with the bytes as content.
    static QString
    writeBytesNow(const QString &folder, const QString &name, const QByteArray &bytes);
    /// writeBytesNow on a worker thread. Returns the path written.
    static QCoro::Task<QString> write(QString folder, QString name, QByteArray bytes);
};

} // namespace pelorin::doc
