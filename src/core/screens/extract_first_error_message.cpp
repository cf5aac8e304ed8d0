#include "extract_first_error_message.h"

#include "core/services/json_reply.h"
#include "platform/json/json_read.h"
#include "platform/json/json_text.h"

#include <QJsonDocument>
#include <QList>
#include <QPair>

namespace pelorin::core {

namespace {

// The platform's ordered reader gives nested objects back sorted; an "error" object must keep
// its own order too, so the entries are cut out of the text as raw JSON.
using RawEntries = QList<QPair<QString, QByteArray>>;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipBlanks(const QByteArray &text, qsizetype pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return pos;
}

qsizetype endOfString(const QByteArray &text, qsizetype pos)
{
    for (++pos; pos < text.size(); ++pos) {
        if (text[pos] == '\\')
            ++pos;
        else if (text[pos] == '"')
            return pos + 1;
    }
    return pos;
}

qsizetype endOfValue(const QByteArray &text, qsizetype pos)
{
    int depth = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '"') {
            pos = endOfString(text, pos);
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0)
                return pos;
            --depth;
        } else if (c == ',' && depth == 0) {
            return pos;
        }
        ++pos;
    }
    return pos;
}

// The entries of an object text already known to be valid JSON, in the text's order; a repeated
// key keeps its first place and its last value, as a JSON reader would.
RawEntries rawEntries(const QByteArray &json)
{
    RawEntries entries;
    qsizetype pos = skipBlanks(json, 0) + 1;
    while (true) {
        pos = skipBlanks(json, pos);
        if (pos >= json.size() || json[pos] == '}')
            break;
        if (json[pos] == ',')
            pos = skipBlanks(json, pos + 1);
        const qsizetype keyEnd = endOfString(json, pos);
        const QString key = platform::readValue(json.mid(pos, keyEnd - pos)).toString();
        pos = skipBlanks(json, keyEnd) + 1;
        const qsizetype valueEnd = endOfValue(json, pos);
        const QByteArray value = json.mid(pos, valueEnd - pos).trimmed();
        pos = valueEnd;
        bool repeated = false;
        for (auto &entry : entries) {
            if (entry.first == key) {
                entry.second = value;
                repeated = true;
                break;
            }
        }
        if (!repeated)
            entries.append({key, value});
    }
    return entries;
}

bool isJson(const QByteArray &text)
{
    try {
        platform::readValue(text);
        return true;
    } catch (...) {
        return false;
    }
}

QString extractFromText(const QByteArray &json, int depth);

QString extractFromObject(const QByteArray &json, int depth)
{
    const RawEntries entries = rawEntries(json);
    for (const auto &[key, raw] : entries) {
        if (key != QLatin1String("error"))
            continue;
        const QJsonValue error = platform::readValue(raw);
        if (!error.isString())
            return extractFromText(raw, depth + 1);
        const QByteArray inner = error.toString().toUtf8();
        if (!isJson(inner))
            return error.toString();
        return extractFromText(inner, depth + 1);
    }
    for (const auto &[key, raw] : entries) {
        const QJsonValue value = platform::readValue(raw);
        if (value.isString())
            return value.toString();
        if (value.isArray() && !value.toArray().isEmpty()) {
            const QJsonValue first = value.toArray().first();
            return platform::textOfValue(first);
        }
    }
    return unknownErrorMessage;
}

// The rule applied to the JSON text of a value.
QString extractFromText(const QByteArray &json, int depth)
{
    // A text that holds its own JSON over and over could otherwise recurse without end.
    if (depth > 32)
        return unknownErrorMessage;
    const QJsonValue value = platform::readValue(json);
    if (value.isString()) {
        const QByteArray inner = value.toString().toUtf8();
        if (!isJson(inner))
            return unknownErrorMessage;
        return extractFromText(inner, depth + 1);
    }
    if (value.isObject())
        return extractFromObject(json.trimmed(), depth);
    return unknownErrorMessage;
}

} // namespace

QString extractFirstErrorMessage(const QByteArray &json)
{
    try {
        return extractFromText(json, 0);
    } catch (...) {
        return unknownErrorMessage;
    }
}

QString extractFirstErrorMessage(const JsonReply &reply)
{
    if (!reply.json.isEmpty())
        return extractFirstErrorMessage(reply.json);
    return extractFirstErrorMessage(QJsonDocument(reply.object).toJson(QJsonDocument::Compact));
}

} // namespace pelorin::core
