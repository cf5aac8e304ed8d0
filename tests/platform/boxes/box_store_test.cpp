/*
 * Runs BoxStore against real SQLite files in a temporary directory. Many tests let a first store
 * close at the end of an inner block, change or inspect its file, and open it again with a second
 * store, whose answers must then come from disk. Refusals are compared by message through
 * errorOf(). The last tests cover the variants that move an unusable file aside and go on with an
 * empty box, and the errors for which they must not do so.
 */
#include "platform/boxes/box_store.h"

#include "box_file_access.h"
#include "platform/boxes/box.h"
#include "platform/boxes/box_error.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using pelorin::platform::Box;
using pelorin::platform::BoxError;
using pelorin::platform::BoxStore;
using pelorin::platform::testing::BoxFileAccess;

namespace {

QByteArray storeKey()
{
    return QByteArray::fromBase64("q83v+Yx1Ah0pLk2nB5mT9wZr6cUeFjHs4gDi7oKtW0E=");
}

QByteArray otherKey()
{
    // Has the 32 bytes the store asks for, so a refusal comes from the mismatch with storeKey()
    // and not from the length.
    return QByteArray(32, '\x5a');
}

// The message of what open() throws, or a failure text when it does not throw.
template <typename Open>
QString errorOf(Open open)
{
    // Just BoxError is caught; an exception of another type leaves the helper and fails the test.
    try {
        open();
    } catch (const BoxError &error) {
        return QString::fromUtf8(error.what());
    }
    return u"<no error>"_qs;
}

// Looks for the key as base64, as hex and as raw bytes. Latin-1 maps each byte to one character,
// so raw key bytes pasted into a message would be found too.
bool mentionsKey(const QString &text, const QByteArray &key)
{
    return text.contains(QString::fromLatin1(key.toBase64()))
           || text.contains(QString::fromLatin1(key.toHex())) || text.toLatin1().contains(key);
}

} // namespace

class BoxStoreTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    QString authPath() const { return m_dir->filePath(u"auth.sqlite"_qs); }

