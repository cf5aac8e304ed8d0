#pragma once

#include "global/services/module_hooks.h"

#include <QCoro/QCoroTask>

namespace pelorin::board {

/// What the task boards do at a Corvale switch, a "Data Refresh", sign-out, when the shell is
/// built on "/board" and when the top bar's search text changes.
global::ModuleHooks boardModuleHooks();

/// Keeps the selected board when the board list holds it, else selects the first board or
/// none, without storing the choice. A failed list leaves the choice as it was.
QCoro::Task<> validateOrResetBoard(platform::ProviderContainer *container);

} // namespace pelorin::board
