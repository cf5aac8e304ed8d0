/*
 * Turns each supported kind of value into compact JSON text at construction, so that the ordered
 * builders only have to join finished pieces. Plain values go through JsonWriter, while nested
 * ordered builders render themselves with toJson. The text is a snapshot: appending to a builder
 * afterwards does not change a fragment made from it.
 */
#include "json_fragment.h"

#include "json_writer.h"
#include "ordered_json_array.h"
#include "ordered_json_object.h"

namespace pelorin::platform {

JsonFragment::JsonFragment(std::nullptr_t)
    : m_text(QByteArrayLiteral("null"))
{}

JsonFragment::JsonFragment(bool value)
    : m_text(value ? QByteArrayLiteral("true") : QByteArrayLiteral("false"))
{}

// The tag separates this from the public floating-point template, which widens to double first:
// 0.1f comes out as 0.10000000149011612.
JsonFragment::JsonFragment(double value, Floating)
    : m_text(JsonWriter::number(value))
{}

JsonFragment::JsonFragment(const QString &text)
    : m_text(JsonWriter::quote(text))
{}

JsonFragment::JsonFragment(QLatin1StringView text)
    : m_text(JsonWriter::quote(QString(text)))
{}

JsonFragment::JsonFragment(const char *utf8)
    : m_text(JsonWriter::quote(QString::fromUtf8(utf8)))
{}

// An empty list gives "[]", and each text is escaped on its own.
JsonFragment::JsonFragment(const QStringList &texts)
{
    m_text += '[';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            m_text += ',';
        m_text += JsonWriter::quote(texts[i]);
    }
    m_text += ']';
}

JsonFragment::JsonFragment(const QJsonValue &value)
    : m_text(JsonWriter::value(value))
{}

JsonFragment::JsonFragment(const QJsonObject &object)
    : m_text(JsonWriter::value(object))
{}

JsonFragment::JsonFragment(const QJsonArray &array)
    : m_text(JsonWriter::value(array))
{}

JsonFragment::JsonFragment(const OrderedJsonObject &object)
    : m_text(object.toJson())
{}

JsonFragment::JsonFragment(const OrderedJsonArray &array)
    : m_text(array.toJson())
{}

} // namespace pelorin::platform
