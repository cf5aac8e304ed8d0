/*
 * Keeps the JSON text of each value in order and joins the texts with commas. They go out
 * unchanged, because JsonFragment has already quoted and escaped them.
 */
#include "ordered_json_array.h"

namespace pelorin::platform {

OrderedJsonArray::OrderedJsonArray(std::initializer_list<JsonFragment> values)
{
    for (const JsonFragment &value : values)
        append(value);
}

OrderedJsonArray &OrderedJsonArray::append(const JsonFragment &value)
{
    m_values.append(value.text());
    return *this;
}

QByteArray OrderedJsonArray::toJson() const
{
    QByteArray out;
    out += '[';
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        if (i > 0)
            out += ',';
        out += m_values[i];
    }
    out += ']';
    return out;
}

} // namespace pelorin::platform
