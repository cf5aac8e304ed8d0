/*
 * Declares the module's logging category for the sources that log.
 */
#pragma once

#include <QLoggingCategory>

namespace pelorin::slot {

Q_DECLARE_LOGGING_CATEGORY(lcSlot)

} // namespace pelorin::slot
