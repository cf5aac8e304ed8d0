#include "json_read.h"

#include "json_error.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace pelorin::platform {

namespace {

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

// The end (one past the closing quote) of the string that opens at `pos`.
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

// The end of the value that starts at `pos`: the first ',' or closing bracket outside it.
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

} // namespace

QJsonValue readValue(const QByteArray &json)
{
    // QJsonDocument reads only objects and arrays at the top, so a bare value goes in a list.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray('[' + json + ']'), &error);
    if (error.error != QJsonParseError::NoError) {
        const qsizetype at = qBound(qsizetype(0), qsizetype(error.offset) - 1, json.size());
        throw JsonError(QStringLiteral("Invalid JSON at character %1: %2")
                            .arg(at + 1)
                            .arg(error.errorString()));
    }
    const QJsonArray wrapper = document.array();
    if (wrapper.size() != 1)
        throw JsonError(QStringLiteral("Invalid JSON: expected one value"));
    return wrapper.first();
}

QJsonObject readObject(const QByteArray &json)
{
    const QJsonValue value = readValue(json);
    if (!value.isObject())
        throw JsonError(QStringLiteral("Expected a JSON object"));
    return value.toObject();
}

QJsonArray readArray(const QByteArray &json)
{
    const QJsonValue value = readValue(json);
    if (!value.isArray())
        throw JsonError(QStringLiteral("Expected a JSON list"));
    return value.toArray();
}

JsonEntries readOrderedEntries(const QByteArray &json)
{
    // Validating first lets the scan below trust the text's structure.
    readObject(json);

    JsonEntries entries;
    qsizetype pos = skipBlanks(json, 0) + 1; // past '{'
    while (true) {
        pos = skipBlanks(json, pos);
        if (pos >= json.size() || json[pos] == '}')
            break;
        if (json[pos] == ',')
            pos = skipBlanks(json, pos + 1);
        const qsizetype keyEnd = endOfString(json, pos);
        const QString key = readValue(json.mid(pos, keyEnd - pos)).toString();
        pos = skipBlanks(json, keyEnd) + 1; // past ':'
        const qsizetype valueEnd = endOfValue(json, pos);
        const QJsonValue value = readValue(json.mid(pos, valueEnd - pos));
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

QStringList orderedKeys(const QByteArray &json)
{
    QStringList keys;
    const JsonEntries entries = readOrderedEntries(json);
    keys.reserve(entries.size());
    for (const auto &entry : entries)
        keys.append(entry.first);
    return keys;
}

} // namespace pelorin::platform
