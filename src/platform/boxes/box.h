#pragma once

#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pelorin::platform {

class BoxCipher;
class BoxDatabase;
class BoxWriter;

/// A named box of the local store: keys mapped to JSON values (texts, numbers, booleans,
/// objects, lists, null). Reads come from memory and see a write at once; the write is announced
/// with changed() and committed to the box's file, in order, by the store's writer thread.
/// Opened and owned by BoxStore. An encrypted box seals every value with AES-256-GCM under its key,
/// bound to the box's name and the value's key, so values cannot be moved between keys.
class Box : public QObject
{
    Q_OBJECT

public:
    ~Box() override;

    QString name() const { return m_name; }
    bool isEncrypted() const { return m_cipher != nullptr; }

    /// The value stored under key, or an undefined QJsonValue when there is none.
    QJsonValue value(const QString &key) const;
    /// The value stored under key, or defaultValue when there is none.
    QJsonValue value(const QString &key, const QJsonValue &defaultValue) const;
    bool contains(const QString &key) const { return m_values.contains(key); }
    /// The stored keys, sorted.
    QStringList keys() const;
    bool isEmpty() const { return m_values.isEmpty(); }

    /// Stores value under key, then emits changed(key); the commit follows on the writer
    /// thread. Throws BoxError when the key is empty or the value undefined; the box is then
    /// unchanged.
    void put(const QString &key, const QJsonValue &value);
    /// Deletes key, then emits changed(key); nothing happens when key is absent.
    void remove(const QString &key);
    /// Deletes every key, then emits changed() with an empty key; nothing happens when the box
    /// is empty.
    void clear();

signals:
    /// A key was written or removed; an empty key means the whole box was cleared.
    void changed(const QString &key);
    /// A commit failed; the value stays in memory for this run but may be lost at the next.
    void writeFailed(const QString &message);

private:
    friend class BoxStore;

    /// Opens or creates the box's file; cipher is null for a plain box. Throws BoxError when
    /// the file cannot be opened, is of the other kind, does not open with the key, or holds a
    /// value that fails authentication or does not decode.
    Box(const QString &path, QString name, std::unique_ptr<BoxCipher> cipher, BoxWriter *writer);

    /// Runs the write on the writer thread; a failure comes back as writeFailed().
    void commit(std::function<void(BoxDatabase &)> write);

    QByteArray encode(const QString &key, const QJsonValue &value) const;
    QJsonValue decode(const QString &key, const QByteArray &stored) const;

    QString m_name;
    std::unique_ptr<BoxCipher> m_cipher;
    std::unique_ptr<BoxDatabase> m_database;
    BoxWriter *m_writer;
    QHash<QString, QJsonValue> m_values;
};

} // namespace pelorin::platform