private slots:
    // Qt Test calls init() and cleanup() around each test function and each data row, so no row
    // sees the files of another.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void reopenAfterRestartFindsValues()
    {
        {
            BoxStore store(m_dir->path());
            store.openEncryptedBox(u"auth"_qs, storeKey())->put(u"token"_qs, u"tok-123"_qs);
            Box *settings = store.openBox(u"settings"_qs);
            settings->put(u"currentWorkspaceId"_qs, u"c-9"_qs);
            settings->put(u"isCollapsed"_qs, false);
        }
        // The first store is gone and flush() was never called, so closing a store must itself
        // write out what is pending.
        BoxStore store(m_dir->path());
        QCOMPARE(store.openEncryptedBox(u"auth"_qs, storeKey())->value(u"token"_qs),
                 QJsonValue(u"tok-123"_qs));
        const Box *settings = store.openBox(u"settings"_qs);
        QCOMPARE(settings->value(u"currentWorkspaceId"_qs), QJsonValue(u"c-9"_qs));
        QCOMPARE(settings->value(u"isCollapsed"_qs), QJsonValue(false));
    }

    void filesArePrivateToTheOwner()
    {
        // Even a permissive umask must not widen the files.
        const mode_t previous = ::umask(0);
        // The directory does not exist yet, so the store has to create it. With the umask at 0,
        // the files get exactly the mode the store asks for.
        BoxStore store(m_dir->filePath(u"nested/store"_qs));
        store.openBox(u"settings"_qs)->put(u"userId"_qs, u"u1"_qs);
        store.openEncryptedBox(u"auth"_qs, storeKey())->put(u"token"_qs, u"t"_qs);
        ::umask(previous);

        for (const QString &name : {u"settings"_qs, u"auth"_qs}) {
            struct stat status = {};
            QCOMPARE(::stat(QFile::encodeName(store.filePath(name)).constData(), &status), 0);
            // The mask drops the file type bits of st_mode and leaves the permissions: read and
            // write for the owner, nothing for group and others.
            QCOMPARE(status.st_mode & 0777, mode_t(0600));
        }
    }

    void narrowsAWiderExistingFile()
    {
        // The temporary store closes at the end of this statement and leaves a valid box file
        // behind.
        BoxStore(m_dir->path()).openBox(u"settings"_qs);
        QFile file(m_dir->filePath(u"settings.sqlite"_qs));
        // Adds read access for others, which the next opening has to take away again.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));

        BoxStore store(m_dir->path());
        store.openBox(u"settings"_qs);
        QCOMPARE(file.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }

    void openingAnOpenBoxReturnsIt()
    {
        BoxStore store(m_dir->path());
        Box *settings = store.openBox(u"settings"_qs);
        Box *auth = store.openEncryptedBox(u"auth"_qs, storeKey());
        // The same pointer comes back, so callers that open a box by the same name share one Box
        // and its values.
        QCOMPARE(store.openBox(u"settings"_qs), settings);
        QCOMPARE(store.openEncryptedBox(u"auth"_qs, storeKey()), auth);
        QCOMPARE(store.box(u"auth"_qs), auth);
        // box() looks up open boxes and returns null for an unknown name; it neither opens one nor
        // throws.
        QCOMPARE(store.box(u"other"_qs), nullptr);
    }

    void refusesBadNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        // Joined into a path, this name would lead out of the store's directory.
        QTest::newRow("pathSeparator") << u"../auth"_qs;
        QTest::newRow("space") << u"my box"_qs;
        QTest::newRow("tooLong") << QString(65, u'a');
    }

    void refusesBadNames()
    {
        QFETCH(QString, name);
        BoxStore store(m_dir->path());
        QVERIFY_THROWS_EXCEPTION(BoxError, store.openBox(name));
        // The name is checked before the disk is touched, so a refused name leaves no file behind.
        QVERIFY(QDir(m_dir->path()).isEmpty());
    }

    void refusesKeyOfOtherLength_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("sixteenBytes") << storeKey().left(16);
        QTest::newRow("oneShort") << storeKey().chopped(1);
        QTest::newRow("oneLong") << storeKey() + 'x';
        // The 44 characters of base64 text are refused for their length, not quietly decoded or
        // cut to 32 bytes.
        QTest::newRow("base64TextNotDecoded") << storeKey().toBase64();
    }

    void refusesKeyOfOtherLength()
    {
        QFETCH(QByteArray, key);
        BoxStore store(m_dir->path());
        const QString message = errorOf([&] { store.openEncryptedBox(u"auth"_qs, key); });
        QCOMPARE(message, u"Box \"auth\" needs a key of 32 bytes"_qs);
        // A refused box is not registered, so box() cannot hand out one that never opened.
        QCOMPARE(store.box(u"auth"_qs), nullptr);
    }

    void refusesWrongKey_data()
    {
        QTest::addColumn<bool>("isEmpty");
        QTest::newRow("boxWithValues") << false;
        // This box has no value whose authentication could fail, so the mismatch has to show from
        // something other than an entry.
        QTest::newRow("emptyBox") << true;
    }

    void refusesWrongKey()
    {
        QFETCH(bool, isEmpty);
        {
            BoxStore store(m_dir->path());
            Box *auth = store.openEncryptedBox(u"auth"_qs, storeKey());
            // The box is created with storeKey() in both rows; they differ just in whether an
            // entry is stored.
            if (!isEmpty)
                auth->put(u"token"_qs, u"tok"_qs);
        }
        BoxStore store(m_dir->path());
        const QString message = errorOf([&] { store.openEncryptedBox(u"auth"_qs, otherKey()); });
        QCOMPARE(message, u"Box \"auth\" could not be opened: the key does not match it"_qs);
        QVERIFY(!mentionsKey(message, otherKey()));
        // Had the failed box stayed registered, the opening below would meet it instead of reading
        // the file afresh.
        QCOMPARE(store.box(u"auth"_qs), nullptr);

        // The refused attempt left the box intact for its own key.
        QCOMPARE(store.openEncryptedBox(u"auth"_qs, storeKey())->isEmpty(), isEmpty);
    }

    void refusesAnotherKeyForAnOpenBox()
    {
        BoxStore store(m_dir->path());
        store.openEncryptedBox(u"auth"_qs, storeKey());
        // The box is already open here, so the key has to be compared with the one in use.
        // Returning the open box would give its values to a caller with the wrong key.
        const QString message = errorOf([&] { store.openEncryptedBox(u"auth"_qs, otherKey()); });
        QCOMPARE(message, u"Box \"auth\" is already open with another key"_qs);
    }

    void refusesTamperedValue_data()
    {
        QTest::addColumn<int>("position");
        // The nonce takes the first 12 bytes, so 3 lies inside it and 14 is the third ciphertext
        // byte. -1 counts from the end and means the last byte of the tag.
        QTest::newRow("nonce") << 3;
        QTest::newRow("ciphertext") << 14;
        QTest::newRow("tag") << -1;
    }

    void refusesTamperedValue()
    {
        QFETCH(int, position);
        {
            BoxStore store(m_dir->path());
            store.openEncryptedBox(u"auth"_qs, storeKey())->put(u"token"_qs, u"tok-123"_qs);
        }
        {
            // The store has closed by now, so its writes are in the file and it cannot write over
            // the change made here.
            BoxFileAccess file(authPath());
            QByteArray stored = file.stored(u"token"_qs);
            // A negative position counts back from the end: with n stored bytes, -1 becomes n - 1.
            const qsizetype at = position < 0 ? stored.size() + position : position;
            // XOR with a nonzero mask flips a bit, so the byte is sure to differ from the old one.
            stored[at] = char(stored.at(at) ^ 0x20);
            file.setStored(u"token"_qs, stored);
        }
        BoxStore store(m_dir->path());
        // Opening alone has to fail. Values are authenticated when the box is opened, not when
        // value() is first called.
        const QString message = errorOf([&] { store.openEncryptedBox(u"auth"_qs, storeKey()); });
        QCOMPARE(message,
                 u"Box \"auth\" could not be read: the value of \"token\" failed authentication "
                 "(wrong key or damaged file)"_qs);
        QVERIFY(!mentionsKey(message, storeKey()));
    }

    void refusesValuesSwappedBetweenKeys()
    {
        {
            BoxStore store(m_dir->path());
            Box *auth = store.openEncryptedBox(u"auth"_qs, storeKey());
            auth->put(u"token"_qs, u"mine"_qs);
            auth->put(u"other"_qs, u"theirs"_qs);
        }
        {
            BoxFileAccess file(authPath());
            // Kept in a variable because the next line overwrites the row of "token".
            const QByteArray token = file.stored(u"token"_qs);
            // Both values stay unaltered and were sealed with the right key. They can be refused
            // only because each is bound to the name of its own key.
            file.setStored(u"token"_qs, file.stored(u"other"_qs));
            file.setStored(u"other"_qs, token);
        }
        BoxStore store(m_dir->path());
        const QString message = errorOf([&] { store.openEncryptedBox(u"auth"_qs, storeKey()); });
        // Both entries are wrong and either may be read first, so the test does not fix which key
        // the message names.
        QVERIFY2(message.contains(u"failed authentication"_qs), qPrintable(message));
    }

    void drawsAFreshNonceForEveryWrite()
    {
        BoxStore store(m_dir->path());
        Box *auth = store.openEncryptedBox(u"auth"_qs, storeKey());
        // Opened after the box, since BoxFileAccess needs an existing file. It stays open beside
        // the store and sees what the store has committed.
        BoxFileAccess file(authPath());

        auth->put(u"token"_qs, u"same"_qs);
        // Without flush() the write could still be pending, and the second connection would read
        // no row or an old one.
        store.flush();
        const QByteArray first = file.stored(u"token"_qs);
        auth->put(u"token"_qs, u"same"_qs);
        store.flush();
        const QByteArray second = file.stored(u"token"_qs);

        // The same text seals to the same length, so the difference checked below lies in the
        // bytes and not in the size.
        QCOMPARE(first.size(), second.size());
        // The first 12 bytes are the nonce.
        QVERIFY(first.left(12) != second.left(12));
        QVERIFY(first != second);
    }

    void keepsKeyAndValuesOutOfTheFile()
    {
        const QByteArray token = "tok-visible-only-when-decrypted";
        {
            BoxStore store(m_dir->path());
            Box *auth = store.openEncryptedBox(u"auth"_qs, storeKey());
            auth->put(u"token"_qs, QString::fromLatin1(token));
            auth->put(u"spare"_qs, 1);
            auth->remove(u"spare"_qs);
        }
        QFile file(authPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // An empty file would pass all the searches below without proving anything.
        QVERIFY(!content.isEmpty());
        QVERIFY(!content.contains(storeKey()));
        QVERIFY(!content.contains(storeKey().toBase64()));
        QVERIFY(!content.contains(storeKey().toHex()));
        QVERIFY(!content.contains(token));
        // A rollback journal can hold earlier pages of the database, so none may stay behind once
        // the store has closed.
        QVERIFY(!QFile::exists(authPath() + u"-journal"_qs));
    }

    // Whether a box may hold a key is told from its file, without the key, and changes nothing.
    void mayHoldIsToldWithoutTheKey()
    {
        // The static form takes the directory and needs no store. With no file there is nothing
        // the box could hold.
        QVERIFY(!BoxStore::mayHold(m_dir->path(), u"auth"_qs, u"token"_qs));
        {
            BoxStore store(m_dir->path());
            QVERIFY(!store.mayHold(u"auth"_qs, u"token"_qs));
            // Asking must not create the file, or a mere question would leave an empty box on
            // disk.
            QVERIFY(!QFile::exists(authPath()));
            Box *auth = store.openEncryptedBox(u"auth"_qs, storeKey());
            auth->put(u"token"_qs, u"tok"_qs);
            // No flush() comes between, so for an open box the answer has to include a value that
            // was just put.
            QVERIFY(store.mayHold(u"auth"_qs, u"token"_qs));
            QVERIFY(!store.mayHold(u"auth"_qs, u"user"_qs));
        }
        QVERIFY(BoxStore::mayHold(m_dir->path(), u"auth"_qs, u"token"_qs));
        QVERIFY(!BoxStore::mayHold(m_dir->path(), u"auth"_qs, u"user"_qs));
        // This store never opens the box, so its answers come from the file. They also show that
        // key names can be read without the encryption key, unlike the values.
        BoxStore store(m_dir->path());
        QVERIFY(store.mayHold(u"auth"_qs, u"token"_qs));
        QVERIFY(!store.mayHold(u"auth"_qs, u"user"_qs));
        // Asking did not open the box as a side effect.
        QVERIFY(!store.box(u"auth"_qs));
        // A file that does not read as a box may hold anything.
        QFile file(authPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a box");
        file.close();
        // When the file cannot be read the answer is true: a false here would claim that no token
        // is stored, which nobody can tell.
        QVERIFY(store.mayHold(u"auth"_qs, u"token"_qs));
        // The doubt in favour of true covers unreadable files, not bad names; those throw as they
        // do on opening.
        QCOMPARE(errorOf([&] { store.mayHold(u"../auth"_qs, u"token"_qs); }),
                 u"\"../auth\" is not a valid box name"_qs);
    }

    void keepsPlainAndEncryptedBoxesApart()
    {
        {
            BoxStore store(m_dir->path());
            store.openEncryptedBox(u"auth"_qs, storeKey());
            store.openBox(u"settings"_qs);
            // These two checks meet boxes that are already open in this store.
            QCOMPARE(errorOf([&] { store.openBox(u"auth"_qs); }),
                     u"Box \"auth\" is encrypted and needs its key"_qs);
            QCOMPARE(errorOf([&] { store.openEncryptedBox(u"settings"_qs, storeKey()); }),
                     u"Box \"settings\" is not encrypted"_qs);
        }
        BoxStore store(m_dir->path());
        // The same messages are expected from a new store, so the file itself has to record
        // whether its box is encrypted.
        QCOMPARE(errorOf([&] { store.openBox(u"auth"_qs); }),
                 u"Box \"auth\" is encrypted and needs its key"_qs);
        QCOMPARE(errorOf([&] { store.openEncryptedBox(u"settings"_qs, storeKey()); }),
                 u"Box \"settings\" is not encrypted"_qs);
    }

    void refusesAFileThatIsNoBox()
    {
        QFile file(m_dir->filePath(u"settings.sqlite"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Long enough not to be refused as a file of 0 or 1 bytes, so the refusal comes from
        // reading the content.
        file.write(QByteArray(4096, 'g'));
        file.close();

        BoxStore store(m_dir->path());
        const QString message = errorOf([&] { store.openBox(u"settings"_qs); });
        // Just the beginning is compared, because the reason that follows is not the point of this
        // test.
        QVERIFY2(message.startsWith(u"Could not open box \"settings\""_qs), qPrintable(message));
    }

    void refusesADamagedPlainValue()
    {
        {
            BoxStore store(m_dir->path());
            store.openBox(u"settings"_qs)->put(u"userData"_qs, QJsonObject{{u"id"_qs, 1}});
        }
        // The object was stored inside a one-element array; this text breaks off in the middle of
        // it and no longer parses. The temporary closes its connection before the store opens the
        // file.
        BoxFileAccess(m_dir->filePath(u"settings.sqlite"_qs)).setStored(u"userData"_qs, "[{\"id");
        BoxStore store(m_dir->path());
        // As with encrypted boxes, a bad value is reported on opening, with the key it belongs to.
        QCOMPARE(errorOf([&] { store.openBox(u"settings"_qs); }),
                 u"Box \"settings\" could not be read: the value of \"userData\" is damaged"_qs);
    }

    void refusesAShortOrReadOnlyFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Zero: the content is written instead.
        QTest::addColumn<int>("permissions");
        QTest::addColumn<QString>("message");
        // SQLite takes a file of zero bytes for a new, empty database, so the store has to check
        // the size itself or the loss of all values would go unnoticed.
        QTest::newRow("empty") << QByteArray() << 0
                               << u"Box \"settings\" is damaged: its file has 0 byte(s)"_qs;
        QTest::newRow("oneByte") << QByteArray("S") << 0
                                 << u"Box \"settings\" is damaged: its file has 1 byte(s)"_qs;
        QTest::newRow("readOnly") << QByteArray() << int(QFile::ReadOwner)
                                  << u"Box \"settings\" cannot be opened: its file is read-only"_qs;
        QTest::newRow("unreadable")
            << QByteArray() << int(QFile::WriteOwner)
            << u"Box \"settings\" cannot be opened: its file is unreadable"_qs;
    }

    void refusesAShortOrReadOnlyFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, permissions);
        QFETCH(QString, message);
        // The permission rows need a valid box with content, so that the mode is the one thing
        // wrong with the file.
        if (permissions != 0)
            BoxStore(m_dir->path()).openBox(u"settings"_qs)->put(u"a"_qs, 1);
        QFile file(m_dir->filePath(u"settings.sqlite"_qs));
        if (permissions == 0) {
            // WriteOnly creates the file even when content is empty, which gives the "empty" row
            // its file of 0 bytes.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
        } else {
            QVERIFY(file.setPermissions(QFile::Permissions(permissions)));
        }

        BoxStore store(m_dir->path());
        QCOMPARE(errorOf([&] { store.openBox(u"settings"_qs); }), message);
    }

    void removeSetAsideTakesOnlyItsOwnFiles()
    {
        // Names that count as set aside: a box file name, ".damaged-" and a UTC-style time stamp,
        // then optionally a number and "-journal".
        const QStringList own = {u"settings.sqlite.damaged-20261201T101010Z"_qs,
                                 u"auth.sqlite.damaged-20261201T101010Z-2"_qs,
                                 u"auth.sqlite.damaged-20261201T101010Z-2-journal"_qs};
        // Near misses that have to stay: a live box, a suffix that is no time stamp, and a valid
        // name with something added at the end.
        const QStringList others = {u"auth.sqlite"_qs,
                                    u"notes.sqlite.damaged-yesterday"_qs,
                                    u"settings.sqlite.damaged-20261201T101010Z.txt"_qs};
        for (const QString &name : own + others) {
            QFile file(m_dir->filePath(name));
            // Opening for writing is enough to create the file; the choice is made by name, so the
            // content does not matter.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        BoxStore store(m_dir->path());
        // The journal is a file of its own in this count, hence 3 and not 2.
        QCOMPARE(store.removeSetAside(), 3);
        QStringList left = others;
        // entryList() returns names in order, so the expected list is sorted to match.
        left.sort();
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name), left);
    }

    void movesAsideABoxThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        // The reasons are the messages that a plain opening throws for the same damage, so the
        // record tells the caller what the exception would have told.
        QTest::newRow("empty") << "empty" << u"Box \"auth\" is damaged: its file has 0 byte(s)"_qs;
        QTest::newRow("oneByte") << "oneByte"
                                 << u"Box \"auth\" is damaged: its file has 1 byte(s)"_qs;
        QTest::newRow("noBox") << "noBox"
                               << u"Could not open box \"auth\": file is not a database"_qs;
        QTest::newRow("damagedValue")
            << "damagedValue"
            << u"Box \"auth\" could not be read: the value of \"token\" failed "
               "authentication (wrong key or damaged file)"_qs;
        QTest::newRow("otherKey")
            << "otherKey" << u"Box \"auth\" could not be opened: the key does not match it"_qs;
        QTest::newRow("readOnly") << "readOnly"
                                  << u"Box \"auth\" cannot be opened: its file is read-only"_qs;
    }

    void movesAsideABoxThatCannotBeOpened()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        {
            BoxStore store(m_dir->path());
            // For "otherKey" the file itself is intact; it was just made with a key other than the
            // one used below.
            const QByteArray key = damage == u"otherKey" ? otherKey() : storeKey();
            store.openEncryptedBox(u"auth"_qs, key)->put(u"token"_qs, u"t"_qs);
        }
        QFile file(authPath());
        if (damage == u"empty" || damage == u"oneByte" || damage == u"noBox") {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damage == u"empty"     ? QByteArray()
                       : damage == u"oneByte" ? "S"
                                              : QByteArray(4096, 'g'));
            file.close();
        } else if (damage == u"damagedValue") {
            BoxFileAccess access(authPath());
            QByteArray stored = access.stored(u"token"_qs);
            // Flips the lowest bit of the last byte, which belongs to the tag, so authentication
            // fails while the database stays readable.
            stored[stored.size() - 1] = char(stored.back() ^ 1);
            access.setStored(u"token"_qs, stored);
        } else if (damage == u"readOnly") {
            QVERIFY(file.setPermissions(QFile::ReadOwner));
        }
        // Taken after the damage and before the store sees the file, as the reference for the
        // comparison of bytes below.
        QFile::copy(authPath(), m_dir->filePath(u"before"_qs));

        BoxStore store(m_dir->path());
        // Where openEncryptedBox() would throw, this moves the file away and returns a new, empty
        // box under the same name.
        Box *box = store.openEncryptedBoxOrSetAside(u"auth"_qs, storeKey());
        QVERIFY(box->keys().isEmpty());
        box->put(u"token"_qs, u"new"_qs);
        store.flush();

        QCOMPARE(store.setAside().size(), 1);
        const BoxStore::SetAside moved = store.setAside().first();
        QCOMPARE(moved.name, u"auth"_qs);
        QCOMPARE(moved.reason, reason);
        // The name ends right after the time stamp: eight digits, T, six digits, Z. A numbered
        // name such as "...Z-2" would not match, and is not expected with a single file moved.
        QVERIFY2(QRegularExpression(u"/auth\\.sqlite\\.damaged-\\d{8}T\\d{6}Z$"_qs)
                     .match(moved.movedTo)
                     .hasMatch(),
                 qPrintable(moved.movedTo));
        // The old file is kept as it was.
        QFile old(moved.movedTo);
        QFile before(m_dir->filePath(u"before"_qs));
        QVERIFY(old.open(QIODevice::ReadOnly) && before.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), before.readAll());

        BoxStore again(m_dir->path());
        // The value put after the move is in the new file, so the replacement is a working box and
        // not just one in memory.
        QCOMPARE(again.openEncryptedBoxOrSetAside(u"auth"_qs, storeKey())->value(u"token"_qs),
                 QJsonValue(u"new"_qs));
        // The moved file still lies in the directory, yet the list is empty: it records what this
        // store moved, not what it finds on disk.
        QVERIFY(again.setAside().isEmpty());
    }

    void leavesOtherFailuresAlone()
    {
        BoxStore store(m_dir->path());
        // A bad name or a key of the wrong length is the caller's mistake and says nothing about
        // the file. Both still throw, since setting a box aside for them would take away good
        // data.
        QVERIFY(errorOf([&] {
                    store.openBoxOrSetAside(u"bad name"_qs);
                }).contains(u"is not a valid box name"_qs));
        QVERIFY(errorOf([&] {
                    store.openEncryptedBoxOrSetAside(u"auth"_qs, QByteArray(16, 'k'));
                }).contains(u"needs a key of 32 bytes"_qs));
        QVERIFY(store.setAside().isEmpty());
        // Neither refusal created a file or moved one.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(BoxStoreTest)
#include "box_store_test.moc"
