/*
 * Shared readers for date-times and numbers in the meeting records' JSON. The sent variants keep
 * the zone written in the text, the local ones convert to local time; all four end in parsed(), so
 * a text that does not parse throws the same JsonError naming the key.
 */
#include "meeting_json.h"

#include "platform/date_format/iso8601.h"
#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"

namespace pelorin::meetings {

namespace {

QDateTime parsed(const QString &text, const QString &key, platform::Iso8601::Zone zone)
{
    const std::optional<QDateTime> value = platform::Iso8601::parse(text, zone);
    if (!value)
        throw platform::JsonError(QStringLiteral("\"%1\" is not an ISO 8601 date-time").arg(key));
    return *value;
}

std::optional<QDateTime>
optionalParsed(const QJsonObject &json, const QString &key, platform::Iso8601::Zone zone)
{
    // Only when optionalText() yields nothing is the result empty; a text that is there must still
    // parse.
    const std::optional<QString> text = platform::JsonFields::optionalText(json, key);
    if (!text)
        return std::nullopt;
    return parsed(*text, key, zone);
}

} // namespace

QDateTime sentDateTime(const QJsonObject &json, const QString &key)
{
    return parsed(platform::JsonFields::requiredText(json, key), key, platform::Iso8601::KeepZone);
}

std::optional<QDateTime> optionalSentDateTime(const QJsonObject &json, const QString &key)
{
    return optionalParsed(json, key, platform::Iso8601::KeepZone);
}

QDateTime localDateTime(const QJsonObject &json, const QString &key)
{
    return parsed(platform::JsonFields::requiredText(json, key), key, platform::Iso8601::ToLocal);
}

std::optional<QDateTime> optionalLocalDateTime(const QJsonObject &json, const QString &key)
{
    return optionalParsed(json, key, platform::Iso8601::ToLocal);
}

double requiredNumber(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    // A missing key and a number sent as text, such as "75", both fail here, since isDouble()
    // converts nothing.
    if (!value.isDouble())
        throw platform::JsonError(QStringLiteral("\"%1\" is not a number").arg(key));
    return value.toDouble();
}

} // namespace pelorin::meetings
