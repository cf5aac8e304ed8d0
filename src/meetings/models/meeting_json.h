#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pelorin::meetings {

/// The date-time of a required ISO 8601 text, keeping the zone the text gives (a text with "Z"
/// or an offset is a UTC instant, one without a zone local time). Throws platform::JsonError
/// when the key is missing, not a text or not ISO 8601.
QDateTime sentDateTime(const QJsonObject &json, const QString &key);
/// The same for an optional key: none when missing or null.
std::optional<QDateTime> optionalSentDateTime(const QJsonObject &json, const QString &key);
/// The date-time of a required ISO 8601 text converted to local time; throws as sentDateTime.
QDateTime localDateTime(const QJsonObject &json, const QString &key);
/// The same for an optional key: none when missing or null.
std::optional<QDateTime> optionalLocalDateTime(const QJsonObject &json, const QString &key);
/// The value of a required JSON number as a real number; throws platform::JsonError otherwise.
double requiredNumber(const QJsonObject &json, const QString &key);

} // namespace pelorin::meetings
