#include "json_read.h"

#include "json_error.h"

#include <QByteArrayView>
#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringDecoder>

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

// The text of a key that opens at `pos` and ends (past its closing quote) at `end`.
QString keyText(const QByteArray &text, qsizetype pos, qsizetype end)
{
    const QByteArrayView inner(text.constData() + pos + 1, end - pos - 2);
    if (!inner.contains('\\')) {
        // A byte order mark at its start stays part of the key, as Qt's object keeps it.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless
                                | QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(inner);
    }
    return readValue(text.mid(pos, end - pos)).toString();
}

// The entries of an object text already known to be valid JSON, in the text's order. Repeated
// keys are found through a hash, so the scan stays linear in the size of the text.
RawJsonEntries scanEntries(const QByteArray &json)
{
    RawJsonEntries entries;
    QHash<QString, qsizetype> indexOfKey;
    qsizetype pos = skipBlanks(json, 0) + 1; // past '{'
    while (true) {
        pos = skipBlanks(json, pos);
        if (pos >= json.size() || json[pos] == '}')
            break;
        if (json[pos] == ',')
            pos = skipBlanks(json, pos + 1);
        const qsizetype keyEnd = endOfString(json, pos);
        QString key = keyText(json, pos, keyEnd);
        pos = skipBlanks(json, keyEnd) + 1; // past ':'
        const qsizetype valueEnd = endOfValue(json, pos);
        QByteArray value = json.mid(pos, valueEnd - pos).trimmed();
        pos = valueEnd;

        const auto found = indexOfKey.constFind(key);
        if (found != indexOfKey.constEnd()) {
            entries[*found].second = std::move(value);
        } else {
            indexOfKey.insert(key, entries.size());
            entries.append({std::move(key), std::move(value)});
        }
    }
    return entries;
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
        throw JsonError::notOneValue();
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

QList<QByteArray> readRawElements(const QByteArray &json)
{
    // Validating first lets the scan below trust the text's structure.
    readArray(json);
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

RawJsonEntries readRawEntries(const QByteArray &json)
{
    // Validating first lets the scan below trust the text's structure.
    readObject(json);
    return scanEntries(json);
}

JsonEntries readOrderedEntries(const QByteArray &json)
{
    const QJsonObject object = readObject(json);
    const RawJsonEntries raw = scanEntries(json);
    JsonEntries entries;
    entries.reserve(raw.size());
    // The object already holds each key's last value.
    for (const auto &entry : raw)
        entries.append({entry.first, object.value(entry.first)});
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
