#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>
#include <memory>

namespace pelorin::platform {

class Box;
class BoxCipher;
class BoxWriter;

/// The local store: named boxes, one SQLite file each ("<name>.sqlite", readable by its owner
/// only) in one folder. A box is opened once and stays open until the store is destroyed.
/// Box names are 1 to 64 letters, digits, '-' or '_'.
class BoxStore
{
public:
    /// A box whose file could not be opened and was moved aside.
    struct SetAside
    {
        QString name;
        /// Why the file could not be opened.
        QString reason;
        /// Where the file is now.
        QString movedTo;
    };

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

    /// As openBox, but a box whose file cannot be opened (damaged, unreadable, read-only) is
    /// moved aside, renamed with a ".damaged-<time>" suffix and never deleted, and an empty box
    /// of that name is opened in its place; setAside() tells of it. Throws BoxError as openBox
    /// for what moving aside cannot mend, or when the file cannot be moved.
    Box *openBoxOrSetAside(const QString &name);

    /// As openEncryptedBox, moving aside a file that cannot be opened (also one the key does
    /// not open) as openBoxOrSetAside does.
    Box *openEncryptedBoxOrSetAside(const QString &name, const QByteArray &key);

    /// Whether the file of the box name may hold an entry under key, told without opening the
    /// box and without its key: false only when there is no file, or a file that reads as a box
    /// without that entry. Creates and changes nothing.
    bool mayHold(const QString &name, const QString &key) const;
    /// As mayHold, for the store in directory before it is made (no box is open then).
    static bool mayHold(const QString &directory, const QString &name, const QString &key);

    /// The boxes moved aside by this store, in order.
    const QList<SetAside> &setAside() const { return m_setAside; }
    /// Deletes every file in the folder that a box was moved aside to (by this store or an
    /// earlier one), with its journal: they may hold the last user's data. Returns how many.
    int removeSetAside();

    /// The open box name, or null when it is not open.
    Box *box(const QString &name) const;

    /// Returns once every write made so far is committed. The store also waits for them when it
    /// is destroyed.
    void flush();

private:
    static void checkName(const QString &name);
    static QString fileIn(const QString &directory, const QString &name);
    void createDirectory() const;
    Box *insertOpened(const QString &name, std::unique_ptr<BoxCipher> cipher);
    template <typename Open>
    Box *openOrSetAside(const QString &name, Open open);
    QString moveAside(const QString &name, const QString &reason) const;

    QString m_directory;
    std::unique_ptr<BoxWriter> m_writer;
    std::map<QString, std::unique_ptr<Box>> m_boxes;
    QList<SetAside> m_setAside;
};

} // namespace pelorin::platform
