/*
 * Writes single JSON values as compact UTF-8 text. The value writer dispatches on the JSON type:
 * strings go to the quoting scan, fractional numbers to the number writer, and arrays and objects
 * to QJsonDocument. Nothing is shared between calls.
 */
#include "json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QVariant>

#include <cmath>

namespace pelorin::platform {

namespace {

void appendUnicodeEscape(QByteArray &out, char16_t unit)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\u";
    out += hex[(unit >> 12) & 0xF];
    out += hex[(unit >> 8) & 0xF];
    out += hex[(unit >> 4) & 0xF];
    out += hex[unit & 0xF];
}

} // namespace

// Copies runs of plain characters whole and breaks them only at a character that needs an escape.
// Everything before plainStart is already in the output. For a"b the quote at index 1 flushes a,
// writes \" and moves plainStart to 2; the last flush adds b.
QByteArray JsonWriter::quote(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    qsizetype plainStart = 0;
    const auto flushPlain = [&](qsizetype end) {
        if (end > plainStart)
            out += text.mid(plainStart, end - plainStart).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const char *escape = nullptr;
        switch (unit) {
        case u'"':
            escape = "\\\"";
            break;
        case u'\\':
            escape = "\\\\";
            break;
        case u'\b':
            escape = "\\b";
            break;
        case u'\f':
            escape = "\\f";
            break;
        case u'\n':
            escape = "\\n";
            break;
        case u'\r':
            escape = "\\r";
            break;
        case u'\t':
            escape = "\\t";
            break;
        default:
            break;
        }
        if (escape) {
            flushPlain(i);
            out += escape;
            plainStart = i + 1;
            continue;
        }
        if (unit < 0x20) {
            flushPlain(i);
            appendUnicodeEscape(out, unit);
            plainStart = i + 1;
            continue;
        }
        if (QChar::isSurrogate(unit)) {
            const bool pairs = QChar::isHighSurrogate(unit) && i + 1 < text.size()
                               && QChar::isLowSurrogate(text[i + 1].unicode());
            // Step over both halves so that the pair stays in one run: toUtf8 needs them together
            // to form one character.
            if (pairs) {
                ++i;
                continue;
            }
            // A lone half of a pair has no UTF-8 form; keep it readable as an escape.
            flushPlain(i);
            appendUnicodeEscape(out, unit);
            plainStart = i + 1;
        }
    }
    // The text after the last escape, or the whole text if there was none, is still pending here.
    flushPlain(text.size());
    out += '"';
    return out;
}

QByteArray JsonWriter::number(double value)
{
    if (!std::isfinite(value))
        return QByteArrayLiteral("null");
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

QByteArray JsonWriter::value(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QByteArrayLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QJsonValue::Double: {
        // Integers keep all 64 bits rather than going through a double.
        const QVariant number = value.toVariant();
        // For example, 9007199254740993 (2^53 + 1) would come out as 9007199254740992 through a
        // double.
        if (number.typeId() == QMetaType::LongLong)
            return QByteArray::number(number.toLongLong());
        return JsonWriter::number(value.toDouble());
    }
    case QJsonValue::String:
        return quote(value.toString());
    // QJsonDocument holds only an array or object at the top, hence the separate handling of the
    // scalars above.
    case QJsonValue::Array:
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    case QJsonValue::Object:
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    }
    return QByteArrayLiteral("null");
}

} // namespace pelorin::platform
