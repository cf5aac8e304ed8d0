/*
 * Keeps one event at a time, starting as data that holds a null pointer, so readers must check for
 * null.
 */
#include "chat_events_notifier.h"

namespace pelorin::convo {

using Latest = platform::AsyncValue<std::shared_ptr<const ChatEvent>>;

ChatEventsNotifier::ChatEventsNotifier(platform::Ref ref)
    : Notifier(std::move(ref), Latest::data(nullptr))
{}

void ChatEventsNotifier::addEvent(std::shared_ptr<const ChatEvent> event)
{
    setState(Latest::data(std::move(event)));
}

} // namespace pelorin::convo
