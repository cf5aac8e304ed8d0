#include "meeting_json.h"

#include "platform/date_format/iso8601.h"
#include "platform/json/json_error.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_read.h"

namespace pelorin::meetings {

namespace {

QDateTime parsed(const QString &text, const QString &key, platform::Iso8601::Zone zone)
{
    const std::optional<QDateTime> value = platform::Iso8601::parse(text, zone);
    if (!value)
        throw platform::JsonError(QStringLiteral("\"%1\" is not an ISO 8601 date-time").arg(key));
    return *value;
}

// The end of the JSON value that starts at pos: the first ',' or closing bracket outside it.
qsizetype endOfValue(const QByteArray &text, qsizetype pos)
{
    int depth = 0;
    bool inString = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (inString) {
            if (c == '\\')
                ++pos;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0)
                return pos;
            --depth;
        } else if (c == ',' && depth == 0) {
            return pos;
        }
    }
    return pos;
}

} // namespace

QList<QByteArray> rawListElements(const QByteArray &json)
{
    // Validated first, so the scan can trust the text's structure.
    platform::readArray(json);
    QList<QByteArray> elements;
    qsizetype pos = json.indexOf('[') + 1;
    while (pos < json.size()) {
        const qsizetype end = endOfValue(json, pos);
        const QByteArray element = json.mid(pos, end - pos).trimmed();
        if (!element.isEmpty())
            elements.append(element);
        if (end >= json.size() || json[end] == ']')
            break;
        pos = end + 1;
    }
    return elements;
}

QDateTime sentDateTime(const QJsonObject &json, const QString &key)
{
    return parsed(platform::JsonFields::requiredText(json, key), key, platform::Iso8601::KeepZone);
}

std::optional<QDateTime> optionalSentDateTime(const QJsonObject &json, const QString &key)
{
    const std::optional<QString> text = platform::JsonFields::optionalText(json, key);
    if (!text)
        return std::nullopt;
    return parsed(*text, key, platform::Iso8601::KeepZone);
}

QDateTime localDateTime(const QJsonObject &json, const QString &key)
{
    return parsed(platform::JsonFields::requiredText(json, key), key, platform::Iso8601::ToLocal);
}

std::optional<QDateTime> optionalLocalDateTime(const QJsonObject &json, const QString &key)
{
    const std::optional<QString> text = platform::JsonFields::optionalText(json, key);
    if (!text)
        return std::nullopt;
    return parsed(*text, key, platform::Iso8601::ToLocal);
}

double requiredNumber(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (!value.isDouble())
        throw platform::JsonError(QStringLiteral("\"%1\" is not a number").arg(key));
    return value.toDouble();
}

} // namespace pelorin::meetings
