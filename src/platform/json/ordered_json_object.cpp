/*
 * Builds a JSON object whose keys stay in the order they were first added. Values are held as
 * finished JSON text, keys as plain text that is escaped only on output.
 */
#include "ordered_json_object.h"

#include "json_writer.h"

namespace pelorin::platform {

OrderedJsonObject::OrderedJsonObject(
    std::initializer_list<std::pair<QString, JsonFragment>> entries)
{
    for (const auto &[key, value] : entries)
        append(key, value);
}

// A repeated key keeps its place and takes the new value: a=1, b=2, a=3 gives {"a":3,"b":2}. Each
// call scans the entries, so building a large object takes quadratic time.
OrderedJsonObject &OrderedJsonObject::append(const QString &key, const JsonFragment &value)
{
    for (auto &entry : m_entries) {
        if (entry.first == key) {
            entry.second = value.text();
            return *this;
        }
    }
    m_entries.append({key, value.text()});
    return *this;
}

bool OrderedJsonObject::contains(QStringView key) const
{
    for (const auto &entry : m_entries) {
        if (entry.first == key)
            return true;
    }
    return false;
}

QStringList OrderedJsonObject::keys() const
{
    QStringList keys;
    keys.reserve(m_entries.size());
    for (const auto &entry : m_entries)
        keys.append(entry.first);
    return keys;
}

QByteArray OrderedJsonObject::toJson() const
{
    QByteArray out;
    out += '{';
    bool first = true;
    for (const auto &entry : m_entries) {
        if (!first)
            out += ',';
        first = false;
        // Only the key needs quoting; quoting the value again would turn it into a string.
        out += JsonWriter::quote(entry.first);
        out += ':';
        out += entry.second;
    }
    out += '}';
    return out;
}

} // namespace pelorin::platform
