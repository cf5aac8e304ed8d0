#pragma once

namespace pelorin::convo {

/// An entry of the chat home's list of mentions. The list stays empty, so the record has no
/// fields.
struct ChatMention
{};

} // namespace pelorin::convo
