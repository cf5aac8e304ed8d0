/*
 * Turns a captured exception into text by rethrowing it, which is how its type can be tested; a
 * null pointer gives an empty string.
 */
#include "platform/state/async_value.h"

namespace pelorin::platform {

QString exceptionMessage(const std::exception_ptr &error)
{
    if (!error)
        return QString();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace pelorin::platform
