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
    explicit NewMessageEvent(Message message, bool isUpdate = false)
        : m_message(std::move(message))
        , m_isUpdate(isUpdate)
    {}

    const Message &message() const { return m_message; }
    /// A change (an edit, a pin) of a message sent before, not a new one.
    bool isUpdate() const { return m_isUpdate; }

private:
    Message m_message;
    bool m_isUpdate = false;
};

} // namespace pelorin::convo
