/*
 * Keeps one box in an SQLite file, with entries and facts in separate tables. The constructor
 * first creates or checks the file itself, then lets sqlite open it and makes sure both tables
 * exist. After that, commands with values go through Statement and fixed ones through execute();
 * both end in fail() when sqlite reports an error. holdsEntry() stands apart: it uses a
 * short-lived read-only connection and reports trouble as an empty result instead of throwing.
 */
#include "platform/boxes/box_database.h"

#include "platform/boxes/box_error.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin::platform {

namespace {

constexpr mode_t OwnerOnly = 0600;

// sqlite creates the file with the process umask; the box must never be readable by others,
// not even for the moment between creation and a chmod, so it is created here first. The rollback
// journal inherits the database file's mode.
void createPrivateFile(const QString &path, const QString &boxName)
{
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat before = {};
    // lstat does not follow links, so a symbolic link skips the checks below and is then refused
    // by O_NOFOLLOW.
    const bool existed = ::lstat(nativePath.constData(), &before) == 0;
    if (existed && S_ISREG(before.st_mode)) {
        // access() alone can let root through whatever the mode says, so the owner's bit is tested
        // as well.
        if ((before.st_mode & S_IRUSR) == 0 || ::access(nativePath.constData(), R_OK) != 0) {
            throw BoxError(QStringLiteral("Box \"%1\" cannot be opened: its file is unreadable")
                               .arg(boxName)
                               .toStdString());
        }
        if ((before.st_mode & S_IWUSR) == 0 || ::access(nativePath.constData(), W_OK) != 0) {
            throw BoxError(QStringLiteral("Box \"%1\" cannot be opened: its file is read-only")
                               .arg(boxName)
                               .toStdString());
        }
        // Even an empty box has its tables written, so a file this short was cut off.
        if (before.st_size < 2) {
            throw BoxError(QStringLiteral("Box \"%1\" is damaged: its file has %2 byte(s)")
                               .arg(boxName)
                               .arg(before.st_size)
                               .toStdString());
        }
    }
    const int fd =
        ::open(nativePath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, OwnerOnly);
    if (fd < 0) {
        const QString cause = QString::fromLocal8Bit(std::strerror(errno));
        throw BoxError((existed ? QStringLiteral("Could not open the file of box \"%1\": %2")
                                : QStringLiteral("Could not create the file of box \"%1\": %2"))
                           .arg(boxName, cause)
                           .toStdString());
    }
    struct stat status = {};
    // The mode given to open() counts only for a new file; fchmod also brings an existing 0644
    // file to 0600. The mode is read back because a file system may accept the call without
    // storing it.
    const bool ok = ::fchmod(fd, OwnerOnly) == 0 && ::fstat(fd, &status) == 0
                    && S_ISREG(status.st_mode) && (status.st_mode & 0777) == OwnerOnly;
    ::close(fd);
    if (!ok) {
        throw BoxError(QStringLiteral("The file of box \"%1\" cannot be made private to its owner")
                           .arg(boxName)
                           .toStdString());
    }
}

} // namespace

