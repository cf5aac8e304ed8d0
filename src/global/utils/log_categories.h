/*
 * Declares the logging categories that qCDebug, qCWarning and the like take.
 */
#pragma once

#include <QLoggingCategory>

namespace pelorin::global {

Q_DECLARE_LOGGING_CATEGORY(lcStartup)
Q_DECLARE_LOGGING_CATEGORY(lcNet)
Q_DECLARE_LOGGING_CATEGORY(lcAuth)

} // namespace pelorin::global
