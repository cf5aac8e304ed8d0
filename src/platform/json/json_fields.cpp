/*
 * Reads typed values out of JSON objects and throws a JsonError naming the key when a value has
 * another type. The optional readers treat a missing key and a null alike, as absent, but a
 * present value of the wrong type still throws instead of giving the fallback. Most of them do
 * this by testing for absence and then using the same check as the required readers.
 */
#include "json_fields.h"

#include "platform/date_format/iso8601.h"
#include "platform/json/json_error.h"
#include "platform/json/json_text.h"

#include <cmath>

namespace pelorin::platform {

namespace {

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
    // Read afresh from the value, since a double holds whole numbers exactly only up to 2^53.
    return value.toInteger();
}

} // namespace

QString JsonFields::id(const QJsonObject &object)
{
    // No type check is made here; textOfValue settles what a missing or non-text id gives.
    return textOfValue(object.value(QStringLiteral("id")));
}

QString JsonFields::requiredText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // A missing key yields an undefined value, so it fails here with the same message as a wrong
    // type.
    if (!value.isString())
        wrongType(key, "a text");
    return value.toString();
}

std::optional<QString> JsonFields::optionalText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        wrongType(key, "a text");
    return value.toString();
}

QString
JsonFields::optionalText(const QJsonObject &object, const QString &key, const QString &fallback)
{
    return optionalText(object, key).value_or(fallback);
}

QString JsonFields::text(const QJsonObject &object, const QString &key)
{
    return optionalText(object, key).value_or(QString());
}

bool JsonFields::requiredBool(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isBool())
        wrongType(key, "a yes/no value");
    return value.toBool();
}

bool JsonFields::optionalBool(const QJsonObject &object, const QString &key, bool fallback)
{
    if (isAbsent(object.value(key)))
        return fallback;
    return requiredBool(object, key);
}

qint64 JsonFields::requiredInteger(const QJsonObject &object, const QString &key)
{
    return integerOf(object.value(key), key);
}

std::optional<qint64> JsonFields::optionalInteger(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    return integerOf(value, key);
}

qint64 JsonFields::optionalInteger(const QJsonObject &object, const QString &key, qint64 fallback)
{
    return optionalInteger(object, key).value_or(fallback);
}

QJsonObject JsonFields::requiredObject(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isObject())
        wrongType(key, "an object");
    return value.toObject();
}

std::optional<QJsonObject> JsonFields::optionalObject(const QJsonObject &object, const QString &key)
{
    if (isAbsent(object.value(key)))
        return std::nullopt;
    return requiredObject(object, key);
}

QJsonArray JsonFields::optionalArray(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return {};
    if (!value.isArray())
        wrongType(key, "a list");
    return value.toArray();
}

// optionalArray does not look at the elements, so each one is checked here. key is the list's key
// and serves only the message.
QJsonObject JsonFields::objectElement(const QJsonValue &element, const QString &key)
{
    if (!element.isObject())
        wrongType(key, "a list of objects");
    return element.toObject();
}

std::optional<QDateTime> JsonFields::optionalDateTime(const QJsonObject &object, const QString &key)
{
    const std::optional<QString> value = optionalText(object, key);
    if (!value)
        return std::nullopt;
    // Text that does not parse is not reported: the caller gets parse's result as it is, unlike in
    // dateTime, which throws.
    return Iso8601::parse(*value, Iso8601::KeepZone);
}

QDateTime JsonFields::dateTime(const QString &text)
{
    const std::optional<QDateTime> parsed = Iso8601::parse(text, Iso8601::KeepOffset);
    if (!parsed)
        throw JsonError(QStringLiteral("Invalid date-time: ") + text);
    return *parsed;
}

QDateTime JsonFields::localDateTime(const QString &text)
{
    // The instant stays the same and only the clock time changes: 12:00Z reads 14:00 where local
    // time is two hours ahead.
    return dateTime(text).toLocalTime();
}

QString JsonFields::isoText(const QDateTime &dateTime)
{
    // The text ends in Z for a UTC time but has no offset for a local one.
    return dateTime.toString(Qt::ISODateWithMs);
}

} // namespace pelorin::platform
