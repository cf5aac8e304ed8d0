#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pelorin::platform {

/// One box's SQLite file: a table of entries (key, stored bytes) and a table of box facts.
/// The file is created readable and writable by its owner only. Every write is its own
/// transaction, committed with a full sync before the call returns (on the store's writer thread;
/// one thread at a time uses a database). Failures throw BoxError
/// naming the box.
class BoxDatabase
{
public:
    BoxDatabase(const QString &path, QString boxName);
    ~BoxDatabase();
    BoxDatabase(const BoxDatabase &) = delete;
    BoxDatabase &operator=(const BoxDatabase &) = delete;

    /// Whether the box file at path holds an entry under key, read without opening the box for
    /// use (keys are stored as they are, only values are sealed): false when there is no file,
    /// none when the file cannot be read as a box. Creates and changes nothing.
    static std::optional<bool> holdsEntry(const QString &path, const QString &key);

    std::optional<QByteArray> fact(const QString &name) const;
    /// Stores the facts made by makeFacts only when the box has none yet, in one transaction;
    /// returns whether it did. Two programs opening a new box at once thus agree on one set.
    /// makeFacts runs only for a new box (a key check costs a random nonce).
    bool
    initializeFacts(const std::function<std::vector<std::pair<QString, QByteArray>>()> &makeFacts);

    std::vector<std::pair<QString, QByteArray>> entries() const;
    void put(const QString &key, const QByteArray &stored);
    void remove(const QString &key);
    void clear();

private:
    class Statement;

    /// Throws BoxError with sqlite's last message; action is the verb, "open", "read", "write".
    [[noreturn]] void fail(const char *action) const;
    void execute(const char *sql, const char *action);

    QString m_boxName;
    sqlite3 *m_db = nullptr;
};

} // namespace pelorin::platform
