#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace pelorin::platform {

/// Reading the fields of a decoded record. A required field must be present with its JSON type;
/// an optional one may be absent or null (its default). A value of another JSON type throws
/// JsonError naming the key.
class JsonFields
{
public:
    /// The text form of "id", whatever its type.
    static QString id(const QJsonObject &object);

    static QString requiredText(const QJsonObject &object, const QString &key);
    /// None when absent or null.
    static std::optional<QString> optionalText(const QJsonObject &object, const QString &key);
    static QString
    optionalText(const QJsonObject &object, const QString &key, const QString &fallback);
    /// The text, or the empty text when absent or null.
    static QString text(const QJsonObject &object, const QString &key);

    static bool requiredBool(const QJsonObject &object, const QString &key);
    static bool optionalBool(const QJsonObject &object, const QString &key, bool fallback);

    static qint64 requiredInteger(const QJsonObject &object, const QString &key);
    static std::optional<qint64> optionalInteger(const QJsonObject &object, const QString &key);
    static qint64 optionalInteger(const QJsonObject &object, const QString &key, qint64 fallback);

    static QJsonObject requiredObject(const QJsonObject &object, const QString &key);
    static std::optional<QJsonObject> optionalObject(const QJsonObject &object, const QString &key);
    /// The list under key, the empty list when absent or null.
    static QJsonArray optionalArray(const QJsonObject &object, const QString &key);
    /// The element of the list under key as an object; throws for anything else.
    static QJsonObject objectElement(const QJsonValue &element, const QString &key);

    /// An ISO 8601 text as a date-time: a date alone is local midnight, a text with a zone is
    /// that instant in UTC. None when absent, null or not ISO 8601.
    static std::optional<QDateTime> optionalDateTime(const QJsonObject &object, const QString &key);
    /// An ISO 8601 text keeping the offset it states; throws when it does not parse.
    static QDateTime dateTime(const QString &text);
    /// An ISO 8601 text converted to local time; throws when it does not parse.
    static QDateTime localDateTime(const QString &text);
    /// The date-time as ISO 8601 text with milliseconds ("Z" only for UTC).
    static QString isoText(const QDateTime &dateTime);
};

} // namespace pelorin::platform
