/*
 * Checks JSON values by type before converting them, since Qt's own conversions return a default
 * for a wrong type instead of failing. The optional readers first sort out absent and null and
 * then apply the same type check as the required ones. Failures end in a JsonError, which names
 * the key or, for date-times, quotes the text.
 */
#include "chat_json_reader.h"

#include "platform/json/json_error.h"

#include <cmath>

namespace pelorin::convo {

using platform::JsonError;

namespace {

// Never returns, so callers can go on to convert the value after a failed check. A message reads:
// "unread_count" is not an integer.
[[noreturn]] void wrongType(const QString &key, const char *expected)
{
    throw JsonError(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(expected)));
}

bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

qint64 integerOf(const QJsonValue &value, const QString &key)
{
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number)
        wrongType(key, "an integer");
    // Read from the value again, not cast from the double, which cannot hold every integer above
    // 2^53.
    return value.toInteger();
}

} // namespace

QString ChatJsonReader::requiredText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // A missing key comes back as undefined, so this one check covers missing, null and mistyped.
    if (!value.isString())
        wrongType(key, "a text");
    return value.toString();
}

std::optional<QString> ChatJsonReader::optionalText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        wrongType(key, "a text");
    return value.toString();
}

QString
ChatJsonReader::optionalText(const QJsonObject &object, const QString &key, const QString &fallback)
{
    // The fallback stands in for absent or null only; an empty text that is present is kept.
    return optionalText(object, key).value_or(fallback);
}

bool ChatJsonReader::requiredBool(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isBool())
        wrongType(key, "a yes/no value");
    return value.toBool();
}

bool ChatJsonReader::optionalBool(const QJsonObject &object, const QString &key, bool fallback)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return fallback;
    return requiredBool(object, key);
}

qint64 ChatJsonReader::requiredInteger(const QJsonObject &object, const QString &key)
{
    return integerOf(object.value(key), key);
}

qint64
ChatJsonReader::optionalInteger(const QJsonObject &object, const QString &key, qint64 fallback)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return fallback;
    return integerOf(value, key);
}

QJsonObject ChatJsonReader::requiredObject(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isObject())
        wrongType(key, "an object");
    return value.toObject();
}

QJsonArray ChatJsonReader::optionalArray(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return {};
    if (!value.isArray())
        wrongType(key, "a list");
    return value.toArray();
}

// The key is that of the list holding the element and serves only the error message.
QJsonObject ChatJsonReader::objectElement(const QJsonValue &element, const QString &key)
{
    if (!element.isObject())
        wrongType(key, "a list of objects");
    return element.toObject();
}

QDateTime ChatJsonReader::localDateTime(const QString &text)
{
    // A text without a zone is already taken as local time and keeps its clock time; 10:00Z
    // becomes 12:00 where local time is two hours ahead.
    return dateTime(text).toLocalTime();
}

QDateTime ChatJsonReader::dateTime(const QString &text)
{
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        throw JsonError(QStringLiteral("Invalid date-time: ") + text);
    return parsed;
}

} // namespace pelorin::convo
