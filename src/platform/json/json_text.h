#pragma once

#include <QJsonValue>
#include <QString>

namespace pelorin::platform {

/// The value as text whatever its type: a string unchanged, 42 as "42", 3.5 as "3.5", true as
/// "true", null and an absent value as "null", objects and arrays as compact JSON.
QString textOfValue(const QJsonValue &value);

} // namespace pelorin::platform
