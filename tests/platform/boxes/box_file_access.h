/*
 * Opens a box's SQLite file on a connection of its own, so that tests can read, replace or block
 * rows while bypassing the store. Values pass through as raw bytes: JSON text for a plain box,
 * sealed bytes for an encrypted one. Failed changes throw, so a test cannot go on with a file it
 * did not alter.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>
#include <stdexcept>

namespace pelorin::platform::testing {

// Reaches into a box's file behind the store's back, as an attacker or a damaged disk would.
class BoxFileAccess
{
public:
    explicit BoxFileAccess(const QString &path)
    {
        // Without SQLITE_OPEN_CREATE a missing file is an error, so the box must have been created
        // first.
        if (sqlite3_open_v2(
                QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK)
            throw std::runtime_error("cannot open the box file");
    }
    ~BoxFileAccess() { sqlite3_close(m_db); }
    // The destructor closes the handle, so a copy would close it a second time.
    BoxFileAccess(const BoxFileAccess &) = delete;
    BoxFileAccess &operator=(const BoxFileAccess &) = delete;

    void execute(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }

    /// The stored bytes of key, or a null array when there is no such row.
    QByteArray stored(const QString &key)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(
            m_db, "SELECT value FROM entries WHERE key = ?1", -1, &statement, nullptr);
        const QByteArray utf8 = key.toUtf8();
        sqlite3_bind_text(statement, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        QByteArray result;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // The bytes are copied here because SQLite's pointer is no longer valid after
            // sqlite3_finalize().
            result = QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, 0)),
                                sqlite3_column_bytes(statement, 0));
        }
        sqlite3_finalize(statement);
        return result;
    }

    void setStored(const QString &key, const QByteArray &value)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(
            m_db, "UPDATE entries SET value = ?2 WHERE key = ?1", -1, &statement, nullptr);
        const QByteArray utf8 = key.toUtf8();
        sqlite3_bind_text(statement, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(statement, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        const int result = sqlite3_step(statement);
        sqlite3_finalize(statement);
        // An UPDATE that matches no row also ends in SQLITE_DONE, so the change count is what
        // reveals an absent key.
        if (result != SQLITE_DONE || sqlite3_changes(m_db) != 1)
            throw std::runtime_error("cannot change the stored value");
    }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace pelorin::platform::testing