// A prepared statement that lives for one scope. Parameters count from 1, columns from 0. It must
// be gone before the database closes, since sqlite3_close refuses while a statement is open.
class BoxDatabase::Statement
{
public:
    /// action is the verb of the error message, "read" or "write".
    Statement(const BoxDatabase &database, const char *sql, const char *action)
        : m_database(database)
        , m_action(action)
    {
        // A failed prepare leaves m_statement null, so nothing leaks although the destructor does
        // not run after the throw.
        if (sqlite3_prepare_v2(database.m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            database.fail(m_action);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes sqlite take its own copy, as utf8 is gone when this function
        // returns.
        check(sqlite3_bind_text(
            m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    }
    void bind(int index, const QByteArray &blob)
    {
        // A null data pointer would store SQL NULL; the table refuses that.
        static const char empty = 0;
        check(sqlite3_bind_blob(m_statement,
                                index,
                                blob.isEmpty() ? &empty : blob.constData(),
                                int(blob.size()),
                                SQLITE_TRANSIENT));
    }

    /// Returns whether a row is available.
    bool step()
    {
        // The writes here yield no rows, so their success is SQLITE_DONE and false; their callers
        // can ignore the result because failures throw.
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            m_database.fail(m_action);
        return false;
    }

    QString text(int column) const
    {
        // The text is fetched before its length: the fetch may convert the value, and
        // sqlite3_column_bytes then gives the converted size.
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
    }
    int integer(int column) const { return sqlite3_column_int(m_statement, column); }
    QByteArray blob(int column) const
    {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        return QByteArray(data, sqlite3_column_bytes(m_statement, column));
    }

private:
    void check(int result) const
    {
        if (result != SQLITE_OK)
            m_database.fail(m_action);
    }

    const BoxDatabase &m_database;
    const char *m_action;
    sqlite3_stmt *m_statement = nullptr;
};

BoxDatabase::BoxDatabase(const QString &path, QString boxName)
    : m_boxName(std::move(boxName))
{
    createPrivateFile(path, m_boxName);
    const QByteArray nativePath = QFile::encodeName(path);
    // Without SQLITE_OPEN_CREATE sqlite cannot make the file, so createPrivateFile() must have
    // run. NOMUTEX drops sqlite's own locking of the connection, so two threads must not use it at
    // once.
    const int result =
        sqlite3_open_v2(nativePath.constData(),
                        &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr);
    // A failed open can still leave a handle to close. The message belongs to that handle, so it
    // is copied first; without a handle only the result code can be described.
    if (result != SQLITE_OK) {
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                     : QString::fromUtf8(sqlite3_errstr(result));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw BoxError(
            QStringLiteral("Could not open box \"%1\": %2").arg(m_boxName, message).toStdString());
    }
    // The destructor does not run when the constructor throws, so the handle is closed here.
    try {
        sqlite3_extended_result_codes(m_db, 1);
        // Another instance of the program may hold the write lock for a moment.
        sqlite3_busy_timeout(m_db, 2000);
        execute("PRAGMA synchronous = FULL", "open");
        // Removed values, a token above all, must not linger in free pages of the file.
        execute("PRAGMA secure_delete = ON", "open");
        // sqlite3_open_v2 does not check the file's content; a file that is no database fails by
        // this statement at the latest.
        execute("CREATE TABLE IF NOT EXISTS facts (name TEXT PRIMARY KEY, value BLOB NOT NULL)",
                "open");
        execute("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, value BLOB NOT NULL)",
                "open");
    } catch (...) {
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

BoxDatabase::~BoxDatabase()
{
    sqlite3_close(m_db);
}

std::optional<bool> BoxDatabase::holdsEntry(const QString &path, const QString &key)
{
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat status = {};
    // Only a missing file proves that there is no entry; another error leaves the answer open.
    if (::lstat(nativePath.constData(), &status) != 0)
        return errno == ENOENT ? std::optional<bool>(false) : std::nullopt;
    sqlite3 *db = nullptr;
    std::optional<bool> holds;
    // Read-only: a file that needs mending (a journal left by a crash) answers with an error.
    if (S_ISREG(status.st_mode)
        && sqlite3_open_v2(nativePath.constData(),
                           &db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                           nullptr)
               == SQLITE_OK) {
        sqlite3_stmt *query = nullptr;
        const QByteArray utf8 = key.toUtf8();
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM entries WHERE key = ?1", -1, &query, nullptr)
                == SQLITE_OK
            && sqlite3_bind_text(query, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT)
                   == SQLITE_OK) {
            // A row means true and a finished query false; another result, such as a locked file,
            // leaves holds empty.
            const int result = sqlite3_step(query);
            if (result == SQLITE_ROW || result == SQLITE_DONE)
                holds = result == SQLITE_ROW;
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return holds;
}

std::optional<QByteArray> BoxDatabase::fact(const QString &name) const
{
    Statement query(*this, "SELECT value FROM facts WHERE name = ?1", "read");
    query.bind(1, name);
    if (!query.step())
        return std::nullopt;
    return query.blob(0);
}

bool BoxDatabase::initializeFacts(
    const std::function<std::vector<std::pair<QString, QByteArray>>()> &makeFacts)
{
    // Takes the write lock before counting. Of two programs opening a new box, the second waits
    // here, then counts the first one's facts and returns false; with a plain BEGIN both could
    // count 0. A failed BEGIN leaves nothing to roll back, so it stands outside the try.
    execute("BEGIN IMMEDIATE", "write");
    try {
        Statement count(*this, "SELECT count(*) FROM facts", "read");
        count.step();
        const bool isNew = count.integer(0) == 0;
        if (isNew) {
            for (const auto &[name, value] : makeFacts()) {
                Statement insert(*this, "INSERT INTO facts (name, value) VALUES (?1, ?2)", "write");
                insert.bind(1, name);
                insert.bind(2, value);
                insert.step();
            }
        }
        execute("COMMIT", "write");
        return isNew;
    } catch (...) {
        // Not execute(): a failing rollback would throw and hide the error being passed on.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<std::pair<QString, QByteArray>> BoxDatabase::entries() const
{
    std::vector<std::pair<QString, QByteArray>> result;
    Statement query(*this, "SELECT key, value FROM entries", "read");
    while (query.step())
        result.emplace_back(query.text(0), query.blob(1));
    return result;
}

void BoxDatabase::put(const QString &key, const QByteArray &stored)
{
    // The key is the primary key, so a second put replaces the row instead of adding one.
    Statement insert(*this, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)", "write");
    insert.bind(1, key);
    insert.bind(2, stored);
    insert.step();
}

void BoxDatabase::remove(const QString &key)
{
    Statement erase(*this, "DELETE FROM entries WHERE key = ?1", "write");
    erase.bind(1, key);
    erase.step();
}

void BoxDatabase::clear()
{
    // The facts stay, so initializeFacts() still finds the box set up.
    execute("DELETE FROM entries", "write");
}

void BoxDatabase::fail(const char *action) const
{
    // sqlite3_errmsg describes the latest call on the connection, so this must run straight after
    // the failing one. One arg() call takes all three texts, so a %1 inside a message is not
    // replaced in turn.
    throw BoxError(
        QStringLiteral("Could not %1 box \"%2\": %3")
            .arg(QString::fromLatin1(action), m_boxName, QString::fromUtf8(sqlite3_errmsg(m_db)))
            .toStdString());
}

void BoxDatabase::execute(const char *sql, const char *action)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(action);
}

} // namespace pelorin::platform
