/*
 * Hands the base notifier its ref and first view, "kanban".
 */
#include "app_state.h"

namespace pelorin::board {

AppState::AppState(platform::Ref ref)
    : Notifier(std::move(ref), QStringLiteral("kanban"))
{}

} // namespace pelorin::board
