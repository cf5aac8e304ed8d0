/*
 * Turns single fields of a JSON object into typed values. The optional readers tell three cases
 * apart: absent or null gives none, the wanted type gives the value, and another type throws a
 * JsonError naming the key. text and optionalDateTime go through optionalText and so share its
 * type check. Date texts then pass through parseIso, which gives none for a text it cannot read
 * instead of throwing.
 */
#include "board_json_reader.h"

#include "platform/json/json_error.h"
#include "platform/json/json_text.h"

#include <cmath>

namespace pelorin::board {

using platform::JsonError;

namespace {

[[noreturn]] void wrongType(const QString &key, const char *expected)
{
    throw JsonError(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1String(expected)));
}

bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

std::optional<QDateTime> parseIso(QString text)
{
    // A blank between date and time is read like "T".
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T');
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        // A bare date has no zone, so "2026-12-13" becomes 00:00 of that day in local time and is
        // not shifted to UTC.
        return QDateTime(date, QTime(0, 0));
    }
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // Only a text with "Z" or an offset leaves local time: "2026-12-13T10:00:00+02:00" becomes
    // 08:00 UTC, while the same text without the offset stays 10:00 local.
    if (parsed.timeSpec() != Qt::LocalTime)
        return parsed.toUTC();
    return parsed;
}

} // namespace

QString BoardJsonReader::id(const QJsonObject &object)
{
    return platform::textOfValue(object.value(QStringLiteral("id")));
}

QString BoardJsonReader::text(const QJsonObject &object, const QString &key)
{
    return optionalText(object, key).value_or(QString());
}

std::optional<QString> BoardJsonReader::optionalText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        wrongType(key, "a text");
    return value.toString();
}

std::optional<qint64> BoardJsonReader::optionalInteger(const QJsonObject &object,
                                                       const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number)
        wrongType(key, "an integer");
    // Read again as an integer, since a double holds all whole numbers exactly only up to 2^53.
    return value.toInteger();
}

std::optional<QJsonObject> BoardJsonReader::optionalObject(const QJsonObject &object,
                                                           const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isObject())
        wrongType(key, "an object");
    return value.toObject();
}

std::optional<QDateTime> BoardJsonReader::optionalDateTime(const QJsonObject &object,
                                                           const QString &key)
{
    const std::optional<QString> text = optionalText(object, key);
    if (!text)
        return std::nullopt;
    return parseIso(*text);
}

QString BoardJsonReader::isoText(const QDateTime &dateTime)
{
    return dateTime.toString(Qt::ISODateWithMs);
}

} // namespace pelorin::board
