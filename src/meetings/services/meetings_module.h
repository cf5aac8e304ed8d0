#pragma once

#include "global/services/module_hooks.h"

namespace pelorin::meetings {

/// What the meetings module does at a Corvale switch (its lists load again, the history from its
/// first page) and at sign-out (per-user holders reset, the active meeting ends). Registered
/// after the chat: a switch reloads the chat's channels first.
global::ModuleHooks meetingsModuleHooks();

/// The meetings module's part of "Data Refresh" (the same reloads as a switch). Registered
/// before the chat: a refresh reloads the meeting lists before the chat's channels.
global::ModuleHooks meetingsRefreshHooks();

} // namespace pelorin::meetings
