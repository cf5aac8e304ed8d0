#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelorin::board {

/// Field reading shared by the board records: absent and null give the default; a value of
/// another JSON type throws platform::JsonError.
class BoardJsonReader
{
public:
    /// The text form of "id", whatever its type.
    static QString id(const QJsonObject &object);
    /// The text, or the empty text when absent or null.
    static QString text(const QJsonObject &object, const QString &key);
    static std::optional<QString> optionalText(const QJsonObject &object, const QString &key);
    static std::optional<qint64> optionalInteger(const QJsonObject &object, const QString &key);
    static std::optional<QJsonObject> optionalObject(const QJsonObject &object, const QString &key);
    /// An ISO 8601 text as a date-time: a date alone is local midnight, a text with a zone is
    /// that instant in UTC. None when absent, null or not ISO 8601.
    static std::optional<QDateTime> optionalDateTime(const QJsonObject &object, const QString &key);
    /// The date-time as ISO 8601 text with milliseconds ("Z" only for UTC).
    static QString isoText(const QDateTime &dateTime);
};

} // namespace pelorin::board
