/*
 * Finds the line to show in a JSON reply by descending through nested objects and strings that
 * hold JSON. extractFromText and extractFromObject call each other and accept the first text or
 * filled list they meet; errorFromText is stricter and crosses over to them once it has found an
 * "error" that is no text. Objects are walked as raw entries, since QJsonObject sorts its keys and
 * would lose the reply's order. The two public functions start at depth 0 and turn an exception
 * into none.
 */
#include "reply_message.h"

#include "platform/json/json_read.h"
#include "platform/json/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace pelorin::global {

namespace {

bool isJson(const QByteArray &text)
{
    try {
        platform::readValue(text);
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<QString> extractFromText(const QByteArray &json, int depth);

std::optional<QString> extractFromObject(const QByteArray &json, int depth)
{
    // Entries come as raw JSON text so that an "error" object keeps its own order too.
    const platform::RawJsonEntries entries = platform::readRawEntries(json);
    // The first "error" settles the result: {"error":null,"message":"x"} gives none, because the
    // other entries are not tried after it.
    for (const auto &[key, raw] : entries) {
        if (key != QLatin1String("error"))
            continue;
        const QJsonValue error = platform::readValue(raw);
        if (!error.isString())
            return extractFromText(raw, depth + 1);
        const QByteArray inner = error.toString().toUtf8();
        // A plain text such as Bad input is not JSON and is shown as it is; a text holding
        // {"detail":"No"} is read again and gives No.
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
    return std::nullopt;
}

// The rule applied to the JSON text of a value.
std::optional<QString> extractFromText(const QByteArray &json, int depth)
{
    // A text that holds its own JSON over and over could otherwise recurse without end.
    if (depth > 32)
        return std::nullopt;
    const QJsonValue value = platform::readValue(json);
    if (value.isString()) {
        const QByteArray inner = value.toString().toUtf8();
        if (!isJson(inner))
            return std::nullopt;
        return extractFromText(inner, depth + 1);
    }
    if (value.isObject())
        return extractFromObject(json.trimmed(), depth);
    return std::nullopt;
}

std::optional<QString> errorFromText(const QByteArray &json, int depth)
{
    if (depth > 32)
        return std::nullopt;
    const QJsonValue value = platform::readValue(json);
    if (value.isString()) {
        const QByteArray inner = value.toString().toUtf8();
        return isJson(inner) ? errorFromText(inner, depth + 1) : std::nullopt;
    }
    if (!value.isObject())
        return std::nullopt;
    const platform::RawJsonEntries entries = platform::readRawEntries(json.trimmed());
    for (const auto &[key, raw] : entries) {
        if (key != QLatin1String("error"))
            continue;
        // Whatever the error holds is the error: read as replyMessage reads it.
        const QJsonValue error = platform::readValue(raw);
        if (error.isString() && !isJson(error.toString().toUtf8()))
            return error.toString();
        if (error.isString())
            return errorFromText(error.toString().toUtf8(), depth + 1);
        // The depth goes along, so both ways of reading share the one limit of 32.
        return extractFromText(raw, depth + 1);
    }
    // An empty text does not count, so {"message":"","detail":"Gone"} gives Gone.
    for (const auto &[key, raw] : entries) {
        if (key != QLatin1String("detail") && key != QLatin1String("message"))
            continue;
        const QJsonValue text = platform::readValue(raw);
        if (text.isString() && !text.toString().isEmpty())
            return text.toString();
    }
    for (const auto &[key, raw] : entries) {
        const QJsonValue list = platform::readValue(raw);
        // A list whose first item is an object, as in a page of records, is passed over, so such a
        // success is not taken for an error.
        if (list.isArray() && !list.toArray().isEmpty() && list.toArray().first().isString())
            return list.toArray().first().toString();
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> errorMessage(const QByteArray &json)
{
    // The readers throw on text that is not JSON, such as an HTML page; that ends here as none.
    try {
        return errorFromText(json, 0);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QString> replyMessage(const QByteArray &json)
{
    try {
        return extractFromText(json, 0);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace pelorin::global
