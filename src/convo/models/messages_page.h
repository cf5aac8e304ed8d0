#pragma once

#include "convo/models/message.h"
#include "convo/models/paged_items.h"

namespace pelorin::convo {

/// The loaded messages of one channel with its paging state; its next page holds older
/// messages.
class MessagesPage : public PagedItems<Message>
{
public:
    using PagedItems::PagedItems;

    /// A copy with each given value replaced; a none value leaves its field as it is, so the
    /// next-page address cannot be cleared this way.
    MessagesPage copyWith(std::optional<QList<Message>> messages,
                          std::optional<QString> nextUrl = std::nullopt,
                          std::optional<bool> isLoadingMore = std::nullopt,
                          std::optional<bool> hasMore = std::nullopt) const;

    const QList<Message> &messages() const { return items(); }
};

} // namespace pelorin::convo
