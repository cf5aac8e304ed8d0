#pragma once

#include "global/utils/worker_task.h"

namespace pelorin::doc {

using global::onWorker;

} // namespace pelorin::doc
