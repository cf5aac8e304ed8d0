#pragma once

#include <QByteArrayView>
#include <QJsonValue>

#include <optional>

namespace pelorin::platform {

/// The array or object of a JSON text (nesting up to 1024 levels), or nothing when the text is
/// not one: what QJsonDocument's reader gives, in time linear in the text. Qt 6.4 reads a string
/// holding an escape about a tenth of a second a megabyte.
std::optional<QJsonValue> parseJson(QByteArrayView json);

} // namespace pelorin::platform
