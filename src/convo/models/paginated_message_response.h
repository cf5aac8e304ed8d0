#pragma once

#include "convo/models/message.h"

#include <QList>
#include <QString>

#include <optional>

namespace pelorin::convo {

/// One page of a channel's messages as the message endpoint returns it.
struct PaginatedMessageResponse
{
    QList<Message> results;
    /// The address of the following (older) page.
    std::optional<QString> next;
};

} // namespace pelorin::convo
