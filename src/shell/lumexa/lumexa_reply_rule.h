#pragma once

#include "lumexa_message.h"

namespace pelorin::shell {

/// The assistant's local answer: no backend, no delay, one fixed rule.
class LumexaReplyRule
{
public:
    /// The Notion reply when the text contains "notion" in any case, else the generic reply
    /// quoting the text as typed; both stamped with now.
    static LumexaMessage reply(const QString &text, const QDateTime &now);
    /// The Notion reply's "Open Board" action: only writes "Opening Notion task..." to the log.
    static void openNotionTask();
};

} // namespace pelorin::shell
