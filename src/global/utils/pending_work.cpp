/*
 * One process-wide atomic counter stands behind every Scope, raised and lowered from whatever
 * thread the scope lives on.
 */
#include "global/utils/pending_work.h"

#include <atomic>

namespace pelorin::global {

namespace {

std::atomic<int> pending{0};

} // namespace

int PendingWork::count()
{
    // Pairs with the destructor's release: a caller that reads zero also sees the writes made
    // before the scopes ended.
    return pending.load(std::memory_order_acquire);
}

PendingWork::Scope::Scope()
{
    pending.fetch_add(1, std::memory_order_acq_rel);
}

PendingWork::Scope::~Scope()
{
    pending.fetch_sub(1, std::memory_order_acq_rel);
}

} // namespace pelorin::global
