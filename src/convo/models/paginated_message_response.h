#pragma once

#include "convo/models/message.h"
#include "platform/json/paginated_response.h"

namespace pelorin::convo {

/// One page of a channel's messages as the message endpoint returns it; "next" is the address
/// of the following (older) page.
using PaginatedMessageResponse = platform::PaginatedResponse<Message>;

} // namespace pelorin::convo
