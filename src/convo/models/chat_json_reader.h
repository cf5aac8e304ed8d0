#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace pelorin::convo {

/// Field reading shared by the chat records. A required field must be present with its JSON
/// type; an optional one may be absent or null. Any other value throws platform::JsonError.
class ChatJsonReader
{
public:
    static QString requiredText(const QJsonObject &object, const QString &key);
    /// None when absent or null.
    static std::optional<QString> optionalText(const QJsonObject &object, const QString &key);
    static QString
    optionalText(const QJsonObject &object, const QString &key, const QString &fallback);
    static bool requiredBool(const QJsonObject &object, const QString &key);
    static bool optionalBool(const QJsonObject &object, const QString &key, bool fallback);
    static qint64 requiredInteger(const QJsonObject &object, const QString &key);
    static qint64 optionalInteger(const QJsonObject &object, const QString &key, qint64 fallback);
    static QJsonObject requiredObject(const QJsonObject &object, const QString &key);
    /// The list under key, the empty list when absent or null.
    static QJsonArray optionalArray(const QJsonObject &object, const QString &key);
    /// The element as an object; throws for anything else.
    static QJsonObject objectElement(const QJsonValue &element, const QString &key);
    /// An ISO 8601 text converted to local time; throws when it does not parse.
    static QDateTime localDateTime(const QString &text);
    /// An ISO 8601 text keeping the zone it states; throws when it does not parse.
    static QDateTime dateTime(const QString &text);
};

} // namespace pelorin::convo
