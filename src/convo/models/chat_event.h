#pragma once

#include "convo/models/message.h"

namespace pelorin::convo {

/// Something the chat feed reported.
class ChatEvent
{
public:
    virtual ~ChatEvent() = default;
};

/// A message was created or changed.
class NewMessageEvent : public ChatEvent
{
public:
    explicit NewMessageEvent(Message message)
        : m_message(std::move(message))
    {}

    const Message &message() const { return m_message; }

private:
    Message m_message;
};

} // namespace pelorin::convo
