#include "json_error.h"

namespace pelorin::platform {

JsonError::JsonError(const QString &message)
    : std::runtime_error(message.toStdString())
{}

} // namespace pelorin::platform
