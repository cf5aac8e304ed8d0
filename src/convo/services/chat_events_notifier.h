#pragma once

#include "convo/models/chat_event.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier.h"

#include <memory>

namespace pelorin::convo {

/// The latest chat event: always data, none before the first event.
class ChatEventsNotifier
    : public platform::Notifier<platform::AsyncValue<std::shared_ptr<const ChatEvent>>>
{
    Q_OBJECT

public:
    explicit ChatEventsNotifier(platform::Ref ref);

    /// Makes the event the latest; the one before is forgotten.
    void addEvent(std::shared_ptr<const ChatEvent> event);
};

} // namespace pelorin::convo
