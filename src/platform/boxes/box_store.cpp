/*
 * Opens boxes by name from one folder and keeps them until the store is destroyed, all sharing one
 * writer. A name already open gets its existing Box if kind and key agree; otherwise the name is
 * checked, the folder made and the Box built in insertOpened(). Trouble while building is raised
 * as BoxFileError, other refusals as plain BoxError, and the two OrSetAside calls act on that
 * difference.
 */
#include "platform/boxes/box_store.h"

#include "platform/boxes/box.h"
#include "platform/boxes/box_cipher.h"
#include "platform/boxes/box_database.h"
#include "platform/boxes/box_error.h"
#include "platform/boxes/box_writer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace pelorin::platform {

namespace {

constexpr qsizetype MaximumNameLength = 64;

// ASCII only. Names become file names, so dots and slashes must not pass: "../x" is refused.
bool isNameCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
           || c == u'-' || c == u'_';
}

BoxError boxError(const QString &text)
{
    return BoxError(text.toStdString());
}

} // namespace

BoxStore::BoxStore(QString directory)
    : m_directory(std::move(directory))
    , m_writer(std::make_unique<BoxWriter>())
{}

BoxStore::~BoxStore()
{
    // The boxes' databases must outlive the writes queued for them.
    m_writer->flush();
    m_boxes.clear();
}

void BoxStore::flush()
{
    m_writer->flush();
}

QString BoxStore::filePath(const QString &name) const
{
    return fileIn(m_directory, name);
}

QString BoxStore::fileIn(const QString &directory, const QString &name)
{
    return QDir(directory).filePath(name + QStringLiteral(".sqlite"));
}

bool BoxStore::mayHold(const QString &name, const QString &key) const
{
    // An open box answers from memory, which also knows writes still waiting for the writer
    // thread.
    if (const Box *open = box(name))
        return open->contains(key);
    return mayHold(m_directory, name, key);
}

bool BoxStore::mayHold(const QString &directory, const QString &name, const QString &key)
{
    checkName(name);
    // A file that cannot be read counts as true; only false is a firm answer.
    return BoxDatabase::holdsEntry(fileIn(directory, name), key).value_or(true);
}

Box *BoxStore::openBox(const QString &name)
{
    if (Box *open = box(name)) {
        if (open->isEncrypted())
            throw boxError(QStringLiteral("Box \"%1\" is encrypted and needs its key").arg(name));
        return open;
    }
    checkName(name);
    createDirectory();
    return insertOpened(name, nullptr);
}

Box *BoxStore::openEncryptedBox(const QString &name, const QByteArray &key)
{
    if (key.size() != BoxCipher::KeySize)
        throw boxError(QStringLiteral("Box \"%1\" needs a key of 32 bytes").arg(name));
    if (Box *open = box(name)) {
        // Must come before hasKey(), since m_cipher is null in a plain box.
        if (!open->isEncrypted())
            throw boxError(QStringLiteral("Box \"%1\" is not encrypted").arg(name));
        if (!open->m_cipher->hasKey(key))
            throw boxError(QStringLiteral("Box \"%1\" is already open with another key").arg(name));
        return open;
    }
    checkName(name);
    createDirectory();
    return insertOpened(name, std::make_unique<BoxCipher>(key));
}

Box *BoxStore::openBoxOrSetAside(const QString &name)
{
    return openOrSetAside(name, [&] { return openBox(name); });
}

Box *BoxStore::openEncryptedBoxOrSetAside(const QString &name, const QByteArray &key)
{
    return openOrSetAside(name, [&] { return openEncryptedBox(name, key); });
}

// Adds a box to the map only once it has opened, so after a failure the same name can be tried
// again. The store owns the Box behind the returned pointer.
Box *BoxStore::insertOpened(const QString &name, std::unique_ptr<BoxCipher> cipher)
{
    std::unique_ptr<Box> opened;
    try {
        opened =
            std::unique_ptr<Box>(new Box(filePath(name), name, std::move(cipher), m_writer.get()));
    } catch (const BoxFileError &) {
        throw;
    } catch (const BoxError &error) {
        // Whatever stops a valid name from opening is about the file itself.
        throw BoxFileError(error.what());
    }
    return m_boxes.emplace(name, std::move(opened)).first->second.get();
}

// Runs open at most twice. Only BoxFileError leads to a move; a bad name, or another key for a box
// already open, goes straight to the caller and the file stays in place. A failed move or second
// try is passed on too.
template <typename Open>
Box *BoxStore::openOrSetAside(const QString &name, Open open)
{
    try {
        return open();
    } catch (const BoxFileError &error) {
        const QString reason = QString::fromUtf8(error.what());
        const QString movedTo = moveAside(name, reason);
        m_setAside.append({name, reason, movedTo});
        return open();
    }
}

// Names the new file after the old one and the UTC second; if that is taken, it tries -2, then -3
// and so on. The journal's name is tested too, because sqlite looks for a journal under the
// database's name plus "-journal", so the pair must keep matching names.
QString BoxStore::moveAside(const QString &name, const QString &reason) const
{
    const QString path = filePath(name);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss'Z'");
    QString target = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2;
         QFileInfo::exists(target) || QFileInfo::exists(target + QStringLiteral("-journal"));
         ++n)
        target = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    // This is a plain BoxError, so openOrSetAside() does not try to open again.
    if (!QFile::rename(path, target))
        throw boxError(
            QStringLiteral("%1; the file could not be moved aside to %2").arg(reason, target));
    // A journal left beside would be played into the new box; it belongs to the old file.
    const QString journal = path + QStringLiteral("-journal");
    if (QFileInfo::exists(journal))
        QFile::rename(journal, target + QStringLiteral("-journal"));
    return target;
}

// Counts files, not boxes: a database removed with its journal adds 2. The pattern must follow
// moveAside() and MaximumNameLength.
int BoxStore::removeSetAside()
{
    // Only names moveAside gives: "<box>.sqlite.damaged-<time>[-n][-journal]".
    static const QRegularExpression setAsideName(QStringLiteral(
        "^[A-Za-z0-9_-]{1,64}\\.sqlite\\.damaged-[0-9]{8}T[0-9]{6}Z(-[0-9]+)?(-journal)?$"));
    const QDir dir(m_directory);
    int removed = 0;
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral("*.sqlite.damaged-*")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // The wildcard also lets through a name like "x.sqlite.damaged-old"; the full pattern
        // rejects it.
        if (entry.isSymLink() || !setAsideName.match(entry.fileName()).hasMatch())
            continue;
        if (QFile::remove(entry.filePath()))
            ++removed;
    }
    m_setAside.clear();
    return removed;
}

Box *BoxStore::box(const QString &name) const
{
    const auto found = m_boxes.find(name);
    return found == m_boxes.end() ? nullptr : found->second.get();
}

void BoxStore::checkName(const QString &name)
{
    // all_of is true for an empty text, so emptiness needs its own test.
    if (name.isEmpty() || name.size() > MaximumNameLength
        || !std::all_of(name.cbegin(), name.cend(), isNameCharacter)) {
        throw boxError(QStringLiteral("\"%1\" is not a valid box name").arg(name));
    }
}

void BoxStore::createDirectory() const
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_directory))
        throw boxError(
            QStringLiteral("Could not create the folder of the local store: %1").arg(m_directory));
}

} // namespace pelorin::platform
