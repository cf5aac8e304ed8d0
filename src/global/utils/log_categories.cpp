/*
 * Defines the logging categories under the names that logging filter rules match.
 */
#include "log_categories.h"

namespace pelorin::global {

Q_LOGGING_CATEGORY(lcStartup, "pelorin.startup")
Q_LOGGING_CATEGORY(lcNet, "pelorin.net")
Q_LOGGING_CATEGORY(lcAuth, "pelorin.auth")

} // namespace pelorin::global
