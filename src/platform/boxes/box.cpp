/*
 * Keeps a named set of JSON values in memory, backed by a database and optionally sealed with a
 * cipher. Opening checks the stored facts against the given cipher and then decodes each entry
 * into m_values; from there on reads touch only memory. A change updates m_values first, then
 * posts its database write to the writer, then emits changed, so listeners see the new value
 * before it need be on disk. A write that fails later is reported through writeFailed.
 */
#include "platform/boxes/box.h"

#include "platform/boxes/box_cipher.h"
#include "platform/boxes/box_database.h"
#include "platform/boxes/box_error.h"
#include "platform/boxes/box_writer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace pelorin::platform {

namespace {

const QString EncryptedFact = QStringLiteral("encrypted");
const QString KeyCheckFact = QStringLiteral("keyCheck");
const QString FormatFact = QStringLiteral("format");

// Sealed under the key when an encrypted box is created, so a wrong key is refused at open
// even while the box is empty.
const QByteArray KeyCheckText = QByteArrayLiteral("pelorin box key check");

// Associated data of a sealed value. The separators cannot occur in a box name, and a value's
// key is never empty, so the check and the entries never share associated data.
QByteArray checkAssociatedData(const QString &boxName)
{
    return "check\n" + boxName.toUtf8();
}

// For box "notes" and key "a" this is "entry", "notes" and "a" joined by line breaks. It ties a
// sealed value to its place: moved under another key or into another box, it no longer opens.
QByteArray entryAssociatedData(const QString &boxName, const QString &key)
{
    return "entry\n" + boxName.toUtf8() + '\n' + key.toUtf8();
}

BoxError boxError(const QString &text)
{
    return BoxError(text.toStdString());
}

} // namespace

// The database takes m_name because name has already been moved from; this relies on m_name being
// declared before m_database in the class. The writer is a plain pointer that the box does not
// own.
Box::Box(const QString &path, QString name, std::unique_ptr<BoxCipher> cipher, BoxWriter *writer)
    : m_name(std::move(name))
    , m_cipher(std::move(cipher))
    , m_database(std::make_unique<BoxDatabase>(path, m_name))
    , m_writer(writer)
{
    m_database->initializeFacts([this] {
        std::vector<std::pair<QString, QByteArray>> facts{
            {FormatFact, QByteArrayLiteral("1")},
            {EncryptedFact, m_cipher ? QByteArrayLiteral("1") : QByteArrayLiteral("0")}};
        if (m_cipher)
            facts.emplace_back(KeyCheckFact,
                               m_cipher->seal(KeyCheckText, checkAssociatedData(m_name)));
        return facts;
    });

    // Read back from the database rather than taken from the arguments, so an existing box is
    // judged by what it recorded. Anything but "0" or "1" counts as damage, and a cipher must be
    // given exactly when the record says "1".
    const std::optional<QByteArray> encrypted = m_database->fact(EncryptedFact);
    if (!encrypted || (*encrypted != "0" && *encrypted != "1"))
        throw boxError(QStringLiteral("Box \"%1\" is damaged: it does not say whether it is "
                                      "encrypted")
                           .arg(m_name));
    if (*encrypted == "1" && !m_cipher)
        throw boxError(QStringLiteral("Box \"%1\" is encrypted and needs its key").arg(m_name));
    if (*encrypted == "0" && m_cipher)
        throw boxError(QStringLiteral("Box \"%1\" is not encrypted").arg(m_name));

    // Runs before any entry is decoded, so a wrong key is reported as such and not as a damaged
    // value. A missing check, one that does not open and one with another text all fail the same
    // comparison, since an empty optional never equals the text.
    if (m_cipher) {
        const std::optional<QByteArray> check = m_database->fact(KeyCheckFact);
        const std::optional<QByteArray> opened =
            check ? m_cipher->open(*check, checkAssociatedData(m_name)) : std::nullopt;
        if (opened != KeyCheckText)
            throw boxError(
                QStringLiteral("Box \"%1\" could not be opened: the key does not match it")
                    .arg(m_name));
    }

    // One entry that cannot be decoded throws out of the constructor, so a box never opens with
    // part of its values.
    for (const auto &[key, stored] : m_database->entries())
        m_values.insert(key, decode(key, stored));
}

