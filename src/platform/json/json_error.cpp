/*
 * Turns the Qt message into the UTF-8 string that runtime_error keeps for what().
 */
#include "json_error.h"

namespace pelorin::platform {

JsonError::JsonError(const QString &message)
    : std::runtime_error(message.toStdString())
{}

JsonError JsonError::notOneValue()
{
    return JsonError(QStringLiteral("Invalid JSON: expected one value"));
}

} // namespace pelorin::platform
