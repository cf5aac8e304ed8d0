#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

namespace pelorin::platform {

class Box;

/// The local store: named boxes, one SQLite file each ("<name>.sqlite", readable by its owner
/// only) in one folder. A box is opened once and stays open until the store is destroyed.
/// Box names are 1 to 64 letters, digits, '-' or '_'.
class BoxStore
{
public:
    /// The folder is created on the first open when it does not exist.
    explicit BoxStore(QString directory);
    ~BoxStore();
    BoxStore(const BoxStore &) = delete;
    BoxStore &operator=(const BoxStore &) = delete;

    QString directory() const { return m_directory; }
    /// Where the box's file is, opened or not.
    QString filePath(const QString &name) const;

    /// The plain box name, opened (and created) on first use; an open box is returned as it is.
    /// Throws BoxError for a bad name, an encrypted box, or a file that cannot be opened.
    Box *openBox(const QString &name);

    /// The encrypted box name under a 32-byte key, opened (and created) on first use; an open
    /// box is returned as it is when the key is its key. Throws BoxError for a bad name, a key
    /// of another length, a key that does not open the box, a plain box, a stored value that
    /// fails authentication, or a file that cannot be opened. The message never holds the key.
    Box *openEncryptedBox(const QString &name, const QByteArray &key);

    /// The open box name, or null when it is not open.
    Box *box(const QString &name) const;

private:
    void checkName(const QString &name) const;
    void createDirectory() const;

    QString m_directory;
    std::map<QString, std::unique_ptr<Box>> m_boxes;
};

} // namespace pelorin::platform
