/*
 * Rethrows the exception being handled to sort it by type; with none active, the bare throw ends
 * the program.
 */
#include "doc/screens/file_failure.h"

#include <exception>

namespace pelorin::doc {

QString fileFailureText(const QString &prefix)
{
    try {
        throw;
    } catch (const std::exception &error) {
        return prefix + QString::fromUtf8(error.what());
    } catch (...) {
        return prefix + QStringLiteral("unknown failure");
    }
}

} // namespace pelorin::doc
