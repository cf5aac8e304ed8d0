#pragma once

#include "global/services/module_hooks.h"

namespace pelorin::convo {

/// What the chat does at a Corvale switch, a "Data Refresh" and sign-out.
global::ModuleHooks chatModuleHooks();

} // namespace pelorin::convo
