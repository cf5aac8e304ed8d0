#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QStringView>

namespace pelorin::platform {

/// Compact JSON text of single values, escaped and numbered the way QJsonDocument writes them.
class JsonWriter
{
public:
    /// The text as a quoted JSON string in UTF-8.
    static QByteArray quote(QStringView text);
    /// The number in its shortest form that reads back the same ("42", "3.5", "1e+20");
    /// "null" for infinities and NaN, which JSON cannot hold.
    static QByteArray number(double value);
    /// Any value; an undefined value is written as null. Objects come out with sorted keys, as
    /// QJsonObject keeps them.
    static QByteArray value(const QJsonValue &value);
};

} // namespace pelorin::platform