// Defined here, where BoxCipher and BoxDatabase are complete types, as destroying a unique_ptr to
// them requires.
Box::~Box() = default;

QJsonValue Box::value(const QString &key) const
{
    // Undefined means "no such key" and differs from a stored null; put refuses undefined values,
    // which keeps the two apart.
    return m_values.value(key, QJsonValue(QJsonValue::Undefined));
}

QJsonValue Box::value(const QString &key, const QJsonValue &defaultValue) const
{
    return m_values.value(key, defaultValue);
}

QStringList Box::keys() const
{
    QStringList result = m_values.keys();
    std::sort(result.begin(), result.end());
    return result;
}

void Box::put(const QString &key, const QJsonValue &value)
{
    // Besides the associated data, the changed signal depends on this: clear uses an empty key
    // there to mean the whole box.
    if (key.isEmpty())
        throw boxError(
            QStringLiteral("Box \"%1\" cannot store a value under an empty key").arg(m_name));
    if (value.isUndefined())
        throw boxError(QStringLiteral("Box \"%1\" cannot store an undefined value under \"%2\"")
                           .arg(m_name, key));
    // Encoded before m_values changes, so an exception from sealing leaves the box as it was. The
    // job then carries finished bytes and does not need the cipher or m_values on the writer's
    // side.
    QByteArray stored = encode(key, value);
    m_values.insert(key, value);
    commit([key, stored = std::move(stored)](BoxDatabase &database) { database.put(key, stored); });
    emit changed(key);
}

void Box::remove(const QString &key)
{
    // Removing an absent key queues no write and emits nothing.
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    commit([key](BoxDatabase &database) { database.remove(key); });
    emit changed(key);
}

void Box::clear()
{
    if (m_values.isEmpty())
        return;
    m_values.clear();
    commit([](BoxDatabase &database) { database.clear(); });
    // The empty key tells listeners that all values went, not a single one.
    emit changed(QString());
}

void Box::commit(std::function<void(BoxDatabase &)> write)
{
    // The store flushes the writer before it destroys a box, so the database outlives the job;
    // the failure is delivered on the box's thread, and dropped with the box.
    BoxDatabase *database = m_database.get();
    // The job receives the database as a pointer and its data by value, so later changes to
    // m_values cannot alter a write already queued. A failed write does not undo the change in
    // memory.
    m_writer->post([this, database, write = std::move(write)] {
        try {
            write(*database);
        } catch (const BoxError &error) {
            // Copied out now, because the exception is gone by the time the queued call runs.
            const QString message = QString::fromUtf8(error.what());
            QMetaObject::invokeMethod(
                this, [this, message] { emit writeFailed(message); }, Qt::QueuedConnection);
        }
    });
}

QByteArray Box::encode(const QString &key, const QJsonValue &value) const
{
    // A document holds only objects and lists, so the value travels as a one-element list.
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // The text "hi" becomes ["hi"] and true becomes [true]; sealing, if any, happens after this
    // step, and decode undoes both in reverse order.
    return m_cipher ? m_cipher->seal(json, entryAssociatedData(m_name, key)) : json;
}

QJsonValue Box::decode(const QString &key, const QByteArray &stored) const
{
    QByteArray json = stored;
    if (m_cipher) {
        std::optional<QByteArray> opened = m_cipher->open(stored, entryAssociatedData(m_name, key));
        if (!opened) {
            throw boxError(QStringLiteral("Box \"%1\" could not be read: the value of \"%2\" "
                                          "failed authentication (wrong key or damaged file)")
                               .arg(m_name, key));
        }
        json = std::move(*opened);
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Only a list of exactly one element can come from encode, so an object, an empty list or a
    // longer one is treated as damage even when it parses.
    if (error.error != QJsonParseError::NoError || !document.isArray()
        || document.array().size() != 1) {
        throw boxError(
            QStringLiteral("Box \"%1\" could not be read: the value of \"%2\" is damaged")
                .arg(m_name, key));
    }
    return document.array().at(0);
}

} // namespace pelorin::platform
