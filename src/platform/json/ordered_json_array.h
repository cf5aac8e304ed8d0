#pragma once

#include "json_fragment.h"

#include <QByteArray>
#include <QList>

#include <initializer_list>

namespace pelorin::platform {

/// A JSON array of any mix of values, including ordered objects.
class OrderedJsonArray
{
public:
    OrderedJsonArray() = default;
    OrderedJsonArray(std::initializer_list<JsonFragment> values);

    /// Adds the value at the end.
    OrderedJsonArray &append(const JsonFragment &value);
    qsizetype size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    /// The array as compact UTF-8 JSON text.
    QByteArray toJson() const;

private:
    QList<QByteArray> m_values;
};

} // namespace pelorin::platform
