/*
 * Defines the logging category that the module's messages go to.
 */
#include "slot_log.h"

namespace pelorin::slot {

Q_LOGGING_CATEGORY(lcSlot, "pelorin.slot")

} // namespace pelorin::slot
