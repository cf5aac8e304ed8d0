#pragma once

#include <QByteArray>
#include <QJsonObject>

namespace pelorin::core {

/// A decoded reply object together with its JSON text, which keeps the key order of the
/// reply (QJsonObject sorts its keys, and the first readable error field must win).
struct JsonReply
{
    QJsonObject object;
    QByteArray json;

    /// A reply made by the program itself, such as {"error": text}.
    static JsonReply error(const QString &text);
    /// A reply made by the program itself with one text entry.
    static JsonReply single(const QString &key, const QString &text);
};

} // namespace pelorin::core
