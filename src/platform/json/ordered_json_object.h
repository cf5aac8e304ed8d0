#pragma once

#include "json_fragment.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace pelorin::platform {

/// A JSON object that writes its keys in the order they were added (QJsonObject sorts them),
/// for request bodies whose key order matters.
class OrderedJsonObject
{
public:
    OrderedJsonObject() = default;
    OrderedJsonObject(std::initializer_list<std::pair<QString, JsonFragment>> entries);

    /// Adds the key at the end; a key already present keeps its place and takes the new value.
    OrderedJsonObject &append(const QString &key, const JsonFragment &value);
    bool contains(QStringView key) const;
    /// The keys in writing order.
    QStringList keys() const;
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    /// The object as compact UTF-8 JSON text.
    QByteArray toJson() const;

private:
    QList<QPair<QString, QByteArray>> m_entries;
};

} // namespace pelorin::platform
