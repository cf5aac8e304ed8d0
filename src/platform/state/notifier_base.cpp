/*
 * Moves the given Ref into the notifier, whose sink starts null.
 */
#include "platform/state/notifier_base.h"

#include <utility>

namespace pelorin::platform {

NotifierBase::NotifierBase(Ref ref)
    : m_ref(std::move(ref))
{}

NotifierBase::~NotifierBase() = default;

} // namespace pelorin::platform
