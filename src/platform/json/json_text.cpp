/*
 * Renders a JSON value as text, bypassing JsonWriter for strings because it would quote them.
 */
#include "json_text.h"

#include "json_writer.h"

namespace pelorin::platform {

QString textOfValue(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    return QString::fromUtf8(JsonWriter::value(value));
}

} // namespace pelorin::platform
